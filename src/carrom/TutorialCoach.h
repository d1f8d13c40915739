#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>

namespace carrom {

/// The first-play scene's coach, on the board manager's object. It counts the player's shots (the
/// striker leaving rest) and hears from the pockets when a piece other than the striker goes in. At the
/// end of a shot (`ShotEnded`, from the board manager) after a piece went in, or after `ShotsToFinish`
/// shots, it shows the "well played" `Card` and stops play (the match display's `IsStopGame`); the card's
/// button leads to the main menu.
///
/// `Card` is a designer value; without one the tutorial never finishes (logged at start).
class TutorialCoach : public fb::Component {
    FB_COMPONENT(TutorialCoach)
public:
    /// The "well played" card, shown when the tutorial is done.
    fb::Ref<fb::GameObject> Card;
    /// Shots after which the tutorial is done even when nothing went in.
    int32_t ShotsToFinish = 5;
    /// Shots the player has taken.
    int32_t Shots = 0;
    /// A disc (or the queen) went into a pocket.
    bool PiecePocketed = false;
    /// The card is up.
    bool Finished = false;

    void start() override;
    /// Counts a shot when the striker leaves rest.
    void update() override;

    /// A pocket took `piece` (the striker does not count).
    void Pocketed(const fb::GameObject& piece);
    /// The board manager's end of a shot: the card comes up once the tutorial is done.
    void ShotEnded();

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool wasInShot_ = false;
};

} // namespace carrom
