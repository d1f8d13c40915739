/*
 * Derives the ribbon's visibility and colour and the label's text afresh from the animator's
 * current state name on each late update, remembering nothing between frames.
 */
#include "carrom_flow/ResultBadge.h"

#include "engine/core/GameObject.h"

namespace carrom {

void ResultBadge::lateUpdate() {
    const std::string state = Source ? Source->currentState() : std::string();
    // Searching backwards from position 0 tests only the beginning: "WinLoop" matches, "PlayWin"
    // does not.
    bool win = state.rfind("Win", 0) == 0;
    bool loss = state.rfind("Loss", 0) == 0;
    if (auto* ribbon = Ribbon.get()) {
        ribbon->gameObject().setActive(win || loss);
        ribbon->color = win ? WinColor : LossColor;
    }
    if (auto* label = Label.get()) label->setText(win ? WinText : loss ? LossText : std::string());
}

void ResultBadge::reflect(fb::Reflection& r) {
    r.field("Source", Source);
    r.field("Label", Label);
    r.field("Ribbon", Ribbon);
    r.field("WinText", WinText);
    r.field("LossText", LossText);
}

} // namespace carrom
