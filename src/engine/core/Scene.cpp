/*
 * Adds and removes the shared pointers by which a scene owns its root objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace fb {

void Scene::addRoot(std::shared_ptr<GameObject> o) {
    roots_.push_back(std::move(o));
}

std::shared_ptr<GameObject> Scene::removeRoot(GameObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; });
    if (it == roots_.end()) return nullptr;
    // Copied before the erase, so the object survives even if this list was its last owner.
    auto keep = *it;
    roots_.erase(it);
    return keep;
}

} // namespace fb
