#pragma once
#include "engine/image/Image.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fb {

/// A picture the renderer can draw: an Image kept on the CPU side plus sampling settings. The GPU copy
/// is made lazily by the renderer the first time it draws the texture (and again after editImage()), so
/// textures can be made and edited in headless runs where no renderer exists. Share with shared_ptr.
///
/// UV convention: v = 0 is the image's top row (image rows run down).
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    explicit Texture(Image image, std::string name = {});
    static std::shared_ptr<Texture> create(Image image, std::string name = {});

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    /// For changing the pixels; the GPU copy is refreshed on the next draw.
    Image& editImage() {
        ++version_;
        return image_;
    }
    const std::string& name() const { return name_; }

    Filter filter = Filter::Linear;
    /// Repeat is needed for tiled or scrolling textures (the aim line's dotted sheet).
    Wrap wrap = Wrap::Clamp;
    /// Build mipmaps on upload (for textures seen small, such as a pitch seen in perspective).
    bool mipmaps = false;

    /// Unique per texture in the process; the renderer keys its GPU copies on it.
    uint64_t id() const { return id_; }
    /// Bumped by editImage().
    uint64_t version() const { return version_; }

    /// Whether every texel that sampling can reach for UVs inside `uv` is fully opaque (alpha 255), the
    /// neighbours that linear filtering blends in and, with mipmaps, the whole picture included. Drawn
    /// with an opaque colour, such a region hides whatever lies under it. Answers are cached per region
    /// until the next editImage(), so asking every frame costs a lookup.
    bool opaqueIn(const Rect& uv) const;

private:
    Image image_;
    std::string name_;
    uint64_t id_;
    uint64_t version_ = 1;
    struct OpaqueAnswer {
        int x0, y0, x1, y1;
        bool opaque;
    };
    mutable std::vector<OpaqueAnswer> opaqueAnswers_;
    mutable uint64_t opaqueVersion_ = 0;
};

} // namespace fb
