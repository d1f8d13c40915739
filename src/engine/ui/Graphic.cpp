/*
 * Registers the colour and pointer flag shared by graphics; Image::reflect calls it.
 */
#include "engine/ui/Graphic.h"

namespace fb::ui {

void Graphic::reflect(Reflection& r) {
    r.field("color", color);
    r.field("raycastTarget", raycastTarget);
}

} // namespace fb::ui
