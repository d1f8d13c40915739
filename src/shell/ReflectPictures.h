#pragma once
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

/// Inspector views of pictures, which Reflection cannot show directly: a picture reads as the name of its
/// texture ("" when unset), a picture list as the list of those names. They are reachable by name
/// ({"get": "Class.field"}) and never written through.
namespace shell {

inline std::string pictureName(const std::shared_ptr<fb::Sprite>& s) {
    return s && s->texture ? s->texture->name() : std::string();
}

inline void pictureField(fb::Reflection& r, const std::string& name,
                         const std::shared_ptr<fb::Sprite>& sprite) {
    fb::Reflection::Field f;
    f.get = [&sprite]() -> nlohmann::json { return pictureName(sprite); };
    r.fields()[name] = std::move(f);
}

inline void picturesField(fb::Reflection& r, const std::string& name,
                          const std::vector<std::shared_ptr<fb::Sprite>>& sprites) {
    fb::Reflection::Field f;
    f.get = [&sprites]() -> nlohmann::json {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& s : sprites)
            a.push_back(pictureName(s));
        return a;
    };
    r.fields()[name] = std::move(f);
}

} // namespace shell
