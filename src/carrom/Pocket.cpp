/*
 * Takes a body that falls into a pocket off the board, shows its picture there for a second and
 * reports it to the board manager. `Enter` sorts the cases: the tutorial first, then the striker,
 * the queen and the coloured discs, with the points game and the counting game reporting through
 * different calls. Delayed sequences undo what was temporary: they hide the picture and bring a
 * fallen striker back. Until that return, `playerQueenOnhold` keeps this pocket from taking the
 * striker a second time.
 */
#include "carrom/Pocket.h"

#include "carrom/GameplayUi.h"
#include "carrom/PlayControls.h"
#include "carrom/TutorialCoach.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/DiscBody.h"
#include "kit/SoundControl.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace carrom {

namespace {
void setCircleCollider(fb::GameObject& o, bool on) {
    if (auto* c = o.getComponent<fb::CircleCollider2D>()) c->setEnabled(on);
}
} // namespace

void Pocket::start() {
    // The board manager's striker replaces whatever the field held; without a manager or its
    // striker the field stays as it was set.
    if (auto* pc = boardManager.get())
        if (auto* s = pc->Striker.get()) Striker = s->getComponent<kit::DiscBody>();
    sounds = engine().findObjectOfType<kit::SoundControl>();
    const std::string who = "_poke on " + gameObject().path() + ": ";
    if (!boardManager)
        fb::Log::warn(who + "_CarromManger is not set; this pocket takes discs but counts nothing");
    const std::pair<const char*, const fb::Ref<fb::GameObject>*> pictures[] = {
        {"WhiteBallDummy", &WhiteBallDummy},
        {"BlackBallDummy", &BlackBallDummy},
        {"PlayerBallDummy", &PlayerBallDummy},
        {"QueenBallDummy", &QueenBallDummy}};
    for (const auto& [name, ref] : pictures)
        if (!*ref) fb::Log::warn(who + name + " is not set; that picture is not shown at this pocket");
}

void Pocket::onTriggerEnter2D(fb::Collider2D& other) {
    // A pocket takes bodies; the trigger areas that ride on the striker (its press area, the overlap
    // guard) are not bodies, and the striker's own collider reports it when it really falls in.
    if (other.isTrigger()) return;
    Enter(other.gameObject());
}

// Does by path what the trigger callback does by contact, but without its test for trigger areas.
void Pocket::PockObject(std::string path) {
    fb::GameObject* o = engine().find(path);
    if (!o) {
        fb::Log::warn("_poke.PockObject: no active object \"" + path + "\"");
        return;
    }
    Enter(*o);
}

// Without a match display the pocket falls back to the counting game.
bool Pocket::pointsGame() const {
    auto* ui = GameplayUi::Instance1.get();
    return ui && ui->IsCounterType;
}

void Pocket::playSuccess() {
    if (auto* s = sounds.get()) s->PlaySuccessSound();
}

void Pocket::showDummy(const fb::Ref<fb::GameObject>& dummy) {
    setActive(dummy, true);
    startSequence(ShowOffPocked());
}

void Pocket::Enter(fb::GameObject& other) {
    PlayControls* pc = boardManager.get();
    // The tutorial leaves before any scoring, so counts, fouls and points remain untouched there.
    if (pc && pc->Istutorial) {
        if (auto* s = kit::SoundControl::instance.get()) s->PlaySuccessSound();
        other.setActive(false);
        if (auto* coach = pc->gameObject().getComponent<TutorialCoach>()) coach->Pocketed(other);
        // The tutorial never changes the turn, so nothing else would bring a pocketed striker back.
        if (other.compareTag("PlayerDisc")) {
            // Kept in a member because the sequence reads it a second later and then tests whether
            // the striker still exists.
            pocketedStriker_ = &other;
            startSequence(TutorialStrikerReturn());
        }
        return;
    }
    if (other.compareTag("PlayerDisc")) {
        strikerEntered(other);
        return;
    }
    bool points = pointsGame();
    if (other.compareTag("QueenDisc")) {
        showDummy(QueenBallDummy);
        setCircleCollider(other, false);
        other.setActive(false);
        if (pc) {
            // In the points game the queen scores at once and earns another shot. In the counting
            // game she is only noted, and `ChangeTurn` decides what she brings.
            if (points) {
                pc->CounterPocked("queen");
                pc->Pocked();
            } else {
                pc->QeenEnterinHole();
            }
        }
        playSuccess();
        return;
    }
    bool white = other.compareTag("WhiteDisc");
    // Bodies with any other tag are ignored before anything is shown or switched off.
    if (!white && !other.compareTag("BlackDisc")) return;
    showDummy(white ? WhiteBallDummy : BlackBallDummy);
    other.setActive(false);
    if (!pc) {
        playSuccess();
        return;
    }
    if (points) {
        pc->CounterPocked(white ? "White" : "Black");
        pc->Pocked();
        playSuccess();
        return;
    }
    if (white)
        pc->WhiteDiscPocked();
    else
        pc->BlackDiscPocked();
    playSuccess();
    // Read after the report above, which raises the count: a white disc falling at 3 is seen here
    // as 4.
    int32_t count = white ? pc->NoOfWhiteDiscPocked : pc->NoOfBlackDiscPocked;
    bool ownTurn = white ? pc->WhiteTurn : pc->BlackTurn;
    const char* side = white ? "White" : "Black";
    // A sixth disc marks another shot even when the opponent sank it. Below six only the colour's
    // own side earns one: black sinking white's fourth disc gets nothing.
    if (count == 6) {
        pc->Pocked();
        if (ownTurn) pc->PlayerQueen = side;
    } else if (ownTurn) {
        pc->PlayerQueen = side;
        pc->Pocked();
    }
}

