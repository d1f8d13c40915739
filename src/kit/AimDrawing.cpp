/*
 * Places the lines and the circle that show a shot being aimed. A caller gets a unit direction
 * from aimUnit and passes it to drawAim with the pointer's distance, and the ends returned tell
 * where the shaft and back line stopped.
 */
#include "kit/AimDrawing.h"

#include <cmath>

namespace kit {

namespace {
void setActive(fb::Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}

void setLine(fb::LineRenderer* line, fb::Vec2 from, fb::Vec2 to, float width) {
    if (!line) return;
    if (line->positionCount() != 2) line->setPositionCount(2);
    line->setPosition(0, {from.x, from.y, -1});
    line->setPosition(1, {to.x, to.y, 0});
    line->setWidth(width);
}
} // namespace

void AimLines::show(bool on) const {
    setActive(back, on);
    setActive(shaft, on);
    setActive(head, on);
    setActive(dotted, on);
    if (circle) circle->setActive(on);
}

fb::Vec2 aimUnit(fb::Vec2 direction) {
    // Going through the angle avoids dividing by the length, so a zero drag yields no NaN.
    float a = std::atan2(direction.y, direction.x);
    return {std::cos(a), std::sin(a)};
}

AimEnds drawAim(const AimLines& lines, fb::Vec2 s, fb::Vec2 u, float reach, float shaftStart) {
    constexpr float MaxReach = 0.8f;
    bool clamped = reach > MaxReach;
    // A reach of 0.5 puts the shaft at 0.5, the head at 0.75 and the guide at 1.25; a reach of 1
    // stops them at 0.8, 1.05 and 1.85.
    float l = clamped ? MaxReach : reach;
    fb::Vec2 forward = s + u * l;
    fb::Vec2 backward = s - u * l;
    // The head runs a quarter unit past the shaft; the guide goes on for as long as the reach.
    float headEnd = clamped ? 1.05f : reach + 0.25f;
    float guideEnd = clamped ? 1.85f : headEnd + reach;
    setLine(lines.back, s - u * 0.15f, backward, 0.1f);
    setLine(lines.shaft, s + u * shaftStart, forward, 0.1f);
    setLine(lines.head, forward, s + u * headEnd, 0.2f);
    setLine(lines.dotted, s + u * headEnd, s + u * guideEnd, 0.06f);
    if (lines.circle) {
        float scale = 0.3f * headEnd;
        lines.circle->transform().setLocalScale({scale, scale, 1});
    }
    return {{forward.x, forward.y, 0}, {backward.x, backward.y, 0}};
}

} // namespace kit
