#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace carrom {

/// One location card of the carousel. When it starts it shows the prize and the entry fee of location
/// `myindex` from the main menu's location lists ("Prize : 300", "Entry Fee : 150"). Without a main
/// menu, or for an index the lists do not have, the texts stay as they are (logged).
class LocationCard : public fb::Component {
    FB_COMPONENT_AS(LocationCard, "_mode_Info")
public:
    int myindex = 0;
    fb::Ref<fb::ui::Text> prizeText;
    fb::Ref<fb::ui::Text> FeeText;

    void start() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
