#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace fb {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

bool Texture::opaqueIn(const Rect& uv) const {
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    // One texel of margin each way covers what linear filtering blends in at the region's edges.
    int x0 = static_cast<int>(std::floor(uv.x * static_cast<float>(w))) - 1;
    int y0 = static_cast<int>(std::floor(uv.y * static_cast<float>(h))) - 1;
    int x1 = static_cast<int>(std::ceil(uv.xMax() * static_cast<float>(w))) + 1;
    int y1 = static_cast<int>(std::ceil(uv.yMax() * static_cast<float>(h))) + 1;
    // Mipmaps average the whole picture; a repeating texture wraps past its edges.
    bool past = x0 < 0 || y0 < 0 || x1 > w || y1 > h;
    if (mipmaps || (wrap == Wrap::Repeat && past)) x0 = 0, y0 = 0, x1 = w, y1 = h;
    x0 = std::clamp(x0, 0, w), x1 = std::clamp(x1, 0, w);
    y0 = std::clamp(y0, 0, h), y1 = std::clamp(y1, 0, h);
    if (opaqueVersion_ != version_) {
        opaqueAnswers_.clear();
        opaqueVersion_ = version_;
    }
    for (const auto& a : opaqueAnswers_)
        if (a.x0 == x0 && a.y0 == y0 && a.x1 == x1 && a.y1 == y1) return a.opaque;
    bool opaque = x0 < x1 && y0 < y1;
    const uint8_t* px = image_.data();
    for (int y = y0; y < y1 && opaque; ++y)
        for (int x = x0; x < x1; ++x)
            if (px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] !=
                255) {
                opaque = false;
                break;
            }
    // A few regions per texture are asked about; the bound keeps a misuse from growing without end.
    if (opaqueAnswers_.size() >= 16) opaqueAnswers_.clear();
    opaqueAnswers_.push_back({x0, y0, x1, y1, opaque});
    return opaque;
}

} // namespace fb
