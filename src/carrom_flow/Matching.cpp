/*
 * Stages an opponent search and then starts the match. `OnSearchForPlayers` sets `isSearching`,
 * which makes `update` show random names and pictures, and runs `Search`, whose wait ends with the
 * opponent then on screen. From there timed calls lead through `MatchDone` and `Playad` to
 * `PlayAIScene`, which takes the fee and loads the scene. `CancelSearch` can break this chain at
 * each wait, so a cancelled search costs no coins.
 */
#include "carrom_flow/Matching.h"

#include "engine/core/Engine.h"
#include "engine/device/Random.h"
#include "engine/log/Log.h"
#include "engine/render/RenderFields.h"
#include "services/Balances.h"
#include "services/SoundPlayer.h"
#include "services/StoredKeys.h"

#include <cstdint>
#include <string>

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<Matching> Matching::instance;

namespace {
// The pointer to member lets one helper serve each of the player's sounds. It returns null without
// a sound player or a source, so callers test the result.
fb::AudioSource* menuSound(fb::Ref<fb::AudioSource> services::SoundPlayer::*source) {
    auto* player = services::SoundPlayer::instance.get();
    return player ? (player->*source).get() : nullptr;
}
} // namespace

void Matching::start() {
    instance = this;
    showTexts();
}

void Matching::onEnable() {
    // The first showing is start()'s; later ones follow a cancelled search, maybe at another table.
    if (cancelled_) showTexts();
}

// Both players show the same stored fee, and the total shows the stored prize rather than a sum of
// the two.
void Matching::showTexts() {
    auto& p = profile();
    std::string fee = std::to_string(p.getInt(keys::FeeModeSelected, 0));
    if (auto* t = Player1BitText.get()) t->setText(fee);
    if (auto* t = Player2BitText.get()) t->setText(fee);
    if (auto* t = TotalBitText.get()) t->setText(std::to_string(p.getInt(keys::PrizeModeSelected, 0)));
    if (auto* t = MyPlayerNameText.get()) t->setText(p.getString(keys::OnlinePlayer1Name));
}

void Matching::update() {
    if (!isSearching) return;
    auto& rnd = random();
    // The upper bound is the list's size and must be exclusive for the index to be valid: two
    // names give 0 or 1. An empty list leaves the text as it is.
    if (auto* t = OtherPlayerNameText.get(); t && !OtherPlayersName.empty())
        t->setText(
            OtherPlayersName[static_cast<size_t>(rnd.range(0, static_cast<int>(OtherPlayersName.size())))]);
    if (auto* dp = OtherPlayerDp.get(); dp && !OtherPlayersSprites.empty())
        dp->sprite = OtherPlayersSprites[static_cast<size_t>(
            rnd.range(0, static_cast<int>(OtherPlayersSprites.size())))];
}

void Matching::OnSearchForPlayers() {
    // Counted when the search begins, so a cancelled search stays in this total; `TotalPlayed` is
    // raised only once an opponent is found.
    profile().addInt(keys::TotalGamePlayed, 1, 0);
    isSearching = true;
    if (auto* s = menuSound(&services::SoundPlayer::SearchingSounds)) s->play();
    search_ = startSequence(Search());
}

void Matching::CancelSearch() {
    // The cancel may come during the search wait or during either delay after it, so the sequence
    // and both pending calls are all stopped.
    stopSequence(search_);
    cancelInvoke("MatchDone");
    cancelInvoke("Playad");
    isSearching = false;
    // Tells `onEnable` to refresh the texts when the object is shown again, since `start` does not
    // run a second time.
    cancelled_ = true;
    if (auto* s = menuSound(&services::SoundPlayer::SearchingSounds)) s->stop();
    if (auto* a = MatchAnimator.get()) a->setBool("IsMatched", false);
    fb::setActive(LoadingPanel, false);
    fb::Log::info("_Matching: search cancelled; no entry fee taken");
    gameObject().setActive(false);
}

fb::Sequence Matching::Search() {
    co_await fb::WaitRealtime(random().range(5, 10));
    // Stops the flicker first, so `update` cannot replace the name and picture that are stored
    // next.
    isSearching = false;
    // What is on screen now is the opponent: the flicker of this frame ran before this step.
    if (auto* t = OtherPlayerNameText.get()) profile().setString(keys::OnlinePlayer2Name, t->text);
    if (auto* dp = OtherPlayerDp.get()) tempOtherPlayerSprite = dp->sprite;
    if (auto* a = MatchAnimator.get()) a->setBool("IsMatched", true);
    if (auto* s = menuSound(&services::SoundPlayer::MatchCoinsSounds)) s->play();
    if (auto* s = menuSound(&services::SoundPlayer::SearchingSounds)) s->stop();
    profile().addInt(keys::TotalPlayed, 1, 1);
    // Two seconds to `MatchDone` and one more to `Playad`, so the scene loads about three seconds
    // after the match is found.
    invoke("MatchDone", 2);
}

// Plays the sound only; the timed chain goes through `MatchDone`, whose name differs just in case.
void Matching::MAtchDone() {
    if (auto* s = menuSound(&services::SoundPlayer::doneSounds)) s->play();
}

void Matching::MatchDone() {
    fb::setActive(LoadingPanel, true);
    invoke("Playad", 1);
}

void Matching::Playad() {
    PlayAIScene();
}

void Matching::PlayAIScene() {
    auto& p = profile();
    // The fee is taken without a balance check, saturating at the 32-bit limits, and the prize it stakes
    // is recorded with it: only a match whose fee was taken pays a prize.
    p.transaction([&] {
        // Widened to 64 bits before the sign change, because negating the smallest int would
        // overflow. With a fee of 150 and a prize of 300, coins change by -150 and the stake
        // becomes 300.
        services::Balances(p).add(keys::Coins, -static_cast<int64_t>(p.getInt(keys::FeeModeSelected)), 0);
        p.setInt(keys::MatchStake, p.getInt(keys::PrizeModeSelected, 0));
        return true;
    });
    // Loaded after the transaction, so the fee and stake are settled before the match scene is
    // requested. A nonzero `IsPenalty` selects scene 3, zero selects scene 2.
    engine().loadScene(p.getInt(keys::IsPenalty) != 0 ? 3 : 2);
}

void Matching::reflect(fb::Reflection& r) {
    r.op("OnSearchForPlayers", this, &Matching::OnSearchForPlayers);
    r.op("MAtchDone", this, &Matching::MAtchDone);
    r.op("MatchDone", this, &Matching::MatchDone);
    r.op("Playad", this, &Matching::Playad);
    r.op("PlayAIScene", this, &Matching::PlayAIScene);
    r.op("CancelSearch", this, &Matching::CancelSearch);
    r.field("Player1BitText", Player1BitText);
    r.field("Player2BitText", Player2BitText);
    r.field("MyPlayerNameText", MyPlayerNameText);
    r.field("OtherPlayerNameText", OtherPlayerNameText);
    r.field("TotalBitText", TotalBitText);
    r.field("OtherPlayerDp", OtherPlayerDp);
    r.field("OtherPlayersName", OtherPlayersName);
    fb::picturesField(r, "OtherPlayersSprites", OtherPlayersSprites);
    r.field("MatchAnimator", MatchAnimator);
    r.field("isSearching", isSearching);
    fb::pictureField(r, "tempOtherPlayerSprite", tempOtherPlayerSprite);
    r.field("LoadingPanel", LoadingPanel);
}

} // namespace carrom
