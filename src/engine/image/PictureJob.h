#pragma once
#include "engine/image/PicturePlan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fb {

/// A picture made over several frames through the PictureCache. The first make() reads it from the
/// cache when a sound copy is there; otherwise that call has the plan written down (by `plan`, which may
/// be costly itself: text, say) and every later make() paints a budget of it (PicturePlan::paint); the
/// finished picture is written to the cache. The picture is the very one
/// `PictureCache::get(name, version, [&] { return plan().take(); })` gives. Not thread-safe.
class PictureJob {
public:
    PictureJob(std::string name, uint32_t version, std::function<PicturePlan()> plan);

    /// Works on for about `budget` pixels of drawing (PicturePlan's units); true once the picture is ready.
    bool make(int64_t budget);
    bool ready() const { return picture_.has_value(); }
    /// The picture, made to the end first when not ready. The job is spent after it.
    Image take();

private:
    std::string name_;
    uint32_t version_;
    std::function<PicturePlan()> makePlan_;
    std::optional<PicturePlan> plan_;
    std::optional<Image> picture_;
    bool looked_ = false; ///< the cache has been asked
};

} // namespace fb
