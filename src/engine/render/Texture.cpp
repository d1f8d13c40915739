#include "engine/render/Texture.h"

#include <atomic>

namespace fb {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

} // namespace fb
