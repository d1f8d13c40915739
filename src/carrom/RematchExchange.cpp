/*
 * Switches the result panel's rematch objects on and off; two one-way flags guard asking and
 * accepting, and since nothing here clears them, one instance serves a single exchange.
 */
#include "carrom/RematchExchange.h"

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

namespace carrom {

bool RematchExchange::ask() {
    if (rematchAsked) {
        fb::Log::info("_Gameplay_UI: a rematch is asked already; the press is ignored");
        return false;
    }
    rematchAsked = true;
    fb::setActive(MyRequest, true);
    return true;
}

void RematchExchange::opponentAsks() {
    fb::setActive(OpponentRequest, true);
}

void RematchExchange::opponentGaveUp() {
    fb::setActive(OpponentRequest, false);
}

bool RematchExchange::accept() {
    if (rematchAccepted) return false;
    rematchAccepted = true;
    fb::setActive(AgainMatchingPanel, true);
    return true;
}

void RematchExchange::decline() {
    fb::setActive(MyRequest, false);
    fb::setActive(button_rematch, false);
    // Only x changes: anchoredPosition is measured from the anchors, so 0 centres the button only
    // while it is anchored to the middle.
    if (auto* menu = ResultMenuButton.get())
        if (auto* rt = menu->getComponent<fb::ui::RectTransform>()) rt->anchoredPosition.x = 0;
    fb::setActive(quitRequestPanel, true);
}

} // namespace carrom
