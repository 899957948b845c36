/*
 * Records the input of a run as a text file and reads back that file's header. Events pass through
 * InputRecorder, which notes a line with its frame number and hands the event on to the world's
 * input; NoteChanges instead works the lines out by comparing two input states. Write merges these
 * lines with a script's events and with the changes of time step and screen size, in frame order.
 * ReadRecordingHeader takes in the "#! " lines and leaves the event lines alone, so what Write
 * prints and what the reader accepts must be changed together.
 */
#include "bot/Recording.h"

#include "platform/core/ParseNumber.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/Json.h"
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>

namespace {

// The first line of a recording, after "#! ". The reader compares it whole, so changing the number
// at its end makes it refuse recordings written before.
constexpr const char* kMagic = "volley recording 2";

std::string Number(double v, int digits) {
    char buf[40];
    // Callers pass 9 significant digits for positions and 17 for seconds, enough for a float and a
    // double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

std::string Position(Vector2 p) {
    return Number(p.x, 9) + " " + Number(p.y, 9);
}

std::string PointerLine(const char* phase, int id, Vector2 p) {
    // Pointer 0 uses the short form, "down 120 300"; another pointer names itself, as in "touch 2
    // down 120 300".
    if (id == 0) return std::string(phase) + " " + Position(p);
    return "touch " + std::to_string(id) + " " + phase + " " + Position(p);
}

// The line that feeds `e` again, without its frame number.
std::string ScriptLine(const InputScript::Event& e) {
    using Verb = InputScript::Verb;
    switch (e.verb) {
    case Verb::Down:
        return PointerLine("down", e.pointer, e.position);
    case Verb::Move:
        return PointerLine("move", e.pointer, e.position);
    case Verb::Up:
        return PointerLine("up", e.pointer, e.position);
    case Verb::KeyDown:
        return "key " + KeyName(e.key);
    case Verb::KeyUp:
        return "keyup " + KeyName(e.key);
    case Verb::Text:
        return "text " + e.text;
    }
    return {};
}

template <class T> bool Whole(std::string_view text, T& out) {
    // The number must fill the whole text: "12x", " 12", "+12" and an empty text all fail, as does
    // a value too large for T.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string KeyName(Key key) {
    const int k = static_cast<int>(key);
    // These keys have their character's code as their value, so the name is the character itself.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return std::string(1, char(k));
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12))
        return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
    switch (key) {
    case Key::Backspace:
        return "Backspace";
    case Key::Tab:
        return "Tab";
    case Key::Return:
        return "Return";
    case Key::Escape:
        return "Escape";
    case Key::Space:
        return "Space";
    case Key::Delete:
        return "Delete";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    default:
        // Also the mark of a value without a name: InputSnapshot::Of skips those when it looks for
        // held keys.
        return "None";
    }
}

double RecordingHeader::StepOf(int64_t frame) const {
    // Finds the first step that starts after `frame`; the one before it is in force. With steps at
    // frames 10 and 20, frame 9 gets dt, frames 10 to 19 the first step and frame 20 the second.
    // The search needs the steps sorted by frame, which the reader enforces.
    auto later = std::upper_bound(steps.begin(), steps.end(), frame,
                                  [](int64_t f, const RecordingStep& s) { return f < s.frame; });
    return later == steps.begin() ? dt : std::prev(later)->seconds;
}

RecordingScreen RecordingHeader::ScreenOf(int64_t frame) const {
    RecordingScreen screen{1, screenWidth, screenHeight, safeTop, safeBottom};
    // The last match wins, so the resizes must be in frame order; before the first of them the
    // header's own screen holds.
    for (const RecordingScreen& r : resizes)
        if (r.frame <= frame) screen = r;
    return screen;
}

namespace {

bool Seconds(std::string_view text, double& out) {
    // Zero, negative and infinite steps are refused along with text that is no number.
    return ParseNumber(text, out) && std::isfinite(out) && out > 0;
}

// "WxH" and "T,B" as the command line's --window and --safe-area write them.
bool Pair(std::string_view text, char between, int least, int& a, int& b) {
    // "800x600" split at 'x' gives 800 and 600. `a` may already be set when the second half fails,
    // so the values count only on true.
    const size_t at = text.find(between);
    return at != std::string_view::npos && Whole(text.substr(0, at), a) && a >= least &&
           Whole(text.substr(at + 1), b) && b >= least;
}

} // namespace

