/*
 * Reuses the shop screen for formations, replacing the availability test and adding a second
 * operation name for the same purchase.
 */
#include "soccer/shop/FormationController.h"

#include "soccer/teams/FormationManager.h"

namespace soccer {

bool FormationController::isAvailable(int i) const {
    return FormationManager::getFormationInfo(profile(), i).y == 1;
}

void FormationController::reflect(fb::Reflection& r) {
    ShopController::reflect(r);
    // The member pointer has ShopController's type because buyAt is declared there, so the object
    // pointer is cast to match.
    r.op("BuyFormation", static_cast<ShopController*>(this), &FormationController::buyAt);
}

} // namespace soccer
