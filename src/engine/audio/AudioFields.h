#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

#include <string>

namespace fb {

/// An inspector view of a clip, which Reflection cannot show directly: it reads as the clip's name ("" when
/// unset), is reachable by name ({"get": "Class.field"}) and is never written through.
inline void clipField(Reflection& r, const std::string& name, const AudioClipPtr& clip) {
    Reflection::Field f;
    f.get = [&clip]() -> nlohmann::json { return clip ? clip->name() : std::string(); };
    r.fields()[name] = std::move(f);
}

} // namespace fb
