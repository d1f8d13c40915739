#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <vector>

namespace services {

/// The phone's back key (Escape) on one screen. The screen lists its panels: each closes through one of
/// its own buttons (the key does what a tap on that button does), or is held (a panel the player must
/// answer: the key leaves it alone). When the key goes down, the top-most listed panel that shows (the
/// one drawn last) is the one meant; with none showing, the key presses `whenNothingShows` (unset: the
/// key does nothing). A full-screen house ad (an interstitial or an opened banner page) comes before all
/// of them: the key closes it through its close button. A button that is hidden or not interactable is
/// not pressed.
///
/// Put one on any object of the scene. Panels and buttons are weak handles: one that is gone is skipped.
class BackStack : public fb::Component {
    FB_COMPONENT(BackStack)
public:
    /// `panel` closes through `button`.
    void closeWith(fb::GameObject& panel, fb::ui::Button& button);
    /// While `panel` shows on top, the key does nothing.
    void hold(fb::GameObject& panel);
    /// Pressed by the key when no listed panel shows.
    fb::Ref<fb::ui::Button> whenNothingShows;

    void update() override;
    /// What the key does now; returns whether a button was pressed.
    bool back();

private:
    struct Entry {
        fb::Ref<fb::GameObject> panel;
        fb::Ref<fb::ui::Button> button; ///< empty: held
    };
    std::vector<Entry> entries_;
};

} // namespace services
