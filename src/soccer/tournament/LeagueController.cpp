/*
 * Shows the list of leagues, takes the entry fee and opens the match. A press starts LoadLeagueCo,
 * which checks the balance on the press, again before the count-down and finally inside the paying
 * transaction. The count-down runs beside it as a separate sequence and only changes the text on
 * screen. The flags taken_ and leaving_ link the overlapping sequences: the first blocks a second
 * league, the second stops a payment after BACK.
 */
#include "soccer/tournament/LeagueController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "services/BalanceLabel.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace keys = services::keys;

namespace {
// The two waits add up to the 1.5 seconds between press and payment. The count-down takes about
// one second of OpenDelay, leaving roughly a quarter second on the final number.
constexpr double PayDelay = 0.25;
constexpr double OpenDelay = 1.25;
constexpr double BackDelay = 1;
} // namespace

void LeagueController::awake() {
    time().setTimeScale(1);
}

void LeagueController::start() {
    availableMoney = profile().getInt(keys::PlayerMoney, 0);
    showBalance(availableMoney);
    if (auto* t = message.get()) t->text.clear();
}

void LeagueController::showBalance(int64_t value) {
    if (auto* t = playerMoney.get()) t->text = services::BalanceLabel::withSeparators(value);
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

bool LeagueController::payEntry(fb::Profile& profile, int fee) {
    if (fee < 0) {
        fb::Log::warn("LeagueController: a league fee of " + std::to_string(fee) + " cannot be paid");
        return false;
    }
    if (fee == 0) return true;
    return services::Balances(profile).spendIfEnough(keys::PlayerMoney, fee, 0).paid();
}

void LeagueController::LoadLeague(LeagueProperties& lp) {
    // The four values are copied, so the sequence does not touch the button's component again
    // after its waits.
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
    if (fee < 0) {
        fb::Log::warn("LeagueController: league " + std::to_string(id) + " asks a fee of " +
                      std::to_string(fee) + "; it cannot be entered");
        co_return;
    }
    if (taken_ || leaving_) co_return;
    fb::Profile& p = profile();
    // The shortfall is computed in 64 bits, since a large fee minus a negative balance could pass
    // the range of int. A fee of 50 with 20 coins reports 30 more.
    auto refuse = [this, fee](int balance) {
        availableMoney = balance;
        showBalance(balance);
        if (auto* t = message.get())
            t->text = "This league needs " + services::BalanceLabel::withSeparators(fee) + " coins: " +
                      services::BalanceLabel::withSeparators(static_cast<int64_t>(fee) - balance) + " more";
    };
    // Checked before taken_ is set, so a refused press leaves the other leagues open to a press.
    if (fee > 0 && availableMoney < fee) {
        refuse(availableMoney);
        co_return;
    }
    taken_ = true;
    if (auto* t = message.get()) t->text.clear();
    playSfx(tapSfx);
    co_await fb::Wait(PayDelay);
    const int before = p.getInt(keys::PlayerMoney, 0);
    if (fee > 0 && before < fee) {
        // Another game on this profile spent coins since the screen opened.
        refuse(before);
        taken_ = false;
        co_return;
    }
    // This changes only the displayed number; the stored balance stays whole until the transaction
    // below.
    startSequence(DeductEntryFee(before, fee));
    playSfx(coinsCheckout);
    co_await fb::Wait(OpenDelay);
    // BACK may have been pressed during the wait, and its own scene load takes a second, so this
    // sequence can wake before the screen is gone.
    if (leaving_) co_return;
    // The fee is taken as the match opens, checked against the stored balance once more: leaving
    // before this point takes nothing. The fee and the league it pays for last together or not at all.
    const bool entered = p.transaction([&] {
        if (!payEntry(p, fee)) return false;
        p.setInt(keys::IsLeague, 1);
        p.setInt(keys::LeaguePrize, prize);
        p.setInt(keys::LeagueID, id);
        p.setInt(keys::LeagueDuration, duration);
        p.setInt(keys::LeagueEntryFee, fee);
        return true;
    });
    // The count-down has already shown the reduced number, so refuse puts the stored balance back
    // on screen. Clearing taken_ allows another try.
    if (!entered) {
        refuse(p.getInt(keys::PlayerMoney, 0));
        taken_ = false;
        co_return;
    }
    availableMoney = p.getInt(keys::PlayerMoney, 0);
    showBalance(availableMoney);
    engine().loadScene("Game-qz");
}

// Eases the count with 3u² - 2u³, slow at both ends. With a balance of 500 and a fee of 100, a
// quarter second gives 0.15625, so 15 coins are gone and 485 is shown; at half a second it is 450.
// The first step is shown at once, before any wait for a frame.
fb::Sequence LeagueController::DeductEntryFee(int64_t balance, int64_t fee) {
    const int64_t target = balance - fee;
    float t = 0;
    do {
        t += time().deltaTime();
        // Whole coins throughout: the eased fraction of the fee is cut toward zero, so the count ends
        // exactly on the target at any balance.
        double u = std::clamp(static_cast<double>(t), 0.0, 1.0);
        double eased = 3 * u * u - 2 * u * u * u;
        int64_t gone = u >= 1 ? fee : static_cast<int64_t>(std::trunc(static_cast<double>(fee) * eased));
        showBalance(balance - gone);
        if (t < 1) co_await fb::NextFrame();
    } while (t < 1);
    showBalance(target);
}

void LeagueController::GoBack() {
    // Set first, so that a league sequence waking during the BackDelay second sees it and stops
    // before paying.
    leaving_ = true;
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
