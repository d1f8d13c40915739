#pragma once
#include "engine/core/Component.h"

namespace fb::ui {

/// Fades and locks a UI subtree: `alpha` multiplies the colour alpha of every graphic below; with
/// interactable off the controls below ignore the pointer; with blocksRaycasts off the subtree is
/// transparent to the pointer. Animators fade through it.
class CanvasGroup : public Component {
    FB_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
