/*
 * Fills a location card's two texts from the main menu's lists when the card starts.
 */
#include "carrom_flow/LocationCard.h"

#include "engine/log/Log.h"
#include "services/MenuLink.h"

#include <string>

namespace carrom {

void LocationCard::start() {
    auto* menu = services::MenuLink::instance.get();
    if (!menu) return;
    auto n = [](const std::vector<int>& v) { return static_cast<int>(v.size()); };
    // The prize and fee lists may differ in length, so the index must exist in both before either
    // text is written. With three prizes and two fees, index 2 is refused and both texts stay.
    if (myindex < 0 || myindex >= n(menu->LocationPrize) || myindex >= n(menu->LocationFees)) {
        fb::Log::warn("_mode_Info: the main menu has no location " + std::to_string(myindex) +
                      "; the card keeps its texts");
        return;
    }
    if (auto* t = prizeText.get())
        t->setText("Prize : " + std::to_string(menu->LocationPrize[static_cast<size_t>(myindex)]));
    if (auto* t = FeeText.get())
        t->setText("Entry Fee : " + std::to_string(menu->LocationFees[static_cast<size_t>(myindex)]));
}

void LocationCard::reflect(fb::Reflection& r) {
    r.field("myindex", myindex);
    r.field("prizeText", prizeText);
    r.field("FeeText", FeeText);
}

} // namespace carrom
