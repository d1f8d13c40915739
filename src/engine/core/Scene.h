#pragma once
#include <memory>
#include <string>
#include <vector>

namespace fb {

class GameObject;

/// The objects of one open scene (or of the persistent scene that holds objects that survive loads).
/// Owns its root objects; children are owned by their parents.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    void addRoot(std::shared_ptr<GameObject> o);
    /// Removes a root and returns it (nullptr when it is not a root of this scene).
    std::shared_ptr<GameObject> removeRoot(GameObject* o);

private:
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

} // namespace fb
