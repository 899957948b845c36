/*
 * Turns the text of an input script into a list of events and replays them into an InputState.
 * Parse cuts the text into lines and hands each to ParseLine, which takes words off the front of a
 * view; the first bad line ends the parse and no script comes back. ParseLine refuses a frame
 * lower than the one before it, so the list is sorted, and Feed can walk it with one cursor that
 * moves forward. InputScriptPlayer calls Feed from its Input step with the world's frame count.
 */
#include "platform/input/InputScript.h"

#include "platform/core/ParseNumber.h"
#include "platform/core/Printable.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"

#include <charconv>
#include <cmath>

namespace {

// A carriage return counts as space, so files with Windows line endings parse like the others.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits off the next whitespace-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    size_t b = 0;
    while (b < rest.size() && IsSpace(rest[b]))
        ++b;
    size_t e = b;
    while (e < rest.size() && !IsSpace(rest[e]))
        ++e;
    std::string_view word = rest.substr(b, e - b);
    // The separator after the word stays in `rest`; the text verb relies on this to drop exactly
    // one character.
    rest.remove_prefix(e);
    return word;
}

// The whole word must be a number: for "12a" the integer conversion stops at the 'a' and the end
// check fails. An integer too big for T fails through `ec`, and a floating-point value must be
// finite.
template <class T> bool ToNumber(std::string_view word, T& out) {
    if (word.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        return ParseNumber(word, out) && std::isfinite(out);
    } else {
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && end == word.data() + word.size();
    }
}

std::string Shown(std::string_view word) {
    return word.empty() ? std::string("nothing") : "'" + EscapeControl(word) + "'";
}

// Parses one line into `event`; returns "" or what went wrong.
std::string ParseLine(std::string_view line, int64_t lastFrame, InputScript::Event& event) {
    using Verb = InputScript::Verb;
    std::string_view rest = line;
    std::string_view frameWord = NextWord(rest);
    if (!ToNumber(frameWord, event.frame))
        return "expected a frame number, got " + Shown(frameWord);
    if (event.frame < 1) return "frame numbers start at 1, got " + std::string(frameWord);
    // An equal frame passes, so several lines can share one; their events keep the order of the
    // lines.
    if (event.frame < lastFrame)
        return "frame " + std::to_string(event.frame) + " comes after frame " +
               std::to_string(lastFrame) + " (frames never go backwards)";

    std::string_view verb = NextWord(rest);
    // Handled before comments are cut off, so that typed text may contain '#'.
    if (verb == "text") {
        // Drops the single separator after the verb; further spaces are typed, so two spaces
        // before "hi" give " hi".
        if (!rest.empty()) rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == '\r')
            rest.remove_suffix(1);
        if (rest.empty()) return "expected the characters to type after 'text'";
        event.verb = Verb::Text;
        event.text = std::string(rest);
        return "";
    }
    // Without a '#', find returns npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find('#'));

    // Takes two words from the shared `rest`, x first. A missing word comes back empty, which
    // ToNumber refuses, so a short line gives the same error as a malformed number.
    auto position = [&](std::string_view after) -> std::string {
        std::string_view x = NextWord(rest), y = NextWord(rest);
        if (!ToNumber(x, event.position.x) || !ToNumber(y, event.position.y))
            return "expected <x> <y> after '" + std::string(after) + "'";
        return "";
    };
    auto phase = [&](std::string_view word) -> std::optional<Verb> {
        if (word == "down") return Verb::Down;
        if (word == "move") return Verb::Move;
        if (word == "up") return Verb::Up;
        return std::nullopt;
    };

    std::string error;
    // `event.pointer` keeps its default 0 here, which is the mouse.
    if (auto v = phase(verb)) {
        event.verb = *v;
        error = position(verb);
    } else if (verb == "touch") {
        std::string_view id = NextWord(rest);
        // Id 0 is refused because it would be taken for the mouse.
        if (!ToNumber(id, event.pointer) || event.pointer < 1)
            return "expected a touch id of 1 or more after 'touch', got " + Shown(id);
        std::string_view p = NextWord(rest);
        auto v = phase(p);
        if (!v) return "expected down, move or up after the touch id, got " + Shown(p);
        event.verb = *v;
        error = position(p);
    } else if (verb == "key" || verb == "keyup") {
        std::string_view name = NextWord(rest);
        if (name.empty()) return "expected a key name after '" + std::string(verb) + "'";
        event.key = KeyFromName(name);
        if (event.key == Key::None) return "unknown key " + Shown(name);
        event.verb = verb == "key" ? Verb::KeyDown : Verb::KeyUp;
    } else {
        return "unknown verb " + Shown(verb) +
               " (expected down, move, up, touch, key, keyup or text)";
    }
    // Checked only when nothing failed before, so the first problem is the one reported. "60 key
    // Escape now" ends here with 'now' as the unexpected word.
    if (error.empty()) {
        std::string_view extra = NextWord(rest);
        if (!extra.empty()) error = "unexpected " + Shown(extra) + " at the end of the line";
    }
    return error;
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source,
                                              std::string* error) {
    InputScript script;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then `end` is npos and npos + 1 would wrap to 0,
        // removing nothing and looping forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so errors show the line's number in
        // the file.
        ++lineNumber;
        // Looks at the first word through a copy, as ParseLine needs the line from its start.
        std::string_view probe = line;
        std::string_view first = NextWord(probe);
        if (first.empty() || first[0] == '#') continue;
        Event event;
        std::string problem = ParseLine(line, lastFrame, event);
        if (!problem.empty()) {
            if (error)
                *error = EscapeControl(source) + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        lastFrame = event.frame;
        script.events_.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::string text, why;
    if (!ReadTextFile(path, text, why)) {
        if (error) *error = EscapeControl(path) + ": cannot read the input script: " + why;
        return std::nullopt;
    }
    return Parse(text, path, error);
}

// Skipped frames are caught up: after a call for frame 9, a call for 12 feeds the events of 10, 11
// and 12 together. Repeating a frame feeds nothing new, since `next_` has already passed its
// events.
void InputScript::Feed(int64_t frame, InputState& input) {
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const Event& e = events_[next_];
        switch (e.verb) {
        case Verb::Down:
            input.PointerPress(e.pointer, e.position);
            break;
        case Verb::Move:
            input.PointerMove(e.pointer, e.position);
            break;
        case Verb::Up:
            input.PointerRelease(e.pointer, e.position);
            break;
        case Verb::KeyDown:
            input.KeyPress(e.key);
            break;
        case Verb::KeyUp:
            input.KeyRelease(e.key);
            break;
        case Verb::Text:
            input.AddText(e.text);
            break;
        }
    }
}

void InputScriptPlayer::Input(World& world) {
    // Before `::` only types and namespaces are looked up, so `Input` is the struct here, not this
    // method.
    script_.Feed(world.clock().frameCount, Input::Of(world));
}
