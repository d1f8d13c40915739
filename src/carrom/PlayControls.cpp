/*
 * Runs the match from reports that arrive during a shot. Pocket calls set flags and counts,
 * `ChangeTurn` reads and clears the flags once the shot is over and chooses the next shooter, and
 * `update` glides the striker to that side's base line before it opens placement or starts the
 * computer's shot. A report therefore has to arrive before the `ChangeTurn` that ends its shot.
 * Declaring a result clears `once`, after which the counting, foul and turn methods return early.
 * References to scene objects are tested before use, so an incomplete scene skips steps instead of
 * stopping.
 */
#include "carrom/PlayControls.h"

#include "carrom/BlackPlacement.h"
#include "carrom/ComputerAim.h"
#include "carrom/ComputerTurn.h"
#include "carrom/FreeSpot.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/TurnTimer.h"
#include "carrom/TutorialCoach.h"
#include "carrom/WhitePlacement.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/BoardLayout.h"
#include "services/StoredKeys.h"

#include <algorithm>

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<PlayControls> PlayControls::instance;

void PlayControls::awake() {
    instance = this;
}

// Only logs; nothing is corrected here, and the later methods do their own tests for what is
// missing.
void PlayControls::checkDesignerValues() {
    const std::string who = "_Play_Controls on " + gameObject().path() + ": ";
    if (!Striker) fb::Log::warn(who + "Striker is not set; the striker is neither placed nor reset");
    if (!WhiteBreakPointPosition || !BlackBreakPointPosition)
        fb::Log::warn(who + "a strike position is not set; the striker stays where it is for that side");
    if (!CenterPoint) fb::Log::warn(who + "CenterPoint is not set; returned discs go to the board's origin");
    if (!Queen)
        fb::Log::warn(who + "Queen is not set; a queen pocketed in a fouled shot stays off the board");
    // Counts filled slots apart from the list's length, so both kinds of gap are reported: six
    // slots with one empty give 5 against 6, and five filled slots fail the length test.
    auto checkDiscs = [&](const std::vector<fb::Ref<fb::GameObject>>& discs, const char* name) {
        size_t set = 0;
        for (const auto& d : discs)
            set += d ? 1 : 0;
        if (discs.size() != 6 || set != discs.size())
            fb::Log::warn(who + name + " holds " + std::to_string(set) +
                          " discs of the 6 a side has; only those " + "can be returned after a foul");
    };
    checkDiscs(WhiteDiscs, "WhiteDiscs");
    checkDiscs(BlackDiscs, "BlackDiscs");
    if (!GameplayUi::Instance1)
        fb::Log::warn(who + "no match display in the scene; turn texts and the result are not shown");
}

void PlayControls::start() {
    checkDesignerValues();
    device().setSleepTimeout(fb::DeviceServices::NeverSleep);
    int turn = random().range(0, 2);
    profile().setInt(keys::Turn, turn);
    // A draw of 0 gives white the break and any other value gives it to black. The tutorial
    // ignores the draw, because white alone plays there.
    if (turn == 0 || Istutorial) {
        WhiteTurn = true;
        if (auto* w = WhiteBreakPoint.get()) {
            w->IsBreakPoint = true;
            w->setSliderValue(0.5f);
        }
        if (auto* b = BlackBreakPoint.get()) b->IsBreakPointBlack = false;
        if (auto* s = Striker.get()) s->transform().setPosition(whitePosition());
        // Leaves before the popup and before `SetPlayerSkin`, so a tutorial announces no breaker
        // and the striker keeps the picture it has in the scene.
        if (Istutorial) return;
        if (IsAI)
            showPopup("You start");
        else
            showPopup(profile().getString(keys::OfflinePlayer1Name, "Player1") + " Start");
    } else {
        if (IsAI) {
            callAiHit();
            showPopup("Opponent Start");
            if (auto* ai = ComputerTurn::instance.get()) ai->IsAIBreak = true;
        } else {
            if (auto* b = BlackBreakPoint.get()) {
                b->IsBreakPointBlack = true;
                b->setSliderValue(0.5f);
            }
            if (auto* w = WhiteBreakPoint.get()) w->IsBreakPoint = false;
            showPopup(profile().getString(keys::OfflinePlayer2Name, "Player2") + " Start");
        }
        BlackTurn = true;
        if (auto* s = Striker.get()) s->transform().setPosition(blackPosition());
    }
    SetPlayerSkin();
}

