#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>

namespace fb {
class Profile;
}

namespace carrom {

/// What a carrom match pays and shows on its result panel: the coin figure and the double-reward
/// button. A plain part of the match display, which reflects these fields under its own name and
/// decides which payment the result calls for.
///
/// The opponent search stores the prize it staked with the fee ("MatchStake"); `takeStake` takes that
/// key once, as the match opens, so that a later match from the menu's card does not find it. Every
/// payment goes through services::Balances (saturating) and the figure shown is the stored balance
/// afterwards. `doubleReward` works once, after a win that paid a positive stake. Every reference is
/// optional.
class MatchPayout {
public:
    /// Coin figure on the result panel.
    fb::Ref<fb::ui::Text> R_PrizeText;
    fb::Ref<fb::GameObject> DoubleRewardVideoButton;
    /// Figures shown in `R_PrizeText` after a win and after a loss against the computer.
    int32_t whitePrizeCoins = 0;
    int32_t BlackPrizeCoins = 0;

    /// What a result on one device adds to "Coins".
    static constexpr int32_t LocalPayout = 100;

    /// Takes "MatchStake" out of `p`, when it is there.
    void takeStake(fb::Profile& p);
    /// Whether this match plays for a stake (the opponent search opened it).
    bool staked() const { return stake_.has_value(); }
    /// Stores the stake again for a rematch, which pays no second fee.
    void restake(fb::Profile& p) const;

    /// A result on one device, whoever won.
    void payLocal(fb::Profile& p);
    /// The device's player beat the computer: pays the stake with a win, as one transaction, and offers
    /// the double reward when the stake was positive.
    void payWin(fb::Profile& p);
    /// The device's player lost to the computer: nothing is paid.
    void payLoss(fb::Profile& p);
    /// Pays the won stake a second time; a press with nothing to double is logged and ignored.
    void doubleReward(fb::Profile& p);

private:
    void show(int32_t coins);

    /// The prize this match staked ("MatchStake" as the match opened); empty when it staked none.
    std::optional<int32_t> stake_;
    /// The prize paid for this win (the stake), paid again by `doubleReward`.
    int32_t paidPrize = 0;
    bool prizePaid = false;
    bool rewardDoubled = false;
};

} // namespace carrom
