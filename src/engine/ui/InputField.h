#pragma once
#include "engine/core/Clickable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace fb::ui {

/// A one-line text entry. A tap focuses it (and unfocuses any other); while focused it takes the text
/// typed each frame (Input::textThisFrame), Backspace deletes the last character (a whole UTF-8
/// character), Return or a press elsewhere ends the edit and runs onEndEdit. textComponent shows the
/// text (the caret graphic blinks after it while focused), placeholder shows while the text is empty.
/// characterLimit > 0 caps the length in characters.
class InputField : public Selectable, public Clickable {
    FB_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    /// A thin graphic shown, blinking, after the text while focused (optional).
    Ref<Graphic> caret;
    int characterLimit = 0;
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    InputField() { pressedScale = 1; }
    InputField(const InputField&) = default;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool focused() const { return focused_; }
    void focus();
    void unfocus();

    bool interactable() const override { return Selectable::interactable(); }
    void click() override { focus(); }
    void uiClick(const PointerEventData&) override { focus(); }
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    const std::string* displayText() const override { return &text_; }

protected:
    void reflect(Reflection& r) override;

private:
    std::string text_;
    bool focused_ = false;
};

} // namespace fb::ui