// Each test looks at `once` again because `declare` clears it: when two conditions hold together,
// the first in this order names the winner. Thirteen is six white discs, six black discs and the
// queen. The comparison of points is strict, so 55 against 55 names "Black".
void PlayControls::checkResult() {
    if (NoOfWhiteDiscPocked == 6 && once) declare("White");
    if (NoOfBlackDiscPocked == 6 && once) declare("Black");
    if (TotalBallPockedCounter == 13 && once)
        declare(PlayerWScoreCounter > PlayerBScoreCounter ? "White" : "Black");
}

void PlayControls::update() {
    // Comes before the glide, because `declare` also clears `isResettingStriker`; a result found
    // in this frame stops the striker in the same frame.
    checkResult();

    fb::GameObject* striker = Striker.get();
    if (isResettingStriker && striker) {
        // Repeated on every frame of the glide, so the striker passes over the discs without
        // pushing them. With `ColliderEnabled` false the overlap guard is at work during the glide
        // as well.
        setStrikerColliderEnabled(false);
        ColliderEnabled = false;
        // Covers 30% of the remaining distance per frame, whatever the frame's length: 10 units
        // away becomes 7, then 4.9, then 3.43. The steps shrink and only approach the target,
        // hence the approximate test for arrival.
        fb::Vec3 p = fb::Vec3::lerp(striker->transform().position(), PlayerBallStrikePosition, 0.3f);
        striker->transform().setPosition(p);
        if (fb::Vec3::approxEqual(p, PlayerBallStrikePosition)) {
            isResettingStriker = false;
            if (auto* in = InputControls::instance.get()) setActive(in->PlayerRedLineEffect, false);
            // The side is recognised by the glide's target, not by the turn flags. The references
            // are tested first because an unset position reads as the origin and could match a
            // target by accident. Black's placement stays shut when the computer plays black.
            if (WhiteBreakPointPosition && fb::Vec3::approxEqual(PlayerBallStrikePosition, whitePosition()))
                SetWhiteBreakPoint();
            else if (BlackBreakPointPosition &&
                     fb::Vec3::approxEqual(PlayerBallStrikePosition, blackPosition()) && !IsAI)
                SetBlackBreakPoint();
            // A computer shot requested by `ChangeTurn` waits until here, so it starts with the
            // striker on its base line and not on the way there.
            if (AiHitCall) {
                callAiHit();
                AiHitCall = false;
            }
        }
    }
    if (isResettingfault && striker) {
        fb::Vec3 p = fb::Vec3::lerp(striker->transform().position(), PlayerBallStrikePosition, 0.3f);
        striker->transform().setPosition(p);
        if (fb::Vec3::approxEqual(p, PlayerBallStrikePosition)) isResettingStriker = false;
    }
}

void PlayControls::declare(const std::string& winner) {
    // The match ends without a display too: `once` is cleared below in either case.
    if (auto* ui = GameplayUi::Instance1.get()) {
        ui->Winner = winner;
        ui->ResultCall();
    }
    fb::Log::info("queen  =  " + PlayerQueen);
    once = false;
    // The striker stays where the result found it, under the result panel.
    isResettingStriker = false;
}

void PlayControls::shotSettled() {
    // The hand-over may end the match and take this manager with it.
    fb::Ref<PlayControls> self(this);
    ChangeTurn();
    if (auto* in = InputControls::instance.get()) fb::setActive(in->PlyerTurnEffect, true);
    if (self && self->IsAI)
        if (auto* ai = ComputerAim::instance.get()) fb::setActive(ai->PlyerTurnEffect, true);
}

