#include "carrom/NetworkWatch.h"

#include <algorithm>
#include <string>

namespace carrom {

bool NetworkWatch::step(bool lost, float dt) {
    if (lost) {
        isDisconnected = true;
        fb::setActive(InternetAlertPanel, true);
    }
    if (!isDisconnected) return lost;
    WaitForReconnection -= dt;
    // Whole seconds, truncated toward zero. The count itself goes on below zero (a second loss of the
    // network continues it), but the text never shows less than 0.
    int shown = std::max(0, static_cast<int>(WaitForReconnection));
    if (auto* text = WaitText.get()) text->setText("Please Connect in " + std::to_string(shown) + " sec");
    if (WaitForReconnection < 1) fb::setActive(InternetLostPanel, true);
    return lost;
}

void NetworkWatch::reconnected() {
    fb::setActive(InternetAlertPanel, false);
    isDisconnected = false;
}

void NetworkWatch::close() {
    fb::setActive(InternetAlertPanel, false);
    fb::setActive(InternetLostPanel, false);
}

} // namespace carrom
