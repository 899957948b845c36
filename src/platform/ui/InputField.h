// A one-line text field: a click focuses it, typed text goes in, Backspace
// removes the last character, Return submits and ends editing; a press
// elsewhere ends editing too. On touch devices the system keyboard opens
// while it has focus. It draws the blinking caret; the text and the
// placeholder are Text elements set by the designer.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Text.h"

enum class ContentType { Standard, IntegerNumber };
VOLLEY_ENUM(ContentType, {{"Standard", 0}, {"IntegerNumber", 1}});

class InputField : public Graphic, public IPointerClickHandler {
public:
    InputField() { raycastTarget = false; }
    ~InputField() override;

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    std::string text;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0; // 0: no limit
    bool interactable = true;
    float caretBlinkRate = 0.85f; // blinks per second

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;  // Return
    Event<const std::string&> onEndEdit; // focus lost, by Return or a press elsewhere

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void SetText(std::string value);

    void OnPointerClick(PointerEventData& data) override;
    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Type(const std::string& typed);
    void Refresh();
    bool focused_ = false;
    float focusTime_ = 0;
};
