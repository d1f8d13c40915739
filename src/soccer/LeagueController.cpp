/*
 * Charges the player for a league and hands its terms to the game scene through the profile.
 * LoadLeague starts LoadLeagueCo, which tests the fee against the balance on screen, waits,
 * charges the stored balance, and only then writes the league keys, starts the count-down and
 * later opens the scene. availableMoney is a copy for display and the early test; the stored
 * balance decides. Escape leaves at once, while GoBack plays the tap sound and waits first.
 */
#include "soccer/LeagueController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace keys = services::keys;

namespace {
constexpr double PayDelay = 0.25;
// Counted from the payment, so the whole wait is 0.25 + 1.25 = 1.5 s. It has to stay longer than
// the one-second count-down, or the scene would change before the final balance is shown.
constexpr double OpenDelay = 1.25;
constexpr double BackDelay = 1;

float smoothStep(float a, float c, float t) {
    float u = std::clamp(t, 0.0f, 1.0f);
    return a + (c - a) * (3 * u * u - 2 * u * u * u);
}
} // namespace

void LeagueController::awake() {
    time().setTimeScale(1);
}

void LeagueController::start() {
    availableMoney = profile().getInt(keys::PlayerMoney, 0);
    if (auto* t = playerMoney.get()) t->text = std::to_string(availableMoney);
}

void LeagueController::update() {
    if (input().keyDown(fb::Key::Escape)) engine().loadScene("Config-qz");
}

void LeagueController::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

void LeagueController::LoadLeague(LeagueProperties& lp) {
    startSequence(LoadLeagueCo(lp.leagueID, lp.leagueEntryfee, lp.leaguePrize, lp.leagueDuration));
}

void LeagueController::loadLeagueAt(const std::string& path) {
    auto* o = engine().findPath(path);
    auto* lp = o ? o->getComponent<LeagueProperties>() : nullptr;
    if (!lp) {
        fb::Log::warn("LeagueController.LoadLeague: no league at \"" + path + "\"; nothing happens");
        return;
    }
    LoadLeague(*lp);
}

fb::Sequence LeagueController::LoadLeagueCo(int id, int fee, int prize, int duration) {
    fb::Log::debug("LeagueProperties ID: " + std::to_string(id));
    fb::Log::debug("LeagueProperties EntryFee: " + std::to_string(fee));
    fb::Log::debug("LeagueProperties Prize: " + std::to_string(prize));
    fb::Log::debug("LeagueProperties Duration: " + std::to_string(duration));
    // A negative fee would pass the balance test below, since 10 < -50 is false, so it is refused
    // first.
    if (fee < 0) {
        fb::Log::warn("LeagueController: league " + std::to_string(id) + " asks a fee of " +
                      std::to_string(fee) + "; it cannot be entered");
        co_return;
    }
    // A balance equal to the fee is enough.
    if (taken_ || availableMoney < fee) co_return;
    // Set before the first wait, so a press during the delay already finds it.
    taken_ = true;
    playSfx(tapSfx);
    co_await fb::Wait(PayDelay);
    // The fee is taken from the stored balance, checked again there: another game on this profile may
    // have spent or added coins since the screen opened.
    fb::Profile& p = profile();
    const services::Balances::Spend spend = services::Balances(p).spendIfEnough(keys::PlayerMoney, fee, 0);
    if (!spend.paid()) {
        // The payment was refused, so the screen takes over the stored balance, and the latch is
        // released to let the player try another league.
        availableMoney = spend.balance;
        if (auto* t = playerMoney.get()) t->text = std::to_string(availableMoney);
        taken_ = false;
        co_return;
    }
    // spend.balance is what remains after payment, so the fee is added back to get the starting
    // figure: 70 left after a fee of 30 counts down from 100 to 70.
    startSequence(
        DeductEntryFee(static_cast<float>(spend.balance) + static_cast<float>(fee), static_cast<float>(fee)));
    availableMoney = spend.balance;
    // Written only after the payment has succeeded, so a refused entry leaves these keys
    // unchanged.
    p.setInt(keys::IsLeague, 1);
    p.setInt(keys::LeaguePrize, prize);
    p.setInt(keys::LeagueID, id);
    p.setInt(keys::LeagueDuration, duration);
    playSfx(coinsCheckout);
    co_await fb::Wait(OpenDelay);
    engine().loadScene("Game-qz");
}

fb::Sequence LeagueController::DeductEntryFee(float balance, float fee) {
    float target = balance - fee;
    float t = 0;
    // t is in seconds, so the count lasts one second. From 100 to 70 the text reads 85 at t = 0.5.
    // The pass in which t reaches 1 still writes the text, and the clamp in smoothStep makes that
    // the exact target.
    do {
        t += time().deltaTime();
        if (auto* text = playerMoney.get())
            text->text = std::to_string(static_cast<int>(std::trunc(smoothStep(balance, target, t))));
        if (t < 1) co_await fb::NextFrame();
    } while (t < 1);
}

void LeagueController::GoBack() {
    playSfx(tapSfx);
    startSequence(GoBackCo());
}

fb::Sequence LeagueController::GoBackCo() {
    co_await fb::Wait(BackDelay);
    engine().loadScene("Config-qz");
}

void LeagueController::reflect(fb::Reflection& r) {
    r.op("LoadLeague", this, &LeagueController::loadLeagueAt);
    r.op("GoBack", this, &LeagueController::GoBack);
    r.field("playerMoney", playerMoney);
    r.field("availableMoney", availableMoney);
}

} // namespace soccer
