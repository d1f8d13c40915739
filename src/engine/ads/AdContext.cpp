#include "engine/ads/AdContext.h"

#include "engine/ads/AdSlot.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/ads/SimulatedLatencyExecutor.h"
#include "engine/ads/WorkerThreadExecutor.h"

#include <algorithm>

namespace fb::ads {

namespace {
std::unique_ptr<LoadExecutor> defaultExecutor() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page without threads loads on the main thread, in the frames a round trip would take.
    return std::make_unique<SimulatedLatencyExecutor>(18);
#else
    return std::make_unique<WorkerThreadExecutor>();
#endif
}
} // namespace

AdContext::AdContext() : network(std::make_shared<HouseAdNetwork>()), executor(defaultExecutor()) {}

AdContext::~AdContext() {
    // Stop the worker before anything it might still touch goes away.
    executor.reset();
}

void AdContext::submitLoad(const std::shared_ptr<AdSlot>& slot, uint64_t generation,
                           AdNetwork::LoadRequest request) {
    request.serial = ++loads;
    std::weak_ptr<AdSlot> target = slot;
    // The job gets its own copies of everything it reads: it runs on the worker, away from the engine.
    executor->submit(
        [net = network, q = queue, fail = settings, target, generation, req = std::move(request)] {
            AdNetwork::Result result;
            if (fail.failLoads)
                result.error = {AdError::Code::NoFill, fail.failMessage};
            else
                result = net->load(req);
            q->post([target, generation, result = std::move(result)] {
                if (auto s = target.lock()) s->completeLoad(generation, result);
            });
        });
}

void AdContext::registerSlot(const std::shared_ptr<AdSlot>& slot) {
    ++created;
    slots_.push_back(slot);
}

std::vector<std::shared_ptr<AdSlot>> AdContext::liveSlots() {
    std::vector<std::shared_ptr<AdSlot>> out;
    liveSlots(out);
    return out;
}

void AdContext::liveSlots(std::vector<std::shared_ptr<AdSlot>>& out) {
    out.clear();
    std::erase_if(slots_, [&](const std::weak_ptr<AdSlot>& w) {
        auto s = w.lock();
        if (!s || s->destroyed()) return true;
        out.push_back(std::move(s));
        return false;
    });
}

} // namespace fb::ads
