/*
 * Edits a string from keyboard input while the field has focus. Focus starts with a click or a
 * direct call and ends on Return, a press elsewhere, loss of interaction or disabling. System text
 * input starts and stops along with it. Typing and Backspace each build a new string and hand it
 * to SetText, which refreshes the labels before it reports the change.
 */
#include "platform/ui/InputField.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiTextInput.h"

#include <cmath>

namespace {

// Removes the last UTF-8 character.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes have the form 10xxxxxx. Removal stops after the first byte of another
        // form, so a three-byte character goes as a whole.
        if ((c & 0xC0) != 0x80) return;
    }
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

InputField::~InputField() {
    // Destruction stops the system input but does not fire onEndEdit.
    if (focused_) StopSystemTextInput();
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !GroupsAllowInteraction(object())) return;
    focused_ = true;
    focusTime_ = float(world().clock().unscaledTime);
    StartSystemTextInput();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested call returns at once and the end is reported
    // once.
    focused_ = false;
    StopSystemTextInput();
    onEndEdit.Invoke(text);
}

void InputField::SetText(std::string value) {
    // An equal value stops here, so a listener that writes the same text back causes no endless
    // recursion.
    if (value == text) return;
    text = std::move(value);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Type(const std::string& typed) {
    // Characters collect in a copy, so one batch of input fires onValueChanged at most once.
    std::string next = text;
    for (size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length: 0xE2 starts a three-byte character.
        const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::string ch = typed.substr(i, len);
        i += len;
        // The limit counts characters, not bytes; zero or less means no limit.
        if (characterLimit > 0 && CharacterCount(next) >= size_t(characterLimit)) break;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // A minus is accepted only at the front: "12-3" typed into an empty field leaves
            // "123".
            const bool sign = ch == "-" && next.empty();
            if (!digit && !sign) continue;
        } else if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) {
            continue;
        }
        next += ch;
    }
    SetText(std::move(next));
}

void InputField::OnStart() {
    Refresh();
}

void InputField::OnUpdate() {
    if (!focused_) return;
    InputState& in = Input::Of(world());
    // Checked on each update, since the flag or a group above may change during editing.
    if (!interactable || !GroupsAllowInteraction(object())) return DeactivateInputField();
    // A press that did not land on the field ends editing.
    if (in.pointerDown()) {
        UiEventSystem* events = world().GetSystem<UiEventSystem>();
        SceneObject* hit = events ? events->pressedObject() : nullptr;
        // A press on a child, such as the label, counts as a press on the field.
        if (!hit || (hit != &object() && !hit->IsChildOf(object()))) return DeactivateInputField();
    }
    if (!in.text().empty()) Type(in.text());
    // Runs after typing, so it also removes a character that arrived in the same frame.
    if (in.GetKeyDown(Key::Backspace) && !text.empty()) {
        std::string next = text;
        PopCharacter(next);
        SetText(std::move(next));
    }
    if (in.GetKeyDown(Key::Return)) {
        // Submit is reported before the end of editing.
        onSubmit.Invoke(text);
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Text* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::Populate(UiDrawList& list, const UiDrawContext& ctx) const {
    Text* t = textComponent.get();
    if (!focused_ || !t || !t->isActiveAndEnabled()) return;
    const float elapsed = float(world().clock().unscaledTime) - focusTime_;
    // The caret shows for the first half of each cycle: at rate 2, 0.3 seconds give 0.6 and hide
    // it. A rate of zero or less keeps it steady.
    if (caretBlinkRate > 0 && std::fmod(elapsed * caretBlinkRate, 1.0f) >= 0.5f) return;
    RectTransform* rt = t->rectTransform();
    const UiRect area = rt ? rt->screenRect() : ctx.rect;
    UiRect caret = t->CaretRect(area, ctx.scale);
    const float width = std::max(1.0f, 2 * ctx.scale);
    const UiSprite& white = UiSprites::White();
    // All four corners sample the centre of the white sprite, which gives a flat colour.
    const float u = white.U(white.rect.x + white.rect.width / 2);
    const float v = white.V(white.rect.y + white.rect.height / 2);
    const Color c = DrawColor(ctx.alpha);
    list.AddQuad(white.texture, {caret.x, caret.y, u, v, c}, {caret.x + width, caret.y, u, v, c},
                 {caret.x + width, caret.y + caret.height, u, v, c},
                 {caret.x, caret.y + caret.height, u, v, c});
}

void InputField::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("text", text);
    v("contentType", contentType);
    v("characterLimit", characterLimit);
    v("interactable", interactable);
    v("caretBlinkRate", caretBlinkRate);
}
