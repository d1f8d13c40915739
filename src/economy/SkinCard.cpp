/*
 * Exposes the card's picture, text and object references to the engine's reflection under their
 * member names; the card adds no behaviour of its own.
 */
#include "economy/SkinCard.h"

namespace economy {

void SkinCard::reflect(fb::Reflection& r) {
    r.field("StrikerImage", StrikerImage);
    r.field("StrikerNameText", StrikerNameText);
    r.field("StrikerPriceText", StrikerPriceText);
    r.field("SelectedOutline", SelectedOutline);
    r.field("SelectButton", SelectButton);
    r.field("BuyButton", BuyButton);
    r.field("CoinObject", CoinObject);
    r.field("StrikerStateObject", StrikerStateObject);
}

} // namespace economy
