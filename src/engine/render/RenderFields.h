#pragma once
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

/// Inspector views of pictures and materials, which Reflection cannot show directly. They are reachable
/// by name ({"get": "Class.field"}), show names rather than pixels, and are never written through.
namespace fb {

/// The name of a picture's texture ("" when unset).
inline std::string pictureName(const std::shared_ptr<Sprite>& s) {
    return s && s->texture ? s->texture->name() : std::string();
}

/// A picture shown as the name of its texture.
inline void pictureField(Reflection& r, const std::string& name, const std::shared_ptr<Sprite>& sprite) {
    Reflection::Field f;
    f.get = [&sprite]() -> nlohmann::json { return pictureName(sprite); };
    r.fields()[name] = std::move(f);
}

/// A picture list shown as the names of its textures.
inline void picturesField(Reflection& r, const std::string& name,
                          const std::vector<std::shared_ptr<Sprite>>& sprites) {
    Reflection::Field f;
    f.get = [&sprites]() -> nlohmann::json {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& s : sprites)
            a.push_back(pictureName(s));
        return a;
    };
    r.fields()[name] = std::move(f);
}

/// A material shown by the name of its main texture ("" when unset or untextured).
inline void materialField(Reflection& r, const std::string& name, const std::shared_ptr<Material>& m) {
    Reflection::Field f;
    f.get = [&m]() -> nlohmann::json { return m && m->mainTexture ? m->mainTexture->name() : std::string(); };
    r.fields()[name] = std::move(f);
}

} // namespace fb