// Settles the shot by a fixed priority: a foul outweighs everything pocketed, then comes an earned
// extra shot, then an uncovered queen, and last the plain hand-over. Each outcome sets
// `PlayerBallStrikePosition`, the target that `update` glides to.
void PlayControls::ChangeTurn() {
    if (over()) return;
    if (Istutorial) {
        endTutorialShot();
        return;
    }
    // Copied and cleared at once, so the next shot starts clean whichever branch is taken. The
    // copy tells a queen that fell in this shot from one still waiting to be covered since an
    // earlier shot.
    bool queenFell = queenThisShot_;
    queenThisShot_ = false;
    isResettingStriker = true;
    if (!IsAI)
        if (auto* b = BlackBreakPoint.get()) b->IsBreakPointBlack = false;
    // White's placement stays shut until the striker arrives; `update` then opens the one that
    // belongs to the target.
    if (auto* w = WhiteBreakPoint.get()) w->IsBreakPoint = false;
    // A pocket switches a fallen striker off, and the next shooter needs it on the board.
    setActive(Striker, true);
    if (auto* t = TurnTimer::InstanceTimer.get()) t->ResetTime();
    if (auto* in = InputControls::instance.get()) in->IstimeFinish = false;

    // The computer learns how its shot went before it plans the next one.
    if (IsAI && BlackTurn)
        if (auto* ai = ComputerAim::instance.get()) ai->ShotEnded();
    auto* ui = GameplayUi::Instance1.get();
    // The turn flags still name the side that has just shot. The hand-over methods flip them
    // inside the branches, so black's part must stay an `else if`; as a separate `if` it would run
    // straight after white's hand-over.
    if (WhiteTurn) {
        if (IsFaul) {
            handOverToBlack();
            IsFaul = false;
            // A disc pocketed in the fouled shot earns nothing; left set it would hand white a free shot
            // at the end of its next turn, and a queen left off the board would go to the next side that
            // pockets its own colour.
            WhiteCoinPocked = false;
            // Only a queen from the fouled shot returns. If she fell one shot earlier and this one
            // is the foul, `queenFell` is false, she stays in the pocket and `QueenEnter` stays
            // set.
            if (queenFell && QueenEnter) {
                QueenEnter = false;
                if (auto* q = Queen.get()) putBack(*q, 0);
            }
            // Called directly here, while the ordinary hand-over below goes through `AiHitCall`
            // and waits for the glide.
            if (IsAI) callAiHit();
            CallIntructionPanel();
        } else if (WhiteCoinPocked) {
            PlayerBallStrikePosition = whitePosition();
            WhiteCoinPocked = false;
            // The shot that earned another turn also covers a waiting queen, whether she fell in
            // this shot or in an earlier one.
            if (QueenEnter) {
                QueenEnter = false;
                if (ui) setActive(ui->hud.My_Player_Queen, true);
            }
        } else if (QueenEnter && !QueenOnhold) {
            // An uncovered queen brings one extra shot. When she falls alone, white stays and
            // `QueenOnhold` is set; if the next shot pockets nothing, this condition fails and the
            // turn passes, with `QueenEnter` still set.
            PlayerBallStrikePosition = whitePosition();
            QueenOnhold = true;
        } else {
            handOverToBlack();
            if (IsAI) AiHitCall = true;
            CallIntructionPanel();
        }
    } else if (BlackTurn) {
        // Mirrors white's part with the sides swapped. Where black keeps the turn, a computer
        // opponent has to be asked for its next shot through `AiHitCall`, since no one moves a
        // slider for it.
        if (IsFaul) {
            handOverToWhite();
            IsFaul = false;
            BlackCoinPocked = false;
            if (queenFell && QueenEnter) {
                QueenEnter = false;
                if (auto* q = Queen.get()) putBack(*q, 0);
            }
            CallIntructionPanel();
        } else if (BlackCoinPocked) {
            PlayerBallStrikePosition = blackPosition();
            BlackCoinPocked = false;
            if (QueenEnter) {
                QueenEnter = false;
                if (ui) setActive(ui->hud.Other_Player_Queen, true);
            }
            if (IsAI) AiHitCall = true;
        } else if (QueenEnter && !QueenOnhold) {
            PlayerBallStrikePosition = blackPosition();
            QueenOnhold = true;
            if (IsAI) AiHitCall = true;
        } else {
            handOverToWhite();
            CallIntructionPanel();
        }
    }
}

void PlayControls::endTutorialShot() {
    // The turn stays with white: the striker glides back to white's base line and, on arrival, the
    // placement slider is white's again.
    isResettingStriker = true;
    if (auto* w = WhiteBreakPoint.get()) w->IsBreakPoint = false;
    setActive(Striker, true);
    if (auto* in = InputControls::instance.get()) in->IstimeFinish = false;
    WhiteTurn = true;
    BlackTurn = false;
    PlayerBallStrikePosition = whitePosition();
    // The coach is told last, when the turn flags and the glide's target already describe the next
    // shot.
    if (auto* coach = gameObject().getComponent<TutorialCoach>()) coach->ShotEnded();
}