void Pocket::strikerEntered(fb::GameObject& striker) {
    if (playerQueenOnhold) return;
    PlayControls* board = boardManager.get();
    if (board && !board->once) {
        // The result is declared and final: the striker only leaves the board, with no foul and no sound.
        striker.setActive(false);
        striker.transform().setPosition({20, 20, 20});
        return;
    }
    playerQueenOnhold = true;
    pocketedStriker_ = &striker;
    striker.setActive(false);
    striker.transform().setPosition({20, 20, 20});
    setCircleCollider(striker, false);
    PlayControls* pc = boardManager.get();
    bool points = pointsGame();
    // The side at the table pays at once, with 5 points or with one returned disc. The turn passes
    // later, when `ChangeTurn` reads the foul noted by `Faul` below.
    if (pc && pc->WhiteTurn) {
        if (points)
            pc->FaulCounterType("White");
        else
            pc->FaultWhiteCoin(0);
    }
    if (pc && pc->BlackTurn) {
        if (points)
            pc->FaulCounterType("Black");
        else
            pc->FaultBlackCoin(0);
    }
    if (auto* dummy = PlayerBallDummy.get()) {
        dummy->setActive(true);
        auto* renderer = dummy->getComponent<fb::SpriteRenderer>();
        // A count above 0 implies that `pc` is set, which the use of `pc` below relies on. The
        // stored index is held within 0 and count - 1.
        const int count = pc ? static_cast<int>(pc->StrikerSkins.size()) : 0;
        if (renderer && count > 0)
            renderer->sprite = pc->StrikerSkins[static_cast<size_t>(
                profile().getIntIn(keys::ActiveSkinIndex, 0, 0, count - 1, 0))];
    }
    // Holds the striker still during the wait; `PlayerBallReset` lifts the freeze.
    if (fb::Rigidbody2D* body = strikerBody(&striker))
        body->setConstraints(fb::RigidbodyConstraints2D::FreezeAll);
    // Runs on the pocket, not on the striker, whose own sequences end when it is switched off.
    startSequence(PlayerBallReset());
    if (auto* s = sounds.get()) s->PlayFailedSound();
    if (pc) pc->Faul();
}

// Prefers the body that the striker's `DiscBody` refers to and falls back on the pocketed object's
// own. The result may be null, so callers test it.
fb::Rigidbody2D* Pocket::strikerBody(fb::GameObject* striker) const {
    if (kit::DiscBody* disc = Striker.get())
        if (fb::Rigidbody2D* body = disc->rig.get()) return body;
    return striker ? striker->getComponent<fb::Rigidbody2D>() : nullptr;
}

fb::Sequence Pocket::TutorialStrikerReturn() {
    co_await fb::Wait(1.0);
    fb::GameObject* striker = pocketedStriker_.get();
    PlayControls* pc = boardManager.get();
    // Tested after the wait, since either object may have gone in that second.
    if (!striker || !pc) co_return;
    if (auto* spot = pc->WhiteBreakPointPosition.get())
        striker->transform().setPosition(spot->transform().position());
    // Switched on only after it has been moved, so it does not reappear where it fell.
    striker->setActive(true);
    pc->SetWhiteBreakPoint();
}

// Serves every kind of piece, so it hides all four pictures without knowing which one was shown.
fb::Sequence Pocket::ShowOffPocked() {
    co_await fb::Wait(1.0);
    setActive(BlackBallDummy, false);
    setActive(WhiteBallDummy, false);
    setActive(PlayerBallDummy, false);
    setActive(QueenBallDummy, false);
}

fb::Sequence Pocket::PlayerBallReset() {
    co_await fb::Wait(1.0);
    fb::GameObject* striker = pocketedStriker_.get();
    if (striker) striker->setActive(true);
    // From here on the pocket accepts the striker again, and a new fall counts as a new foul.
    playerQueenOnhold = false;
    setActive(PlayerBallDummy, false);
    if (fb::Rigidbody2D* body = strikerBody(striker)) {
        body->setConstraints(fb::RigidbodyConstraints2D::None);
        // Ends the full freeze but keeps rotation locked, so the striker can slide without
        // spinning.
        body->setConstraints(fb::RigidbodyConstraints2D::FreezeRotation);
    }
    if (striker) setCircleCollider(*striker, true);
    // The shot ends through the striker's settle check. A striker that had just come to rest when it
    // slid in took its pending end of shot with it (deactivation ends its sequences): it checks again.
    if (kit::DiscBody* disc = Striker.get()) disc->canHit = false;
}

// Some published names differ from the members, such as "_CarromManger" for `boardManager`; the
// string is the name to keep when a member is renamed.
void Pocket::reflect(fb::Reflection& r) {
    r.op("PockObject", this, &Pocket::PockObject);
    r.field("_CarromManger", boardManager);
    r.field("soundmanger", sounds);
    r.field("WhiteBallDummy", WhiteBallDummy);
    r.field("BlackBallDummy", BlackBallDummy);
    r.field("PlayerBallDummy", PlayerBallDummy);
    r.field("QueenBallDummy", QueenBallDummy);
    r.field("Striker", Striker);
    r.field("playerQueenOnhold", playerQueenOnhold);
}

} // namespace carrom
