/*
 * Registers the group's alpha and its two pointer flags with Reflection.
 */
#include "engine/ui/CanvasGroup.h"

namespace fb::ui {

void CanvasGroup::reflect(Reflection& r) {
    r.field("alpha", alpha);
    r.field("interactable", interactable);
    r.field("blocksRaycasts", blocksRaycasts);
}

} // namespace fb::ui