// The two turn flags change together with the glide's target, so that a single side is to shoot
// and the striker heads for its line. The movement itself also needs `isResettingStriker`, which
// `ChangeTurn` sets beforehand.
void PlayControls::handOverToBlack() {
    WhiteTurn = false;
    BlackTurn = true;
    PlayerBallStrikePosition = blackPosition();
}

void PlayControls::handOverToWhite() {
    BlackTurn = false;
    WhiteTurn = true;
    PlayerBallStrikePosition = whitePosition();
}

// Credits the side at the table and knows nothing of the disc's colour; the caller decides whether
// the disc deserves another shot.
void PlayControls::Pocked() {
    if (WhiteTurn)
        WhiteCoinPocked = true;
    else
        BlackCoinPocked = true;
}

void PlayControls::WhiteDiscPocked() {
    // A disc still rolling after the deciding shot leaves the board, but the declared counts stand.
    if (over()) return;
    // Counts by the disc's colour, not by the shooter: a white disc sunk on black's turn still
    // brings white closer to six.
    ++NoOfWhiteDiscPocked;
    if (auto* ui = GameplayUi::Instance1.get()) ui->WhiteScoreCouter(NoOfWhiteDiscPocked);
    // At once, not at the next frame: a striker falling later in the same step must not undo the result.
    checkResult();
}

void PlayControls::BlackDiscPocked() {
    if (over()) return;
    ++NoOfBlackDiscPocked;
    if (auto* ui = GameplayUi::Instance1.get()) ui->BlackScoreCouter(NoOfBlackDiscPocked);
    checkResult();
}

// Sets two flags with different lifetimes: `QueenEnter` lasts until the queen is covered or
// returned, `queenThisShot_` only until the next `ChangeTurn`.
void PlayControls::QeenEnterinHole() {
    QueenEnter = true;
    queenThisShot_ = true;
}

void PlayControls::CounterPocked(std::string PockedCoin) {
    if (over()) return;
    ++TotalBallPockedCounter;
    int points = PockedCoin == "White" ? 10 : PockedCoin == "Black" ? 5 : 20;
    // The points go to the shooter whatever the colour, so black sinking a white disc and then the
    // queen gains 10 + 20 = 30.
    if (WhiteTurn)
        PlayerWScoreCounter += points;
    else
        PlayerBScoreCounter += points;
    refreshCounterTexts();
    // Has to follow the scoring, so that the thirteenth disc still counts. With white at 40 and
    // black at 50, a queen sunk last by white makes it 60 to 50 for white; checked earlier, black
    // would have won.
    checkResult();
}

void PlayControls::Faul() {
    if (over()) return;
    fb::Log::info("FaulPlayerBallEnter");
    // Only noted here. `ChangeTurn` acts on it when the shot ends and clears it there, so a foul
    // reported after that call would fall to the next shooter.
    IsFaul = true;
    // The computer must not take the same shot again next turn.
    if (IsAI && BlackTurn)
        if (auto* ai = ComputerAim::instance.get()) ai->ShotFouled();
}

// The side is matched by its exact name, and any other string costs nobody points. A side at 0
// drops to -5.
void PlayControls::FaulCounterType(std::string FaulCoin) {
    if (over()) return;
    if (FaulCoin == "White")
        PlayerWScoreCounter -= 5;
    else if (FaulCoin == "Black")
        PlayerBScoreCounter -= 5;
    refreshCounterTexts();
}

void PlayControls::refreshCounterTexts() {
    auto* ui = GameplayUi::Instance1.get();
    if (!ui) return;
    if (auto* t = ui->hud.CounterWText.get()) t->setText(std::to_string(PlayerWScoreCounter));
    if (auto* t = ui->hud.CounterBText.get()) t->setText(std::to_string(PlayerBScoreCounter));
}

// The count is passed by reference, so the shared body lowers the same counter that `checkResult`
// and the pockets read.
void PlayControls::FaultWhiteCoin(float Xoffset) {
    returnDisc(WhiteDiscs, NoOfWhiteDiscPocked, true, Xoffset);
}

void PlayControls::FaultBlackCoin(float Xoffset) {
    returnDisc(BlackDiscs, NoOfBlackDiscPocked, false, Xoffset);
}

