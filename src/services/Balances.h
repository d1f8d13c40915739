#pragma once
#include "engine/storage/Profile.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace services {

/// The one way the games change a stored balance or count ("Coins", "Currency", "TotalWins", ...).
///
/// Each operation is one transaction of the profile (fb::Profile::transaction), so another process
/// sharing the profile file cannot change the balance between the read and the write and have its change
/// lost, and every sum saturates at the 32-bit limits instead of wrapping to the other sign, whatever the
/// stored value or the amount. A failed write (logged by the profile) changes nothing; the value returned
/// is then what is stored.
///
/// A Balances is a view of one profile and holds nothing else: make one where it is needed.
class Balances {
public:
    explicit Balances(fb::Profile& profile) : profile_(profile) {}

    /// The balance under `key`, read with `def`, plus `amount` (negative takes away, without a check:
    /// the entry fee may leave a balance below 0). Returns the stored balance.
    int32_t add(std::string_view key, int64_t amount, int32_t def = 0);

    /// The result of spendIfEnough.
    struct Spend {
        enum class Outcome {
            Paid,      ///< the price was taken and every unlock key set
            Owned,     ///< the first unlock key was 1 already: nothing was charged
            NotEnough, ///< the balance is below the price: nothing was changed
            Failed,    ///< the profile could not write (logged): nothing was changed
        };
        Outcome outcome = Outcome::Failed;
        /// The stored balance afterwards.
        int32_t balance = 0;
        bool paid() const { return outcome == Outcome::Paid; }
    };
    /// A purchase: when the balance under `key` (read with `def`) is at least `price` (0 or more; a
    /// negative price is a programmer error), take it and set every key of `unlock` to 1, in one
    /// transaction, unless the first unlock key already reads 1 (bought meanwhile, perhaps by another
    /// process), which charges nothing.
    Spend spendIfEnough(std::string_view key, int32_t price, int32_t def,
                        std::initializer_list<std::string_view> unlock = {});

    /// A grant made once per profile: when `flagKey` reads 0 (absent included), add `amount` to `key`
    /// (read with `def`) and set `flagKey` to 1, in one transaction. Coins another process added before
    /// stay. Returns whether this call made the grant.
    bool grantOnce(std::string_view flagKey, std::string_view key, int32_t amount, int32_t def = 0);

private:
    fb::Profile& profile_;
};

} // namespace services
