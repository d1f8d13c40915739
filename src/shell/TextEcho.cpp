/*
 * Compares the two texts in each late update and writes only on a difference; a missing source or
 * Text is skipped.
 */
#include "shell/TextEcho.h"

#include "engine/core/GameObject.h"

namespace shell {

void TextEcho::lateUpdate() {
    auto* from = source.get();
    auto* to = gameObject().getComponent<fb::ui::Text>();
    if (from && to && to->text != from->text) to->text = from->text;
}

void TextEcho::reflect(fb::Reflection& r) {
    r.field("source", source);
}

} // namespace shell
