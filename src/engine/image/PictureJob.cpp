#include "engine/image/PictureJob.h"

#include "engine/base/Assert.h"
#include "engine/image/PictureCache.h"

#include <limits>
#include <utility>

namespace fb {

PictureJob::PictureJob(std::string name, uint32_t version, std::function<PicturePlan()> plan)
    : name_(std::move(name)), version_(version), makePlan_(std::move(plan)) {}

bool PictureJob::make(int64_t budget) {
    if (picture_) return true;
    if (!looked_) {
        looked_ = true;
        picture_ = PictureCache::find(name_, version_);
        if (picture_) return true;
        // The plan is written down on this call and painted from the next: writing it may cost a frame's
        // share by itself (text is rendered then).
        plan_.emplace(makePlan_());
        return false;
    }
    FB_ASSERT(plan_, "PictureJob: make() after take(); start a new job for the picture");
    if (!plan_->paint(budget)) return false;
    picture_ = plan_->take();
    plan_.reset();
    PictureCache::store(name_, version_, *picture_);
    return true;
}

Image PictureJob::take() {
    while (!make(std::numeric_limits<int64_t>::max() / 4)) {
    }
    Image out = std::move(*picture_);
    picture_.reset();
    return out;
}

} // namespace fb
