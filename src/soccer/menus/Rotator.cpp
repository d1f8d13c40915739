#include "soccer/menus/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace soccer {

void Rotator::update() {
    // Wrapped to one turn so the angle keeps its precision however long the app runs.
    double angle = std::fmod(time().time() * speed * dir, 360.0);
    transform().setEulerAngles({0, 180, static_cast<float>(angle)});
}

void Rotator::reflect(fb::Reflection& r) {
    r.field("dir", dir);
    r.field("speed", speed);
}

} // namespace soccer