void PlayControls::returnDisc(std::vector<fb::Ref<fb::GameObject>>& discs, int32_t& count, bool white,
                              float xOffset) {
    if (over()) return;
    // Stops at zero for a striker sunk before any disc of that colour: 0 - 1 would give -1, and
    // the count stays 0. The loop below then finds no disc to return, but the popup still shows.
    count = std::max(0, count - 1);
    if (auto* ui = GameplayUi::Instance1.get()) {
        if (white)
            ui->WhiteScoreCouter(count);
        else
            ui->BlackScoreCouter(count);
    }
    for (auto& ref : discs) {
        fb::GameObject* d = ref.get();
        // Being inactive is what marks a disc as pocketed. With the second and fifth discs of the
        // list off the board, the second returns, even if the fifth fell first.
        if (!d || d->activeInHierarchy()) continue;
        putBack(*d, xOffset);
        // One foul returns one disc; without the break every pocketed disc of the colour would
        // come back.
        break;
    }
    showPopup("FAUL");
}

void PlayControls::putBack(fb::GameObject& piece, float xOffset) {
    // Gathers whatever could occupy a spot: both colours, the queen and the striker, 14 entries
    // with six discs a side. Unset references go in as null pointers and are handed on as they
    // are.
    std::vector<fb::GameObject*> all;
    all.reserve(WhiteDiscs.size() + BlackDiscs.size() + 2);
    for (const auto* list : {&WhiteDiscs, &BlackDiscs})
        for (const auto& ref : *list)
            all.push_back(ref.get());
    all.push_back(Queen.get());
    all.push_back(Striker.get());
    const float fallback = kit::layout::DiscRadius;
    std::vector<PieceCircle> pieces = piecesOnBoard(all, fallback, &piece);
    fb::Vec3 centre = CenterPoint ? CenterPoint->transform().position() : fb::Vec3{};
    fb::Vec2 from = centre.xy() + fb::Vec2{xOffset, 0};
    // Anywhere inside the base lines will do; the centre is almost always free within a disc or two.
    fb::Vec2 at = nearestFreeSpot(from, pieceRadius(piece, fallback), pieces, kit::layout::BaseLineY - 0.2f);
    piece.setActive(true);
    // The search for a spot is flat, so the depth comes from the centre point.
    piece.transform().setPosition({at.x, at.y, centre.z});
}

// Shuts black's placement before opening white's, so the two are not open together. Against the
// computer black's controller is left alone.
void PlayControls::SetWhiteBreakPoint() {
    if (!IsAI)
        if (auto* b = BlackBreakPoint.get()) b->IsBreakPointBlack = false;
    if (auto* w = WhiteBreakPoint.get()) {
        w->setSliderValue(0.5f);
        w->IsBreakPoint = true;
    }
}

// The counterpart for a second person at the device; `update` does not call it when the computer
// plays black.
void PlayControls::SetBlackBreakPoint() {
    if (auto* w = WhiteBreakPoint.get()) w->IsBreakPoint = false;
    if (auto* b = BlackBreakPoint.get()) {
        b->setSliderValue(0.5f);
        b->IsBreakPointBlack = true;
    }
}

// The wording depends on `WhiteTurn` alone, so this has to be called after the turn flags have
// been flipped; before that it would announce the side that has just shot.
void PlayControls::CallIntructionPanel() {
    if (IsAI)
        showPopup(WhiteTurn ? "Your's Turn" : "Opponent's Turn");
    else
        showPopup((WhiteTurn ? profile().getString(keys::OfflinePlayer1Name, "Player1")
                             : profile().getString(keys::OfflinePlayer2Name, "Player2")) +
                  "'s Turn");
}

void PlayControls::SetPlayerSkin() {
    fb::GameObject* s = Striker.get();
    if (!s) return;
    const int count = static_cast<int>(StrikerSkins.size());
    // An empty list skips the stored value, as its upper bound would be -1. The index is then 0
    // with a count of 0, which the next test catches.
    const int index = count > 0 ? profile().getIntIn(keys::ActiveSkinIndex, 0, 0, count - 1, 0) : 0;
    // The range is tested before the element is read; in the other order an empty list would be
    // read past its end.
    if (index >= count || !StrikerSkins[static_cast<size_t>(index)]) {
        fb::Log::warn("_Play_Controls: no striker skin " + std::to_string(index) + " among " +
                      std::to_string(StrikerSkins.size()) + "; the striker keeps its picture");
        return;
    }
    if (auto* r = s->getComponent<fb::SpriteRenderer>()) r->sprite = StrikerSkins[static_cast<size_t>(index)];
}

