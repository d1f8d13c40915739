#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

/// Inspector views of the designer values that Reflection cannot show directly (clips, pictures and
/// materials). They
/// are reachable by name ({"get": "Class.field"}) and show names, not pixels or samples; dumps of the whole
/// scene leave them out.
namespace carrom {

/// A clip shown by its name ("" when unset).
inline void clipField(fb::Reflection& r, const std::string& name, const fb::AudioClipPtr& clip) {
    fb::Reflection::Field f;
    f.get = [&clip]() -> nlohmann::json { return clip ? clip->name() : std::string(); };
    r.fields()[name] = std::move(f);
}

/// Name of a sprite's texture ("" when unset).
inline std::string spriteName(const std::shared_ptr<fb::Sprite>& s) {
    return s && s->texture ? s->texture->name() : std::string();
}

/// A picture list shown as the names of its textures.
inline void spritesField(fb::Reflection& r, const std::string& name,
                         const std::vector<std::shared_ptr<fb::Sprite>>& sprites) {
    fb::Reflection::Field f;
    f.get = [&sprites]() -> nlohmann::json {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& s : sprites)
            a.push_back(spriteName(s));
        return a;
    };
    r.fields()[name] = std::move(f);
}

/// A material shown by the name of its main texture ("" when unset or untextured).
inline void materialField(fb::Reflection& r, const std::string& name,
                          const std::shared_ptr<fb::Material>& m) {
    fb::Reflection::Field f;
    f.get = [&m]() -> nlohmann::json { return m && m->mainTexture ? m->mainTexture->name() : std::string(); };
    r.fields()[name] = std::move(f);
}

} // namespace carrom
