#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace fb {

/// A polyline of two or more points drawn as a ribbon that faces the camera, its width going from
/// startWidth at the first point to endWidth at the last, its colour from startColor to endColor, times
/// the material's colour and main texture. Texture u runs along the line (0 to 1 over the whole line in
/// Stretch mode, one repeat per world unit of length in Tile mode) and v across it; the material's
/// texture scale and offset apply on top, so an animated sheet scrolls along the line.
///
/// Points are world positions when useWorldSpace is set, otherwise local to the object's transform.
class LineRenderer : public Renderer {
    FB_COMPONENT(LineRenderer)
public:
    enum class TextureMode { Stretch, Tile };

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    TextureMode textureMode = TextureMode::Stretch;

    LineRenderer();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Resizes the point list (new points at the origin). Negative counts are taken as 0.
    void setPositionCount(int n);
    /// Sets point i; an index out of range is a programmer error.
    void setPosition(int i, const Vec3& p);
    Vec3 getPosition(int i) const;
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return positions_; }
    /// Both widths at once.
    void setWidth(float w) { startWidth = endWidth = w; }
    /// Both colours at once.
    void setColor(Color c) { startColor = endColor = c; }
    /// The points in world space.
    std::vector<Vec3> worldPositions() const;

protected:
    void reflect(Reflection& r) override;

private:
    std::vector<Vec3> positions_;
};

} // namespace fb
