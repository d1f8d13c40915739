/*
 * Runs deferred work for components against the engine clock: named operations that fire once or
 * repeatedly, and coroutines that resume when their wait is over. A coroutine enters through
 * start, runs at once in step up to its first wait, and arm records that wait for ready to test in
 * later passes. Stopping or finishing only marks an entry; sweep frees marked entries once no pass
 * or coroutine is running. Owners are held weakly, so work for a destroyed component is dropped
 * instead of run.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace fb {

namespace {
// Absorbs rounding in time comparisons: a deadline summed as 0.1 + 0.2 is slightly above 0.3, and
// a clock reading exactly 0.3 would otherwise miss it.
constexpr double Eps = 1e-9;
}

Scheduler::~Scheduler() {
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
}

Scheduler::Running& Scheduler::push(Running r) {
    if (spare_.empty()) {
        sequences_.push_back(std::move(r));
    } else {
        // Splicing relinks an existing node, so pointers and references to the other running
        // entries stay valid.
        sequences_.splice(sequences_.end(), spare_, spare_.begin());
        sequences_.back() = std::move(r);
    }
    return sequences_.back();
}

void Scheduler::invoke(Component& owner, const std::string& op, double seconds, double repeat) {
    if (!owner.reflection().findOp(op)) {
        Log::error(std::string("invoke: ") + owner.className() + " has no operation \"" + op +
                   "\"; bind it in reflect()");
        return;
    }
    calls_.push_back(
        {Ref<Component>(&owner), &owner, op, time_.time() + std::max(0.0, seconds), repeat, serial_++});
}

void Scheduler::cancelInvoke(const Component& owner, const std::string* op) {
    // Matches by address, which still works when the Ref already reads empty; a null op cancels
    // all of the owner's calls.
    std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == &owner && (!op || c.op == *op); });
}

bool Scheduler::isInvoking(const Component& owner, const std::string& op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.ownerKey == &owner && c.op == op && c.owner; });
}

void Scheduler::runDelayedCalls() {
    static const nlohmann::json noArgs = nlohmann::json::array();
    double now = time_.time() + Eps;
    std::vector<uint64_t>& due = due_;
    due.clear();
    // Serials are collected first because an operation may add or remove calls, which would
    // invalidate iterators into calls_. A call scheduled during this pass, even with zero delay,
    // is not in the list and waits for the next pass.
    for (auto& c : calls_)
        if (c.due <= now) due.push_back(c.serial);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [this](uint64_t a, uint64_t b) {
        auto fa = std::find_if(calls_.begin(), calls_.end(), [a](auto& c) { return c.serial == a; });
        auto fb_ = std::find_if(calls_.begin(), calls_.end(), [b](auto& c) { return c.serial == b; });
        return fa->due != fb_->due ? fa->due < fb_->due : a < b;
    });
    for (uint64_t s : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [s](auto& c) { return c.serial == s; });
        if (it == calls_.end()) continue; // cancelled by an earlier call
        // A call that is done with is moved out; a repeating one stays where it is, so nothing is copied.
        Ref<Component> ownerRef = it->owner;
        std::string doneName;
        const std::string* name = &it->op;
        Component* owner = ownerRef.get();
        const Reflection::Op* op = owner ? owner->reflection().findOp(*name) : nullptr;
        if (it->repeat > 0) {
            // Counts from the old due time, not from now, so lateness does not add up: due at 1.0
            // with repeat 0.5 and run at 1.2, it is next due at 1.5. After a long frame it still
            // fires once per pass and catches up over the following ones.
            it->due += it->repeat;
        } else {
            doneName = std::move(it->op);
            name = &doneName;
            // Removed before it runs, so the operation can schedule itself again and isInvoking no
            // longer counts this call.
            calls_.erase(it);
        }
        if (!owner || !op) continue;
        // The op may schedule or cancel calls: a repeating call's name is looked up again for the log.
        const bool repeating = name != &doneName;
        try {
            op->call(noArgs);
        } catch (const std::exception& e) {
            std::string shown = doneName;
            if (repeating) {
                auto again =
                    std::find_if(calls_.begin(), calls_.end(), [s](auto& c) { return c.serial == s; });
                shown = again != calls_.end() ? again->op : std::string("(cancelled call)");
            }
            Log::error(std::string("invoke: ") + owner->className() + "." + shown + " failed: " + e.what());
        }
    }
    std::erase_if(calls_, [](const Call& c) { return !c.owner; });
}

SequenceId Scheduler::start(Component& owner, Sequence s) {
    // Ids begin at 1, so 0 tells the caller that nothing was started.
    if (!s.valid() || s.done()) return 0;
    Running r;
    r.id = nextId_++;
    r.owner = Ref<Component>(&owner);
    r.ownerKey = &owner;
    r.handle = s.release();
    Running& added = push(std::move(r));
    step(added);
    // Read before sweep, which resets the node if the sequence already finished in its first step.
    SequenceId id = added.id;
    if (!resuming_) sweep();
    return id;
}

void Scheduler::step(Running& r) {
    if (r.finished) return;
    if (!r.owner) {
        r.finished = true;
        return;
    }
    ++depth_;
    r.handle.resume();
    --depth_;
    if (r.handle.done()) {
        // Only marked here; the coroutine frame stays until sweep destroys it.
        r.finished = true;
        return;
    }
    arm(r);
}

void Scheduler::arm(Running& r) {
    auto& p = r.handle.promise();
    r.frame = time_.frameCount();
    switch (p.kind) {
    case Sequence::WaitKind::Scaled:
        r.deadline = time_.time() + p.seconds;
        break;
    case Sequence::WaitKind::Realtime:
        r.deadline = time_.realtimeSinceStartup() + p.seconds;
        break;
    case Sequence::WaitKind::Child: {
        Sequence* child = p.pendingChild;
        p.pendingChild = nullptr;
        Running c;
        c.id = nextId_++;
        c.owner = r.owner;
        c.ownerKey = r.ownerKey;
        c.handle = child->release();
        // The flag is shared between the parent's entry and the child's promise, so the parent can
        // still read it after the child's entry has been recycled.
        r.childDone = std::make_shared<bool>(false);
        c.handle.promise().doneFlag = r.childDone;
        // The child runs to its first wait right away, under the same owner as its parent.
        step(push(std::move(c)));
        break;
    }
    default:
        break;
    }
}

bool Scheduler::ready(const Running& r) const {
    const auto& p = r.handle.promise();
    switch (p.kind) {
    case Sequence::WaitKind::Child:
        return r.childDone && *r.childDone;
    case Sequence::WaitKind::EndOfFrame:
        // These waits are resumed by resumeEndOfFrame alone.
        return false;
    default:
        break;
    }
    // A wait armed in this frame never ends in it, so a zero-second wait still takes one frame.
    if (time_.frameCount() <= r.frame) return false;
    switch (p.kind) {
    case Sequence::WaitKind::Scaled:
        return time_.time() + Eps >= r.deadline;
    case Sequence::WaitKind::Realtime:
        return time_.realtimeSinceStartup() + Eps >= r.deadline;
    case Sequence::WaitKind::Condition:
        return !p.until || p.until();
    default:
        return true;
    }
}

void Scheduler::resumeSequences() {
    resuming_ = true;
    std::vector<Running*>& batch = batch_;
    batch.clear();
    // A snapshot keeps sequences started during the pass out of this loop. The pointers stay valid
    // because list nodes do not move and sweep does nothing while resuming_ is set.
    for (auto& r : sequences_)
        batch.push_back(&r);
    for (Running* r : batch) {
        if (r->finished) continue;
        if (!r->owner) {
            r->finished = true;
            continue;
        }
        if (ready(*r)) step(*r);
    }
    // A child that finished during this pass lets its parent go on in the same pass, as a nested call.
    bool progressed = true;
    while (progressed) {
        progressed = false;
        for (auto& r : sequences_)
            if (!r.finished && r.owner && r.handle.promise().kind == Sequence::WaitKind::Child &&
                r.childDone && *r.childDone) {
                // May finish a sequence that is itself a child, so the list is scanned again: with
                // A waiting on B and B on C, the end of C can release B and then A.
                step(r);
                progressed = true;
            }
    }
    resuming_ = false;
    sweep();
}

void Scheduler::resumeEndOfFrame() {
    resuming_ = true;
    std::vector<Running*>& batch = endOfFrame_;
    batch.clear();
    for (auto& r : sequences_)
        batch.push_back(&r);
    for (Running* r : batch)
        if (!r->finished && r->owner && r->handle.promise().kind == Sequence::WaitKind::EndOfFrame) step(*r);
    resuming_ = false;
    sweep();
}

void Scheduler::stop(SequenceId id) {
    for (auto& r : sequences_)
        if (r.id == id) r.finished = true;
    if (!resuming_) sweep();
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& r : sequences_)
        if (r.ownerKey == &owner) r.finished = true;
    if (!resuming_) sweep();
}

void Scheduler::stopAllOn(const GameObject& object) {
    for (auto& r : sequences_) {
        Component* c = r.owner.get();
        // Entries whose owner is already gone are ended too, whichever object they belonged to.
        if (!c || &c->gameObject() == &object) r.finished = true;
    }
    if (!resuming_) sweep();
}

void Scheduler::sweep() {
    // Never destroy a coroutine frame while any sequence is executing: it may be the caller.
    if (depth_ > 0 || resuming_) return;
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        if (it->finished || !it->owner) {
            if (it->handle) it->handle.destroy();
            auto next = std::next(it);
            *it = Running{};
            // The emptied node is kept for push to reuse; the next iterator was taken earlier
            // because this one now belongs to spare_.
            spare_.splice(spare_.end(), sequences_, it);
            it = next;
        } else {
            ++it;
        }
    }
}

} // namespace fb