std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path, std::string& error) {
    std::string why;
    if (!IsReadableRegularFile(path, why)) {
        error = path + ": cannot read the recording: " + why;
        return std::nullopt;
    }
    // Binary mode leaves line ends as they are on each platform, which is why a trailing '\r' is
    // taken off below.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the recording";
        return std::nullopt;
    }
    RecordingHeader header;
    bool magic = false, events = false;
    // Header keys met so far, to refuse a second one and to find the missing ones at the end. Step
    // and resize lines, which may repeat, are handled before they would get here.
    std::set<std::string, std::less<>> seen;
    std::string line;
    int number = 0;
    // Names the file and the line last read; the nullopt it returns becomes the function's own
    // result.
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    const std::string intMax = std::to_string(std::numeric_limits<int>::max());
    // Reads on to the end of the file, past the header, because step and resize lines stand among
    // the events.
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool marked = line.rfind("#! ", 0) == 0;
        // Nothing may come before the magic line, not even a blank one. A recording with another
        // number at its end gets its own message, as it is a recording but not one this reader
        // takes.
        if (!magic) {
            if (marked && line.rfind("#! volley recording ", 0) == 0 && line.substr(3) != kMagic)
                return fail("an older recording ('" + line.substr(3) +
                            "') lacks what a replay needs to repeat the run: record it again");
            if (!marked || line.substr(3) != kMagic)
                return fail(std::string("not a recording: expected '#! ") + kMagic + "'");
            magic = true;
            continue;
        }
        if (!marked) {
            events = true; // the header ends where the events begin; steps come among them
            continue;
        }
        std::string_view rest = std::string_view(line).substr(3);
        // A key without a space after it has an empty value, which the checks for each key then
        // judge.
        const size_t space = rest.find(' ');
        const std::string_view key = rest.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (key == "step") {
            const size_t gap = value.find(' ');
            RecordingStep step;
            // The first step must lie after frame 1, whose step is dt, and each later one after
            // the step before it. That keeps the list sorted for StepOf.
            const int64_t after = header.steps.empty() ? 1 : header.steps.back().frame;
            if (gap == std::string_view::npos || !Whole(value.substr(0, gap), step.frame) ||
                step.frame <= after || !Seconds(value.substr(gap + 1), step.seconds))
                return fail("expected 'step <frame> <seconds>' with frames rising from 2 and a "
                            "positive number of seconds");
            header.steps.push_back(step);
            continue;
        }
        if (key == "resize") {
            // The value looks like "40 800x600 0,20". Without a first space, gap + 1 wraps to 0
            // and the second search finds nothing either, so testing gap2 covers both.
            const size_t gap = value.find(' '), gap2 = value.find(' ', gap + 1);
            RecordingScreen screen;
            const int64_t after = header.resizes.empty() ? 1 : header.resizes.back().frame;
            if (gap2 == std::string_view::npos || !Whole(value.substr(0, gap), screen.frame) ||
                screen.frame <= after ||
                !Pair(value.substr(gap + 1, gap2 - gap - 1), 'x', 1, screen.width, screen.height) ||
                !Pair(value.substr(gap2 + 1), ',', 0, screen.safeTop, screen.safeBottom))
                return fail("expected 'resize <frame> WxH TOP,BOTTOM' with frames rising from 2 "
                            "and whole pixels");
            header.resizes.push_back(screen);
            continue;
        }
        // From here on the keys describe the run as a whole and must stand before the first event.
        if (events) return fail("a '#! " + std::string(key) + "' line after the events began");
        if (!seen.insert(std::string(key)).second)
            return fail("a second '" + std::string(key) + "' line");
        if (key == "seed") {
            if (!Whole(value, header.seed)) return fail("expected a whole number after 'seed'");
        } else if (key == "dt") {
            if (!Seconds(value, header.dt))
                return fail("expected a positive number of seconds after 'dt'");
        } else if (key == "level") {
            if (!Whole(value, header.level) || header.level < 1)
                return fail("expected a level number from 1 to " + intMax + " after 'level'");
        } else if (key == "frames") {
            if (!Whole(value, header.frames) || header.frames < 0 ||
                header.frames > std::numeric_limits<int>::max())
                return fail("expected a whole number of frames from 0 to " + intMax +
                            " after 'frames'");
        } else if (key == "data") {
            // Leaves the document unset. A document whose text is none would stand in quotes as a
            // JSON string, so the two cannot be confused.
            if (value == "none") continue;
            JsonDocument doc;
            std::string parseError;
            if (!doc.Parse(value, parseError) || !doc.root().isString())
                return fail("expected 'none' or the document as a JSON string");
            header.dataDocument = doc.root().String();
        } else if (key == "qa" || key == "bot") {
            if (value != "0" && value != "1")
                return fail("expected 0 or 1 after '" + std::string(key) + "'");
            (key == "qa" ? header.testerTools : header.bot) = value == "1";
        } else if (key == "skill") {
            // The name must be a single word, as spaces and tabs are refused.
            if (value.empty() || value.find_first_of(" \t") != std::string_view::npos)
                return fail("expected the name of the bot's skill after 'skill'");
            header.skill = std::string(value);
        } else if (key == "level-scenes") {
            if (SplitPathList(value).empty())
                return fail("expected scene paths joined by commas after 'level-scenes'");
            header.levelScenes = std::string(value);
        } else if (key == "screen") {
            if (!Pair(value, 'x', 1, header.screenWidth, header.screenHeight))
                return fail("expected a size WxH of whole numbers of 1 or more after 'screen'");
        } else if (key == "safe-area") {
            if (!Pair(value, ',', 0, header.safeTop, header.safeBottom))
                return fail("expected TOP,BOTTOM in whole pixels after 'safe-area'");
        } else {
            return fail("unknown header line '" + std::string(key) + "'");
        }
    }
    if (!magic) return fail(std::string("not a recording: expected '#! ") + kMagic + "'");
    // The skill and level-scenes lines are not asked for, since Write leaves them out in some
    // runs.
    for (const char* needed :
         {"seed", "dt", "level", "frames", "data", "qa", "bot", "screen", "safe-area"})
        if (!seen.count(needed))
            return fail("the header needs seed, dt, level, frames, data, qa, bot, screen and "
                        "safe-area lines; '" +
                        std::string(needed) + "' is missing");
    return header;
}

