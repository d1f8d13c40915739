/*
 * Gathers the tutorial's progress and ends it once, after a pocketed piece or enough shots.
 * update() counts shots and Pocketed() notes pieces, but only ShotEnded() acts on them, so the
 * card waits for a shot to end.
 */
#include "carrom/TutorialCoach.h"

#include "carrom/GameplayUi.h"
#include "carrom/PlayControls.h"
#include "engine/log/Log.h"
#include "kit/DiscBody.h"

namespace carrom {

void TutorialCoach::start() {
    if (!Card)
        fb::Log::warn("TutorialCoach on " + gameObject().path() +
                      ": Card is not set; the tutorial never comes to its end");
}

void TutorialCoach::update() {
    auto* pc = PlayControls::instance.get();
    fb::GameObject* s = pc ? pc->Striker.get() : nullptr;
    auto* disc = s ? s->getComponent<kit::DiscBody>() : nullptr;
    if (!disc) return;
    bool inShot = !disc->canHit;
    // Counts the change of canHit from true to false, so a shot lasting many frames adds one.
    if (inShot && !wasInShot_) ++Shots;
    wasInShot_ = inShot;
}

void TutorialCoach::Pocketed(const fb::GameObject& piece) {
    if (!piece.compareTag("PlayerDisc")) PiecePocketed = true;
}

void TutorialCoach::ShotEnded() {
    if (Finished || !(PiecePocketed || Shots >= ShotsToFinish)) return;
    auto* card = Card.get();
    // Returns before Finished is set, so a Card assigned later can still show at the next
    // ShotEnded.
    if (!card) return;
    Finished = true;
    if (auto* ui = GameplayUi::Instance1.get()) {
        ui->IsStopGame = true;
        fb::setActive(ui->tutorialPanel, false);
    }
    card->setActive(true);
}

void TutorialCoach::reflect(fb::Reflection& r) {
    r.op("ShotEnded", this, &TutorialCoach::ShotEnded);
    r.field("Card", Card);
    r.field("ShotsToFinish", ShotsToFinish);
    r.field("Shots", Shots);
    r.field("PiecePocketed", PiecePocketed);
    r.field("Finished", Finished);
}

} // namespace carrom
