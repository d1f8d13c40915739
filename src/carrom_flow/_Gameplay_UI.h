#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace carrom {
class _Play_Controls;
}

namespace carrom_flow {

/// The heads-up display of a carrom match: turn pop-ups, the two scores, the points of the points game,
/// the queen markers, the pause flag `IsStopGame` that the timer, the input and the computer obey, and the
/// end of the match (`ResultCall`, then the result panel three seconds later).
///
/// Published as `Instance1` and reads "CounterType" (1: the points game) when created, so that the board
/// manager can announce the first turn from its start. Every text and object is optional: a missing one is
/// skipped.
///
/// For now it carries what the board, the pockets and the timer use; the players' names and pictures, the
/// board and background skins, the payout on the result panel, the rematch and the network watch belong
/// here too and are still to come.
class _Gameplay_UI : public fb::Component {
    FB_COMPONENT(_Gameplay_UI)
public:
    static fb::Ref<_Gameplay_UI> Instance1;

    /// The points game is played ("CounterType" is 1).
    bool IsCounterType = false;
    /// Text of the turn pop-up.
    fb::Ref<fb::ui::Text> PlyersTurnText;
    /// Score of white (the device's player) and of black.
    fb::Ref<fb::ui::Text> myScoreText;
    fb::Ref<fb::ui::Text> OtherScoreText;
    fb::Ref<fb::GameObject> TurnPopup;
    fb::Ref<fb::GameObject> ResultPanel;
    /// Queen markers, switched on when white or black covers the queen.
    fb::Ref<fb::GameObject> My_Player_Queen;
    fb::Ref<fb::GameObject> Other_Player_Queen;
    /// Points of white and black in the points game.
    fb::Ref<fb::ui::Text> CounterWText;
    fb::Ref<fb::ui::Text> CounterBText;
    /// Board decorations of the points game and of the standard game.
    fb::Ref<fb::GameObject> CounterAssets;
    fb::Ref<fb::GameObject> StandardCarromAssets;
    /// "White" or "Black", set by the board manager before `ResultCall`.
    std::string Winner;
    fb::Ref<carrom::_Play_Controls> _carromMAnger;
    /// The end of the match has been handled.
    bool once = false;
    /// Pause flag of the match.
    bool IsStopGame = false;

    void awake() override;
    void start() override;

    /// Shows the turn pop-up anew with `turn`.
    void ShowTurnPopup(std::string turn);
    void WhiteScoreCouter(int whiteScore);
    void BlackScoreCouter(int BlackScore);
    /// Ends the match once: stops play, shows "Finished" and the result three seconds later.
    void ResultCall();
    /// The result panel and the result sound.
    void ShowReslt();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom_flow
