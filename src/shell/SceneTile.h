#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace shell {

/// A main-menu tile that opens another game's menu scene by name. Whether that scene is in the build
/// list is checked when the tile starts: until it is, the tile wears its "coming soon" badge and a press
/// shows the coming-soon note instead of loading.
class SceneTile : public fb::Component {
    FB_COMPONENT(SceneTile)
public:
    std::string sceneName;
    /// Shown on the tile while the scene is missing.
    fb::Ref<fb::GameObject> comingSoonBadge;
    /// Shown for a moment when a missing scene is asked for.
    fb::Ref<fb::GameObject> comingSoonNote;

    void start() override;
    /// Loads the scene, or shows the coming-soon note while it is missing.
    void Open();
    void HideNote();
    bool available() const;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace shell
