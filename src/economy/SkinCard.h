#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace economy {

/// One card of the striker skin screen: the designer's references to its picture, texts and the objects
/// that PlayerSkinUnlock shows and hides. Every reference is optional; a missing one is skipped.
class SkinCard : public fb::Component {
    FB_COMPONENT_AS(SkinCard, "_Striker_Info")
public:
    fb::Ref<fb::ui::Image> StrikerImage;
    fb::Ref<fb::ui::Text> StrikerNameText;
    fb::Ref<fb::ui::Text> StrikerPriceText;
    /// Shown around the skin in use.
    fb::Ref<fb::GameObject> SelectedOutline;
    fb::Ref<fb::GameObject> SelectButton;
    fb::Ref<fb::GameObject> BuyButton;
    /// The price tag.
    fb::Ref<fb::GameObject> CoinObject;
    /// The owned marker.
    fb::Ref<fb::GameObject> StrikerStateObject;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace economy
