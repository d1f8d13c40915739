#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace fb {

class Component;
class GameObject;
class Time;

/// Delayed calls by name and running timed sequences. Owned by the engine; components reach it through
/// Component::invoke and Component::startSequence. Everything runs on the main thread.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    void invoke(Component& owner, const std::string& op, double seconds, double repeat);
    void cancelInvoke(const Component& owner, const std::string* op);
    bool isInvoking(const Component& owner, const std::string& op) const;

    SequenceId start(Component& owner, Sequence s);
    void stop(SequenceId id);
    void stopAll(const Component& owner);
    /// Ends every sequence owned by a component of `object` (deactivation, destruction).
    void stopAllOn(const GameObject& object);

    /// Fires the delayed calls that are due, in order of due time and then of scheduling.
    void runDelayedCalls();
    /// Resumes the sequences whose wait is over (all but end-of-frame waits).
    void resumeSequences();
    /// Resumes the sequences waiting for the end of the frame.
    void resumeEndOfFrame();
    size_t sequenceCount() const { return sequences_.size(); }

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string op;
        double due;
        double repeat;
        uint64_t serial;
    };
    struct Running {
        SequenceId id;
        Ref<Component> owner;
        const Component* ownerKey;
        Sequence::Handle handle;
        double deadline = 0; ///< Scaled / Realtime waits
        uint64_t frame = 0;  ///< Frame waits: resume on a later frame than this
        std::shared_ptr<bool> childDone;
        bool finished = false;
    };
    /// Runs the coroutine until its next wait and records that wait.
    void step(Running& r);
    void arm(Running& r);
    bool ready(const Running& r) const;
    void sweep();

    /// A running entry, in a list node taken from spare_ when there is one (finished entries are moved
    /// there, so starting sequences in play does not allocate list nodes).
    Running& push(Running r);

    const Time& time_;
    std::vector<Call> calls_;
    std::list<Running> sequences_;
    std::list<Running> spare_;
    std::vector<uint64_t> due_;        ///< runDelayedCalls' scratch
    std::vector<Running*> batch_;      ///< resumeSequences' scratch
    std::vector<Running*> endOfFrame_; ///< resumeEndOfFrame's scratch
    uint64_t serial_ = 0;
    SequenceId nextId_ = 1;
    bool resuming_ = false;
    int depth_ = 0; ///< sequences executing right now (nested starts)
};

} // namespace fb
