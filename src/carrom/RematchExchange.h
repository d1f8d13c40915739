#pragma once
#include "engine/core/GameObject.h"

namespace carrom {

/// The simulated rematch exchange on the result panel of a match against the computer: the player's
/// request, the opponent's own request, the opponent's answer. A plain part of the match display, which
/// reflects these fields under its own name and times the steps with its delayed calls; this part
/// decides what shows and that the player's request and an acceptance are taken once. Every reference
/// is optional.
class RematchExchange {
public:
    /// Shown while the player's request waits for an answer.
    fb::Ref<fb::GameObject> MyRequest;
    /// The opponent asks for a rematch.
    fb::Ref<fb::GameObject> OpponentRequest;
    /// The opponent declined.
    fb::Ref<fb::GameObject> quitRequestPanel;
    fb::Ref<fb::GameObject> button_rematch;
    /// The new search shown while the rematch loads.
    fb::Ref<fb::GameObject> AgainMatchingPanel;
    /// The result panel's menu button: it moves to the middle of the panel when the rematch button goes
    /// (the opponent declined), so that it does not stand alone on one side.
    fb::Ref<fb::GameObject> ResultMenuButton;

    /// The player asks; false (logged, nothing shown) when they asked already.
    bool ask();
    /// The opponent's request shows, and goes again with `opponentGaveUp`.
    void opponentAsks();
    void opponentGaveUp();
    /// The opponent accepted; false when an acceptance was taken already.
    bool accept();
    /// The opponent declined: the rematch button goes and the menu button takes the middle.
    void decline();

private:
    bool rematchAsked = false;
    bool rematchAccepted = false;
};

} // namespace carrom
