#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace carrom {

/// The network watch of a match against the computer: the internet alert with its reconnection
/// countdown, and the lost panel once the countdown runs out. A plain part of the match display (which
/// reflects these fields under its own name and owns the pause flag): it decides what shows, the
/// display stops play when `step` reports the network lost.
///
/// The countdown starts at 15 seconds with the first loss and is not restored by a reconnection: a
/// second loss goes on from where the first stopped, below zero too, though the text never shows less
/// than 0. Every panel reference is optional.
class NetworkWatch {
public:
    /// "Please Connect in N sec", N the whole seconds left.
    fb::Ref<fb::ui::Text> WaitText;
    fb::Ref<fb::GameObject> InternetAlertPanel;
    fb::Ref<fb::GameObject> InternetLostPanel;
    /// Seconds left to reconnect.
    float WaitForReconnection = 15;
    /// The network was lost during this match and is not reconnected yet.
    bool isDisconnected = false;

    /// One frame of `dt` seconds; `lost` when the network is unreachable this frame. Returns whether it
    /// was lost this frame (the alert is up and play must stop).
    bool step(bool lost, float dt);
    /// The player reconnected: the alert goes; the countdown keeps what is left.
    void reconnected();
    /// The match has ended: no alert may cover its result.
    void close();
};

} // namespace carrom