void InputRecorder::NoteStep(int64_t frame, double seconds) {
    if (!keep_) return;
    // Keeps a step only when it differs from the last one: 0.02, 0.02 and 0.01 at frames 1, 2 and
    // 3 leave entries for frames 1 and 3.
    if (steps_.empty() || steps_.back().seconds != seconds) steps_.push_back({frame, seconds});
}

void InputRecorder::NoteResize(const RecordingScreen& screen) {
    if (keep_) resizes_.push_back(screen);
}

void InputRecorder::Input(World&) {
    // Marks the frame as running, so that events fed from now on are counted to it by FrameOf.
    inFrame_ = true;
}

// Events fed while a frame runs are seen by it; events fed between frames
// (a window's events) by the next one.
int64_t InputRecorder::FrameOf(World& world) const {
    const int64_t now = world.clock().frameCount;
    // With a frame count of 41, an event fed during the frame is noted for 41 and one fed between
    // frames for 42.
    return inFrame_ ? now : now + 1;
}

void InputRecorder::Add(World& world, std::string line) {
    // Only the noting depends on keep_; the callers feed the event to the game either way.
    if (keep_) lines_.push_back({FrameOf(world), std::move(line)});
}

void InputRecorder::PointerPress(World& world, int id, Vector2 position) {
    // The line and the fed event come from the same arguments, so the recording holds just what
    // the game was given. The other feeding methods work the same way.
    Add(world, PointerLine("down", id, position));
    Input::Of(world).PointerPress(id, position);
}

void InputRecorder::PointerMove(World& world, int id, Vector2 position) {
    Add(world, PointerLine("move", id, position));
    Input::Of(world).PointerMove(id, position);
}

void InputRecorder::PointerRelease(World& world, int id, Vector2 position) {
    Add(world, PointerLine("up", id, position));
    Input::Of(world).PointerRelease(id, position);
}

void InputRecorder::KeyPress(World& world, Key key) {
    Add(world, "key " + KeyName(key));
    Input::Of(world).KeyPress(key);
}

void InputRecorder::KeyRelease(World& world, Key key) {
    Add(world, "keyup " + KeyName(key));
    Input::Of(world).KeyRelease(key);
}

void InputRecorder::AddText(World& world, const std::string& text) {
    Add(world, "text " + text);
    Input::Of(world).AddText(text);
}

InputSnapshot InputSnapshot::Of(const InputState& input) {
    InputSnapshot s;
    s.touches = input.touches();
    // Tries the key values up to F12 and keeps those that are held and have a name, since a key
    // without one could not be written as a script line.
    for (int k = 1; k <= static_cast<int>(Key::F12); ++k)
        if (KeyName(static_cast<Key>(k)) != "None" && input.GetKey(static_cast<Key>(k)))
            s.held.push_back(static_cast<Key>(k));
    // The length is enough to tell later which text was added, as long as text is only appended.
    s.textLength = input.text().size();
    return s;
}