void PlayControls::showPopup(const std::string& text) {
    if (auto* ui = GameplayUi::Instance1.get()) ui->ShowTurnPopup(text);
}

void PlayControls::setStrikerColliderEnabled(bool on) {
    if (auto* s = Striker.get())
        if (auto* c = s->getComponent<fb::CircleCollider2D>()) c->setEnabled(on);
}

void PlayControls::callAiHit() {
    // The computer opponent sits on this object; a scene without one simply has no computer shot.
    if (auto* ai = gameObject().getComponent<ComputerTurn>()) ai->AIhit();
}

// An unset position gives the origin, so code that compares against the result must test the
// reference first, as `update` does.
fb::Vec3 PlayControls::whitePosition() const {
    return WhiteBreakPointPosition ? WhiteBreakPointPosition->transform().position() : fb::Vec3{};
}

fb::Vec3 PlayControls::blackPosition() const {
    return BlackBreakPointPosition ? BlackBreakPointPosition->transform().position() : fb::Vec3{};
}

// The strings are separate from the C++ names, so renaming a member leaves its published name
// unchanged. `queenThisShot_` is not listed and stays internal to this class.
void PlayControls::reflect(fb::Reflection& r) {
    r.op("ChangeTurn", this, &PlayControls::ChangeTurn);
    r.op("Pocked", this, &PlayControls::Pocked);
    r.op("WhiteDiscPocked", this, &PlayControls::WhiteDiscPocked);
    r.op("BlackDiscPocked", this, &PlayControls::BlackDiscPocked);
    r.op("QeenEnterinHole", this, &PlayControls::QeenEnterinHole);
    r.op("CounterPocked", this, &PlayControls::CounterPocked);
    r.op("Faul", this, &PlayControls::Faul);
    r.op("FaulCounterType", this, &PlayControls::FaulCounterType);
    r.op("FaultWhiteCoin", this, &PlayControls::FaultWhiteCoin);
    r.op("FaultBlackCoin", this, &PlayControls::FaultBlackCoin);
    r.op("SetWhiteBreakPoint", this, &PlayControls::SetWhiteBreakPoint);
    r.op("SetBlackBreakPoint", this, &PlayControls::SetBlackBreakPoint);
    r.op("CallIntructionPanel", this, &PlayControls::CallIntructionPanel);
    r.op("SetPlayerSkin", this, &PlayControls::SetPlayerSkin);
    r.field("WhiteTurn", WhiteTurn);
    r.field("BlackTurn", BlackTurn);
    r.field("IsFaul", IsFaul);
    r.field("WhiteCoinPocked", WhiteCoinPocked);
    r.field("BlackCoinPocked", BlackCoinPocked);
    r.field("isResettingStriker", isResettingStriker);
    r.field("isResettingfault", isResettingfault);
    r.field("QueenOnhold", QueenOnhold);
    r.field("ColliderEnabled", ColliderEnabled);
    r.field("QueenEnter", QueenEnter);
    r.field("IsAI", IsAI);
    r.field("Istutorial", Istutorial);
    r.field("Striker", Striker);
    fb::picturesField(r, "StrikerSkins", StrikerSkins);
    r.field("BlackBreakPoint", BlackBreakPoint);
    r.field("WhiteBreakPoint", WhiteBreakPoint);
    r.field("WhiteBreakPointPosition", WhiteBreakPointPosition);
    r.field("BlackBreakPointPosition", BlackBreakPointPosition);
    r.field("CenterPoint", CenterPoint);
    r.field("Queen", Queen);
    r.field("WhiteDiscs", WhiteDiscs);
    r.field("BlackDiscs", BlackDiscs);
    r.field("PlayerBallStrikePosition", PlayerBallStrikePosition);
    r.field("PlayerQueen", PlayerQueen);
    r.field("NoOfWhiteDiscPocked", NoOfWhiteDiscPocked);
    r.field("NoOfBlackDiscPocked", NoOfBlackDiscPocked);
    r.field("once", once);
    r.field("AiHitCall", AiHitCall);
    r.field("PlayerWScoreCounter", PlayerWScoreCounter);
    r.field("PlayerBScoreCounter", PlayerBScoreCounter);
    r.field("TotalBallPockedCounter", TotalBallPockedCounter);
}

} // namespace carrom
