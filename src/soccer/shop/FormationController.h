#pragma once
#include "soccer/shop/ShopController.h"

namespace soccer {

/// The formation shop "ShopFormation-qz": the shop of teams' screen and purchase, with item i standing
/// for formation i (its purchase key "shopItem-" + i) and available from the start when the formation
/// table owns it (`getFormationInfo`, formation 0 always). `BuyFormation` is the item buttons'
/// operation; it does what `BuyTeam` does.
class FormationController : public ShopController {
    FB_COMPONENT(FormationController)
public:
    void BuyFormation(ShopItemProperties& stp) { BuyTeam(stp); }

protected:
    void reflect(fb::Reflection& r) override;
    bool isAvailable(int i) const override;
};

} // namespace soccer
