/*
 * Carries one stake from the profile to the result panel. takeStake must come before payWin, which
 * otherwise pays zero; payWin then records the amount and whether it was stored, and doubleReward
 * relies on both. With a stake of 500, a win adds 500 and the doubling another 500.
 */
#include "carrom/MatchPayout.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/BalanceLabel.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

#include <string>

namespace keys = services::keys;

namespace carrom {

void MatchPayout::takeStake(fb::Profile& p) {
    // The key is tested first so that a stored 0 still counts as a stake, while an absent key
    // leaves the match unstaked.
    if (!p.hasKey(keys::MatchStake)) return;
    stake_ = p.getInt(keys::MatchStake, 0);
    p.deleteKey(keys::MatchStake);
}

void MatchPayout::restake(fb::Profile& p) const {
    if (stake_) p.setInt(keys::MatchStake, *stake_);
}

void MatchPayout::payLocal(fb::Profile& p) {
    services::Balances(p).add(keys::Coins, LocalPayout, 100);
}

void MatchPayout::payWin(fb::Profile& p) {
    services::Balances balances(p);
    paidPrize = stake_.value_or(0);
    if (paidPrize < 0) {
        fb::Log::warn("_Gameplay_UI: the stored \"MatchStake\" " + std::to_string(paidPrize) +
                      " is negative; the win pays nothing");
        paidPrize = 0;
    }
    // Nothing staked, nothing to double.
    fb::setActive(DoubleRewardVideoButton, paidPrize > 0);
    // The prize and the win count last together; a prize that could not be paid is not doubled.
    prizePaid = p.transaction([&] {
        balances.add(keys::Coins, paidPrize, 100);
        balances.add(keys::TotalWins, 1, 0);
        return true;
    });
    // Read back from the profile instead of computed, so the figure is right even if the
    // transaction failed or the sum saturated.
    whitePrizeCoins = p.getInt(keys::Coins, 100);
    show(whitePrizeCoins);
}

void MatchPayout::payLoss(fb::Profile& p) {
    fb::setActive(DoubleRewardVideoButton, false);
    BlackPrizeCoins = p.getInt(keys::Coins, 100);
    show(BlackPrizeCoins);
}

void MatchPayout::doubleReward(fb::Profile& p) {
    if (!prizePaid || paidPrize <= 0 || rewardDoubled) {
        fb::Log::info("_Gameplay_UI: no reward to double here; the press is ignored");
        return;
    }
    // Marked before paying, so a second press is turned away by the check above.
    rewardDoubled = true;
    fb::setActive(DoubleRewardVideoButton, false);
    whitePrizeCoins = services::Balances(p).add(keys::Coins, paidPrize, 100);
    show(whitePrizeCoins);
}

void MatchPayout::show(int32_t coins) {
    if (auto* text = R_PrizeText.get()) text->setText(services::BalanceLabel::withSeparators(coins));
}

} // namespace carrom
