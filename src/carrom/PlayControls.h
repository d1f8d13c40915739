#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "kit/ShotListener.h"

#include <memory>
#include <string>
#include <vector>

namespace carrom {

class WhitePlacement;
class BlackPlacement;

/// The board manager of a carrom match scene: who breaks, whose turn it is, what has been pocketed, fouls
/// and returned discs, the striker's glide back to the next shooter's base line, and the winner.
///
/// It does not watch the board: the pockets report every disc that falls (WhiteDiscPocked, Pocked,
/// CounterPocked, Faul, ...), the striker's body calls `ChangeTurn` 0.1 s after every body has come to
/// rest, and the turn timer calls it when the time runs out. Texts, counts and the result go to the match
/// display (`GameplayUi::Instance1`), which must be published before this component's start.
///
/// Published as `instance` when created. Designer values (the scene's) are read, never written: `IsAI`,
/// `Istutorial`, `Striker`, `StrikerSkins`, the placement controllers, the strike positions, `CenterPoint`
/// and the two disc arrays (six discs each; their order decides which pocketed disc comes back first).
/// Missing or short designer values are logged at start and the rules skip what is missing.
///
/// The result is declared the moment a colour's sixth disc (or the thirteenth disc of the points game)
/// falls, and it is final: from then on no count, point change, foul, returned disc, turn change or
/// striker glide happens (a disc still rolling leaves the board uncounted), so the outcome is the same
/// whether the striker fell in the same physics step or later.
///
/// A returned disc (a foul) and a returned queen (pocketed in a fouled shot) go to the free spot nearest
/// the centre, never onto another piece.
///
/// In the tutorial the turn never passes: every shot ends with the striker gliding back to white's base
/// line and the placement slider on again, and the tutorial's coach (`TutorialCoach`, on this object) is
/// told of it.
class PlayControls : public fb::Component, public kit::ShotListener {
    FB_COMPONENT_AS(PlayControls, "_Play_Controls")
public:
    static fb::EngineLocal<PlayControls> instance;

    bool WhiteTurn = false;
    bool BlackTurn = false;
    /// The striker was pocketed during the current shot.
    bool IsFaul = false;
    /// White has earned another shot during the current shot.
    bool WhiteCoinPocked = false;
    bool BlackCoinPocked = false;
    /// The striker glides to `PlayerBallStrikePosition`.
    bool isResettingStriker = false;
    /// Read, never set here: while true the striker is pulled to `PlayerBallStrikePosition` every frame.
    bool isResettingfault = false;
    /// The queen went in uncovered and its side was given its extra shot; stays set for the match.
    bool QueenOnhold = false;
    /// False while the striker is being placed; the player's shot sets it.
    bool ColliderEnabled = false;
    /// The queen is in a pocket and not yet covered.
    bool QueenEnter = false;
    bool IsAI = false;
    bool Istutorial = false;
    fb::Ref<fb::GameObject> Striker;
    /// Striker pictures, indexed by the stored "ActiveSkinIndex".
    std::vector<std::shared_ptr<fb::Sprite>> StrikerSkins;
    fb::Ref<BlackPlacement> BlackBreakPoint;
    fb::Ref<WhitePlacement> WhiteBreakPoint;
    fb::Ref<fb::GameObject> WhiteBreakPointPosition;
    fb::Ref<fb::GameObject> BlackBreakPointPosition;
    /// Board centre; returned discs go to the free spot nearest it.
    fb::Ref<fb::GameObject> CenterPoint;
    /// The queen, put back when it fell in a fouled shot; without it the queen stays off the board.
    fb::Ref<fb::GameObject> Queen;
    std::vector<fb::Ref<fb::GameObject>> WhiteDiscs;
    std::vector<fb::Ref<fb::GameObject>> BlackDiscs;
    /// Target of the striker glide: the strike position of the side that shoots next.
    fb::Vec3 PlayerBallStrikePosition{};
    /// "White" or "Black": the side that last pocketed its own colour on its own turn (logged at the end).
    std::string PlayerQueen;
    int32_t NoOfWhiteDiscPocked = 0;
    int32_t NoOfBlackDiscPocked = 0;
    /// The result has not been declared yet.
    bool once = true;
    /// Start the computer's shot as soon as the striker glide arrives.
    bool AiHitCall = false;
    int32_t PlayerWScoreCounter = 0;
    int32_t PlayerBScoreCounter = 0;
    int32_t TotalBallPockedCounter = 0;

    void awake() override;
    /// Match start: keeps the screen awake, draws who breaks ("Turn"), hands out placement, puts the
    /// striker on the breaker's base line and announces it.
    void start() override;
    /// Result checks, then the striker glide.
    void update() override;

    /// Ends the current shot: extra shot, hand-over or foul hand-over. Does nothing once the result is
    /// declared; in the tutorial it only brings the striker back to white's base line.
    /// A foul hand-over also clears the fouling side's pocketed flag and returns a queen that fell in the
    /// fouled shot (clearing `QueenEnter`): what fell in a fouled shot earns nothing, neither another
    /// shot nor a queen marker.
    void ChangeTurn();
    /// The striker's shot is over: `ChangeTurn`, then the turn markers of the player and, in a game
    /// against the computer, of the computer show.
    void shotSettled() override;
    /// The shooter has earned another shot.
    void Pocked();
    void WhiteDiscPocked();
    void BlackDiscPocked();
    void QeenEnterinHole();
    /// Points game: scores a pocketed disc ("White" 10, "Black" 5, anything else 20) for the shooter.
    void CounterPocked(std::string PockedCoin);
    void Faul();
    /// Points game: takes 5 points from the fouling side ("White" or "Black"); no lower limit.
    void FaulCounterType(std::string FaulCoin);
    /// Puts the first pocketed white disc back at the free spot nearest the centre moved by `Xoffset`
    /// along x.
    void FaultWhiteCoin(float Xoffset);
    void FaultBlackCoin(float Xoffset);
    void SetWhiteBreakPoint();
    void SetBlackBreakPoint();
    /// Shows whose turn it is.
    void CallIntructionPanel();
    /// Gives the striker the picture of the stored "ActiveSkinIndex".
    void SetPlayerSkin();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void handOverToBlack();
    void handOverToWhite();
    /// Declares the winner once a result condition holds (and the result is not declared yet).
    void checkResult();
    void declare(const std::string& winner);
    /// The result has been declared: the match is over and nothing may change it.
    bool over() const { return !once; }
    void endTutorialShot();
    /// Puts a piece taken off the board back at the free spot nearest the centre moved by `xOffset`.
    void putBack(fb::GameObject& piece, float xOffset);
    void showPopup(const std::string& text);
    void refreshCounterTexts();
    /// Shared body of FaultWhiteCoin / FaultBlackCoin.
    void returnDisc(std::vector<fb::Ref<fb::GameObject>>& discs, int32_t& count, bool white, float xOffset);
    void setStrikerColliderEnabled(bool on);
    void callAiHit();
    fb::Vec3 whitePosition() const;
    fb::Vec3 blackPosition() const;
    void checkDesignerValues();

    bool queenThisShot_ = false; ///< the queen fell during the current shot
};

} // namespace carrom
