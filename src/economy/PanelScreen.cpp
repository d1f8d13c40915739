/*
 * Builds the frame the economy screens share, switching the new child off before anything is added
 * to it, so that components added later cannot wake early.
 */
#include "economy/PanelScreen.h"
#include "engine/core/GameObject.h"
#include "kit/PanelKit.h"

namespace economy::panel {

fb::GameObject& openScreen(fb::GameObject& parent, const std::string& name, const std::string& title,
                           const std::string& subtitle, bool pills) {
    fb::GameObject& root = kit::fill(parent, name);
    root.setActive(false);
    kit::backdrop(root);
    kit::header(root, title, subtitle);
    if (pills) kit::livePills(root, PillsY);
    return root;
}

} // namespace economy::panel
