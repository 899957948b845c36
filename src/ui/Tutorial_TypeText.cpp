/*
 * Types a text by splitting it into characters up front and appending one at each tick of a
 * repeating coroutine.
 */
#include "ui/Tutorial_TypeText.h"

#include "kit/CoroutineTemplate.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::UI {

namespace {

// The characters of UTF-8 text, each as its own bytes, so a Cyrillic letter
// types as one letter rather than as two broken halves.
std::vector<std::string> Characters(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // Bytes of the form 10xxxxxx continue the character before them, so D0 96 stays one entry.
        // Since n starts at 1, the outer loop moves on even when the text begins with such a byte.
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

void Tutorial_TypeText::fields(FieldVisitor& v) {
    v("text", text);
    v("time", time);
    v("timeType", timeType);
}

void Tutorial_TypeText::Play() {
    TutorialItem::Play();
    if (!Requires(text, "text")) return;
    // Taken before the text is emptied, because the message is read from the element itself.
    std::vector<std::string> characters = Characters(text->text);
    text->SetText("");
    if (characters.empty()) return;
    const int count = static_cast<int>(characters.size());
    // With FullTime, 3 s over 60 characters gives 0.05 s each; the return above keeps count from
    // being zero.
    const float step = timeType == TimeType::FullTime ? time / static_cast<float>(count) : time;
    CoroutineTemplate::RepeatCoroutine(*this, count, step,
                                       [this, characters = std::move(characters)](int i) {
                                           if (text)
                                               text->text += characters[static_cast<size_t>(i)];
                                       });
}

} // namespace Kestrel::UI
