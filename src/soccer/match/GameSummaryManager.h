#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyList.h"
#include "engine/render/Sprite.h"

namespace soccer {

/// The end-of-match statistics: both sides' flags, goals, shots, passes and shots on goal. It reads
/// the match's counts once, the first time its object becomes active, so it belongs on an object that
/// is first shown after the match has ended (the result panel). The second flag is the computer's
/// team ("OpponentFlag") in a tournament, else "Player2Flag". Missing images and texts are skipped; a
/// team number without an entry in `availableFlags` leaves that flag as it is, with a log line.
class GameSummaryManager : public fb::Component {
    FB_COMPONENT(GameSummaryManager)
public:
    fb::LazyList<fb::Sprite> availableFlags; ///< by team number; only the two sides' flags are made
    fb::Ref<fb::GameObject> uiP1Flag, uiP2Flag;
    fb::Ref<fb::GameObject> uiP1Goals, uiP2Goals;
    fb::Ref<fb::GameObject> uiP1Shoots, uiP2Shoots;
    fb::Ref<fb::GameObject> uiP1Pass, uiP2Pass;
    fb::Ref<fb::GameObject> uiP1ShootsToGate, uiP2ShootsToGate;

    void onEnable() override;
    void showSummary();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void setFlag(fb::GameObject* image, int team);
    bool shown_ = false;
};

} // namespace soccer
