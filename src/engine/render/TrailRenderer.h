#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace fb {

/// A fading ribbon behind a moving object. While `emitting`, every frame the object has moved at least
/// minVertexDistance from the last point a new point is recorded at its world position; points older
/// than `lifetime` scaled seconds are dropped. The ribbon is drawn from the newest point (startWidth,
/// startColor) to the oldest (endWidth, endColor), ending at the object's current position.
///
/// Switching `emitting` off stops new points (the old ones still fade); clear() drops them all, as when
/// a ball is put back on its spot.
class TrailRenderer : public Renderer {
    FB_COMPONENT(TrailRenderer)
public:
    struct Point {
        Vec3 position;
        double time; ///< scaled game time when recorded
    };

    bool emitting = true;
    float lifetime = 0.5f; ///< seconds a point lasts (the trail's time)
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;

    void clear() { points_.clear(); }
    /// Oldest first.
    const std::vector<Point>& points() const { return points_; }

    void onEnable() override;
    void lateUpdate() override;

protected:
    void reflect(Reflection& r) override;

private:
    /// A vector, not a deque: a trail holds a few dozen points, and a deque cycling through them takes a
    /// new block from the heap every few frames.
    std::vector<Point> points_;
};

} // namespace fb
