#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace fb {
class Profile;
}

namespace carrom {

/// What a carrom match shows while it is played: both players' names and pictures, the scores (or
/// the points of the points game), the turn pop-up, the queen markers, the board decorations of the
/// game type, and the board picture and background tint chosen in the store. A plain part of the match
/// display, which reflects these fields under its own name and decides what to show when. Every
/// reference is optional: a missing one is skipped. A `TurnPopup` with an Animator replays its
/// `PopupShowState` each time a pop-up is shown.
class MatchHud {
public:
    /// Text of the turn pop-up.
    fb::Ref<fb::ui::Text> PlyersTurnText;
    /// Names on the match display.
    fb::Ref<fb::ui::Text> MyPlayerNameText;
    fb::Ref<fb::ui::Text> OtherPlayerNameText;
    /// Score of white (the device's player) and of black.
    fb::Ref<fb::ui::Text> myScoreText;
    fb::Ref<fb::ui::Text> OtherScoreText;
    fb::Ref<fb::GameObject> TurnPopup;
    /// Player pictures on the match display.
    fb::Ref<fb::ui::Image> MyPlayer_ProfilePic;
    fb::Ref<fb::ui::Image> OtherPlayer_ProfilePic;
    /// Queen markers, switched on when white or black covers the queen.
    fb::Ref<fb::GameObject> My_Player_Queen;
    fb::Ref<fb::GameObject> Other_Player_Queen;
    /// Points of white and black in the points game.
    fb::Ref<fb::ui::Text> CounterWText;
    fb::Ref<fb::ui::Text> CounterBText;
    /// Board decorations of the points game and of the standard game.
    fb::Ref<fb::GameObject> CounterAssets;
    fb::Ref<fb::GameObject> StandardCarromAssets;
    fb::Ref<fb::SpriteRenderer> BoardSpriteRender;
    fb::Ref<fb::SpriteRenderer> BGSpriteRendere;
    /// Board pictures, indexed by "BoardSkinIndex".
    std::vector<std::shared_ptr<fb::Sprite>> BoardSprites;

    /// The "Show" state a pop-up's Animator replays.
    static constexpr const char* PopupShowState = "Show";
    /// "BgSkinIndex" 0 to 3 as hexadecimal colour texts.
    static const std::vector<std::string>& backgroundTints();

    /// Shows the turn pop-up anew with `turn`, even while it is still up.
    void showTurn(const std::string& turn);
    void showWhiteScore(int score);
    void showBlackScore(int score);
    /// Switches the points game's and the standard game's decorations.
    void showDecorations(bool counter, bool standard);
    void showNames(const std::string& mine, const std::string& other);
    /// The pictures the menu (the player's) and the opponent search (the opponent's) published; either
    /// may be gone by now.
    void takePictures();
    /// The board picture "BoardSkinIndex" of `BoardSprites` (out of range: logged, the board keeps its
    /// picture) and the background tint "BgSkinIndex" of `backgroundTints` (out of range: the background
    /// keeps its tint), each read only when its renderer is there.
    void showBoard(fb::Profile& p);
};

} // namespace carrom
