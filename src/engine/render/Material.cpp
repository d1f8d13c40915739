/*
 * Builds materials and reads or changes the main texture's scale and offset by property name. Both
 * setters go through isMain(), which logs an unknown name and leaves the material as it was, while
 * the getters answer an unknown name silently with the neutral scale {1, 1} or offset {0, 0}.
 */
#include "engine/render/Material.h"

#include "engine/log/Log.h"

namespace fb {

namespace {
bool isMain(const std::string& property) {
    if (property == "_MainTex") return true;
    Log::warn("Material: no texture property \"" + property + "\" (only \"_MainTex\"); ignored");
    return false;
}
} // namespace

std::shared_ptr<Material> Material::create(Color color, std::shared_ptr<Texture> tex) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->mainTexture = std::move(tex);
    return m;
}

void Material::setTextureScale(const std::string& property, Vec2 scale) {
    if (isMain(property)) mainTextureScale = scale;
}
void Material::setTextureOffset(const std::string& property, Vec2 offset) {
    if (isMain(property)) mainTextureOffset = offset;
}
Vec2 Material::textureScale(const std::string& property) const {
    return property == "_MainTex" ? mainTextureScale : Vec2{1, 1};
}
Vec2 Material::textureOffset(const std::string& property) const {
    return property == "_MainTex" ? mainTextureOffset : Vec2{0, 0};
}

} // namespace fb
