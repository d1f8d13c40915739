/*
 * Changes stored balances so that a payment and its unlocks, or a grant and its mark, are written
 * in one profile transaction. A purchase or grant whose transaction does not commit is logged and
 * reported as not made.
 */
#include "services/Balances.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

#include <string>

namespace services {

int32_t Balances::add(std::string_view key, int64_t amount, int32_t def) {
    return profile_.addInt(key, amount, def);
}

Balances::Spend Balances::spendIfEnough(std::string_view key, int32_t price, int32_t def,
                                        std::initializer_list<std::string_view> unlock) {
    FB_ASSERT(price >= 0, "Balances::spendIfEnough takes a price of 0 or more; refuse a negative price "
                          "before buying");
    Spend result;
    // Returning true commits; the false paths leave before any write. A balance of 500 and a price
    // of 300 store 200.
    const bool committed = profile_.transaction([&] {
        result.balance = profile_.getInt(key, def);
        // Only the first unlock key decides ownership, and it is tested before the balance, so an
        // owned item never reports NotEnough.
        if (unlock.size() > 0 && profile_.getInt(*unlock.begin()) == 1) {
            result.outcome = Spend::Outcome::Owned;
            return false;
        }
        if (result.balance < price) {
            result.outcome = Spend::Outcome::NotEnough;
            return false;
        }
        // balance >= price >= 0: the difference cannot leave the 32-bit range.
        result.balance -= price;
        profile_.setInt(key, result.balance);
        for (std::string_view k : unlock)
            profile_.setInt(k, 1);
        result.outcome = Spend::Outcome::Paid;
        return true;
    });
    // Paid was set before the commit, so it is corrected here and the balance read again.
    if (result.outcome == Spend::Outcome::Paid && !committed) {
        fb::Log::error("Balances: the purchase paid from \"" + std::string(key) + "\" is not made");
        result.outcome = Spend::Outcome::Failed;
        result.balance = profile_.getInt(key, def);
    }
    return result;
}

bool Balances::grantOnce(std::string_view flagKey, std::string_view key, int32_t amount, int32_t def) {
    bool granting = false;
    const bool committed = profile_.transaction([&] {
        if (profile_.getInt(flagKey, 0) != 0) return false;
        granting = true;
        profile_.addInt(key, amount, def);
        profile_.setInt(flagKey, 1);
        return true;
    });
    // A false result may just mean the mark was already set; `granting` tells that from a failed
    // commit.
    if (granting && !committed)
        fb::Log::error("Balances: the grant marked by \"" + std::string(flagKey) + "\" is not made");
    return committed;
}

} // namespace services