void InputRecorder::NoteChanges(World& world, const InputSnapshot& before,
                                const InputState& input) {
    for (const Touch& t : input.touches()) {
        // Touches are matched by id, not by place in the list.
        auto was = std::find_if(before.touches.begin(), before.touches.end(),
                                [&](const Touch& b) { return b.id == t.id; });
        // An id counts as a new press if it was absent, or if it had ended and has begun again;
        // without the second case a reused id would be taken for a mere move.
        if (was == before.touches.end() ||
            (t.phase == TouchPhase::Began && was->phase == TouchPhase::Ended))
            Add(world, PointerLine("down", t.id, t.position));
        else if (t.phase == TouchPhase::Ended && was->phase != TouchPhase::Ended)
            Add(world, PointerLine("up", t.id, t.position));
        else if (t.position.x != was->position.x || t.position.y != was->position.y)
            Add(world, PointerLine("move", t.id, t.position));
    }
    const InputSnapshot after = InputSnapshot::Of(input);
    // A key held in both states gives no line; only those that joined or left the held ones do.
    for (Key k : after.held)
        if (std::find(before.held.begin(), before.held.end(), k) == before.held.end())
            Add(world, "key " + KeyName(k));
    for (Key k : before.held)
        if (std::find(after.held.begin(), after.held.end(), k) == after.held.end())
            Add(world, "keyup " + KeyName(k));
    if (input.text().size() > before.textLength)
        Add(world, "text " + input.text().substr(before.textLength));
}

bool InputRecorder::Write(const std::string& path, const RecordingHeader& given,
                          const InputScriptPlayer* script, std::string& error) const {
    RecordingHeader header = given;
    // The first step noted is the header's; the others follow among the events.
    std::vector<RecordingStep> steps = steps_;
    // The reader refuses a step line for frame 1, so a step noted there has to become dt. Steps of
    // 0.02 at frame 1 and 0.01 at frame 30 give "#! dt 0.02" and, further down, "#! step 30 0.01".
    if (!steps.empty() && steps.front().frame <= 1) {
        header.dt = steps.front().seconds;
        steps.erase(steps.begin());
    }
    std::vector<Line> all;
    for (const Line& l : lines_)
        if (l.frame <= header.frames) all.push_back(l);
    // The recorder's own events come first in a frame: it runs before the script.
    if (script)
        for (const InputScript::Event& e : script->script().events())
            if (e.frame <= header.frames) all.push_back({e.frame, ScriptLine(e)});
    // The sort must be stable: events of one frame keep the order in which they were fed, so a
    // press stays before its move, and the recorder's lines stay before the script's.
    std::stable_sort(all.begin(), all.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });

    std::ostringstream out;
    out << "#! " << kMagic << "\n";
    out << "#! seed " << header.seed << "\n";
    out << "#! dt " << Number(header.dt, 17) << "\n";
    out << "#! level " << header.level << "\n";
    out << "#! frames " << header.frames << "\n";
    // The document is quoted as JSON, the form the reader parses back.
    out << "#! data " << (header.dataDocument ? JsonQuoted(*header.dataDocument) : "none") << "\n";
    // Flags print as 0 or 1, the two values the reader accepts.
    out << "#! qa " << header.testerTools << "\n";
    out << "#! bot " << header.bot << "\n";
    // Written only when a bot played with a skill other than the expert.
    if (header.bot && header.skill != "expert") out << "#! skill " << header.skill << "\n";
    if (!header.levelScenes.empty()) out << "#! level-scenes " << header.levelScenes << "\n";
    out << "#! screen " << header.screenWidth << "x" << header.screenHeight << "\n";
    out << "#! safe-area " << header.safeTop << "," << header.safeBottom << "\n";
    // A frame's step and screen go before its events.
    std::vector<Line> marks;
    for (const RecordingStep& s : steps)
        if (s.frame <= header.frames)
            marks.push_back(
                {s.frame, "#! step " + std::to_string(s.frame) + " " + Number(s.seconds, 17)});
    for (const RecordingScreen& r : resizes_)
        if (r.frame <= header.frames)
            marks.push_back({r.frame, "#! resize " + std::to_string(r.frame) + " " +
                                          std::to_string(r.width) + "x" + std::to_string(r.height) +
                                          " " + std::to_string(r.safeTop) + "," +
                                          std::to_string(r.safeBottom)});
    // Steps were added first, so in a frame that has both, the step line comes before the resize
    // line.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    size_t next = 0;
    for (const Line& l : all) {
        // Puts out the marks due up to this event's frame. With marks at 10 and 20 and events at
        // 10 and 15, the order is mark 10, event 10, event 15, and mark 20 is left for the loop
        // below.
        for (; next < marks.size() && marks[next].frame <= l.frame; ++next)
            out << marks[next].text << "\n";
        out << l.frame << " " << l.text << "\n";
    }
    // Marks after the last event would otherwise be lost, and with them a change of step or screen
    // late in a run without further input.
    for (; next < marks.size(); ++next)
        out << marks[next].text << "\n";
    std::string why;
    if (!WriteWholeFile(path, out.str(), why)) {
        error = path + ": cannot write the recording: " + why;
        return false;
    }
    return true;
}
