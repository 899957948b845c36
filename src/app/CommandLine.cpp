/*
 * Turns the program's arguments into Options and builds the usage text, both from the one table
 * kSwitches. ParseCommandLine goes through the arguments from left to right, finds each switch in
 * the table, picks its value from behind the equals sign or from the next argument, and hands it
 * to the entry's apply function, which checks and stores it. The checks for switches that exclude
 * or need each other run after the last argument, so the order of switches does not matter to
 * them. Errors travel as strings, with an empty one for success, and the first error ends the
 * parse. The Read helpers write their outputs only once the whole value has proved good.
 */
#include "app/CommandLine.h"

#include "platform/core/ParseNumber.h"
#include "platform/core/Printable.h"
#include "platform/data/AssetPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace {

// Builds the one form of message for a bad value, so that the switch, the expected form and the
// text received are named alike everywhere.
std::string Needs(std::string_view name, std::string_view what, std::string_view got) {
    return std::string(name) + " needs " + std::string(what) + ", got " + Quoted(got);
}

// Empty text is refused, which also rules out a lone "-" once ReadWhole has cut off its sign.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads all of `text` as a decimal whole number of at least `least` (never
// negative): digits only, no sign, no spaces. Returns an error or "".
template <class T>
std::string ReadWhole(std::string_view name, std::string_view text, T least, T& out) {
    // The minus sign is recognised only to choose the better message: "-5" is told the allowed
    // range, "-x" that a whole number is needed. No negative text is accepted, not even "-0".
    const bool negative = !text.empty() && text.front() == '-';
    if (!AllDigits(negative ? text.substr(1) : text)) return Needs(name, "a whole number", text);
    const std::string range = "a whole number of " + std::to_string(least) + " or more";
    if (negative) return Needs(name, range, text);
    T value{};
    // Only digits reach this call, so the likely failure is a number too large for T. For a 32-bit
    // int, 99999999999 is answered with the largest value, 2147483647, instead of being cut down
    // or wrapped.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return Needs(name,
                     "a whole number of at most " + std::to_string(std::numeric_limits<T>::max()),
                     text);
    if (ec != std::errc() || end != text.data() + text.size())
        return Needs(name, "a whole number", text);
    if (value < least) return Needs(name, range, text);
    // The output is touched only here, after every check, so a failed read leaves the option's
    // earlier value in place.
    out = value;
    return {};
}

std::string ReadSeconds(std::string_view name, std::string_view text, double& out) {
    double value = 0;
    // The finite test is needed beside the sign test: infinity is above 0, and NaN compares false
    // with 0, so both would pass the last condition alone.
    if (!ParseNumber(text, value) || !std::isfinite(value) || value <= 0)
        return Needs(name, "a positive number of seconds", text);
    out = value;
    return {};
}

// Reads "WxH" (two whole numbers of 1 or more joined by an x) into a size.
std::string ReadSize(std::string_view name, std::string_view text, int& width, int& height) {
    // The first x splits the text. In "1080x2340x2" the second half is "2340x2", which fails the
    // digit check, so extra parts are refused.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return Needs(name, "a size WxH", text);
    // Both halves go into locals first, so a good width with a bad height changes neither output.
    // The inner error text is dropped in favour of one message that quotes the whole size.
    int w = 0, h = 0;
    if (!ReadWhole(name, text.substr(0, x), 1, w).empty() ||
        !ReadWhole(name, text.substr(x + 1), 1, h).empty())
        return Needs(name, "a size WxH of whole numbers of 1 or more", text);
    width = w;
    height = h;
    return {};
}

// Reads "TOP,BOTTOM" (two whole numbers of pixels, 0 or more) into insets.
std::string ReadInsets(std::string_view name, std::string_view text, float& top, float& bottom) {
    // The missing comma has to be tested before the halves are read. With npos the first half
    // would be the whole text, and npos + 1 wraps to 0, so "40" would pass as 40 for both insets.
    const size_t comma = text.find(',');
    int t = 0, b = 0;
    if (comma == std::string_view::npos || !ReadWhole(name, text.substr(0, comma), 0, t).empty() ||
        !ReadWhole(name, text.substr(comma + 1), 0, b).empty())
        return Needs(name, "TOP,BOTTOM in whole pixels", text);
    top = float(t);
    bottom = float(b);
    return {};
}

// Reads "A-B" (or a single "A") into a range of level numbers of 1 or more, A <= B.
std::string ReadLevels(std::string_view name, std::string_view text, int& first, int& last) {
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    // Without a dash, npos makes this the whole text and the upper end reuses it, so "7" means
    // levels 7 to 7. "-3" has an empty lower end and is refused, as is "9-3".
    const std::string_view lo = text.substr(0, dash);
    const std::string_view hi = dash == std::string_view::npos ? lo : text.substr(dash + 1);
    if (!ReadWhole(name, lo, 1, a).empty() || !ReadWhole(name, hi, 1, b).empty() || a > b)
        return Needs(name, "levels A-B with 1 <= A <= B", text);
    first = a;
    last = b;
    return {};
}

// Reads "a,b,c" into names: none empty, none with a space in it.
std::string ReadNames(std::string_view name, std::string_view text, std::vector<std::string>& out) {
    std::vector<std::string> names;
    // The loop also runs when start equals the size, so a trailing comma yields one more, empty
    // name and is refused: for "a," the second round starts at 2 and finds nothing. Empty text
    // fails the same way. For "a,b" start goes 0, 2, 4 and the loop ends.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view one = text.substr(start, comma - start);
        if (one.empty() || one.find_first_of(" \t\r\n") != std::string_view::npos)
            return Needs(name, "names joined by commas, such as casual,novice", text);
        names.emplace_back(one);
        start = comma + 1;
    }
    // Replaces the former list as a whole, so giving the switch twice keeps the later list and
    // does not join the two. Repeated names within a list are kept.
    out = std::move(names);
    return {};
}

// The difficulty report's switches that cannot go with the others; "" when they can.
std::string DifficultySwitchesConflict(const Options& o) {
    // A negative first level stands for a missing --difficulty, since ReadLevels stores nothing
    // below 1. In the same way runs and jobs are read with a minimum of 1, so a value above 0
    // shows that the switch was given.
    if (o.difficultyFirst < 0) {
        if (o.runs > 0) return "--runs needs --difficulty";
        if (!o.skills.empty()) return "--skills needs --difficulty";
        if (o.jobs > 0) return "--jobs needs --difficulty";
        if (!o.plotFile.empty()) return "--plot needs --difficulty";
        return {};
    }
    // These switches each set up a single run, while the difficulty report starts many plays of
    // its own.
    if (o.autoplay || o.level > 0 || !o.inputFile.empty() || !o.recordFile.empty() ||
        !o.replayFile.empty())
        return "--difficulty starts the bot's plays itself: it takes no --autoplay, --level, "
               "--input, --record or --replay";
    return {};
}

// The bot's and the recordings' switches that cannot go together; "" when they can.
std::string BotSwitchesConflict(const Options& o) {
    // Level numbers start at 1, so a value above 0 tells that --levels or --level was given.
    if (!o.autoplay && o.firstLevel > 0) return "--levels needs --autoplay";
    if (!o.autoplay && o.difficultyFirst < 0 && !o.reportFile.empty())
        return "--report needs --autoplay or --difficulty";
    // Compares with the default name, so an explicit "--skill expert" without --autoplay looks
    // like no --skill and passes.
    if (!o.autoplay && o.skill != "expert") return "--skill needs --autoplay";
    if (o.firstLevel > 0 && o.level > 0) return "--level and --levels cannot go together";
    // A recording brings its own level and input, so anything else that would supply them is
    // refused. --record is not among the switches tested here.
    if (!o.replayFile.empty() && (o.autoplay || !o.inputFile.empty() || o.level > 0))
        return "--replay plays the recorded input from the recorded level: it takes no "
               "--autoplay, --input or --level";
    return {};
}

// One switch: its name, the placeholder of its value (empty for a plain
// flag), its line in the usage text and how it stores its value.
struct Switch {
    // Holds the leading dashes too, as the name is compared with the argument's text up to the
    // equals sign.
    std::string_view name;
    // Decides how ParseCommandLine treats the switch: when empty, a joined value is an error and
    // apply gets an empty value; otherwise a value that is not empty is required.
    std::string_view valueName;
    std::string_view help;
    // A plain function pointer, so the lambdas below cannot capture anything and work only on the
    // Options passed in. Returns "" once the value is stored, or the message to show.
    std::string (*apply)(Options& options, std::string_view name, std::string_view value);
};

// An entry here is enough to have a switch both parsed and listed in the usage text, in this
// order. A rule that ties it to other switches belongs in the conflict functions above, because
// apply sees the options only as far as they have been read.
const Switch kSwitches[] = {
    {"--headless", "", "run without a window",
     [](Options& o, std::string_view, std::string_view) {
         o.headless = true;
         return std::string();
     }},
    {"--frames", "N", "quit after N frames (default: run until quit)",
     [](Options& o, std::string_view n, std::string_view v) {
         // A minimum of 0 is allowed here, unlike the counts below that start at 1.
         return ReadWhole(n, v, 0, o.frames);
     }},
    {"--dt", "S", "seconds of game time per frame (default: 1/60; a window: the time a frame took)",
     [](Options& o, std::string_view n, std::string_view v) {
         // Noted apart from the value, because a --dt equal to the default could not be told from
         // no --dt by looking at dt alone.
         o.dtGiven = true;
         return ReadSeconds(n, v, o.dt);
     }},
    {"--seed", "N", "seed of the random numbers (default: 1)",
     [](Options& o, std::string_view n, std::string_view v) {
         o.seedGiven = true;
         // The type is named because the literal 0 is an int and the seed is not; deduction from
         // both arguments would conflict and not compile.
         return ReadWhole<uint64_t>(n, v, 0, o.seed);
     }},
    {"--data-dir", "DIR", "keep saved data in DIR (default: ~/.local/share/volley)",
     [](Options& o, std::string_view, std::string_view v) {
         o.dataDir = v;
         return std::string();
     }},
    {"--assets", "DIR",
     "read the project, scenes and templates from DIR (default: the built-in folder)",
     [](Options& o, std::string_view, std::string_view v) {
         o.assetsDir = v;
         return std::string();
     }},
    {"--input", "FILE", "feed the input script in FILE to the game",
     [](Options& o, std::string_view, std::string_view v) {
         o.inputFile = v;
         return std::string();
     }},
    {"--screenshot", "FILE", "save the last frame as a PNG to FILE (needs a window)",
     [](Options& o, std::string_view, std::string_view v) {
         o.screenshotFile = v;
         return std::string();
     }},
    {"--level", "N", "start at level N (the first is 1); it becomes the saved level",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadWhole(n, v, 1, o.level);
     }},
    {"--scene", "PATH", "open the scene PATH instead of the main scene",
     [](Options& o, std::string_view, std::string_view v) {
         o.scene = v;
         return std::string();
     }},
    {"--level-scenes", "A,B", "play the scenes A, B, ... as levels 1, 2, ... (tests)",
     [](Options& o, std::string_view n, std::string_view v) {
         // The split serves only as a test that the list names at least one path; the option keeps
         // the text as it was given.
         if (SplitPathList(v).empty()) return Needs(n, "scene paths joined by commas", v);
         o.levelScenes = v;
         return std::string();
     }},
    {"--qa", "", "show the testers' level console (development builds always do)",
     [](Options& o, std::string_view, std::string_view) {
         o.qa = true;
         return std::string();
     }},
    {"--window", "WxH",
     "open the window at W by H pixels, such as 1080x2340 (default: 9:16, fitted to the display)",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadSize(n, v, o.windowWidth, o.windowHeight);
     }},
    {"--safe-area", "T,B", "keep the UI T pixels from the top and B from the bottom (notches)",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadInsets(n, v, o.safeTop, o.safeBottom);
     }},
    {"--check-levels", "", "check every level of the project for playability, then quit",
     [](Options& o, std::string_view, std::string_view) {
         o.checkLevels = true;
         return std::string();
     }},
    {"--level-map", "N FILE", "draw a top-down map of level N into the PNG FILE, then quit",
     [](Options& o, std::string_view n, std::string_view v) {
         // Only the level number is read here. The picture file is a second argument, which a
         // single-value entry cannot receive, so ParseCommandLine fetches it after this returns.
         return ReadWhole(n, v, 1, o.levelMap);
     }},
    {"--generate-levels", "A-B",
     "admit a generated level for each of levels A to B (bot plays) into "
     "assets/levelgen/levels.json, then quit",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadLevels(n, v, o.generateFirst, o.generateLast);
     }},
    {"--first-candidate", "C",
     "with --generate-levels: a level the table lacks is tried from candidate C (default 0)",
     [](Options& o, std::string_view n, std::string_view v) {
         // The cast makes the minimum the same type as the output, so candidates use the full
         // unsigned 64-bit range.
         return ReadWhole(n, v, uint64_t(0), o.firstCandidate);
     }},
    {"--try-candidate", "N:C", "make generated level N from candidate C instead of the table's",
     [](Options& o, std::string_view n, std::string_view v) {
         // "12:3" asks for level 12 from candidate 3. Unlike the Read helpers this writes straight
         // into the options: with "12:x" the level is already stored when the error is returned,
         // and the parse ends there.
         const size_t colon = v.find(':');
         if (colon == std::string_view::npos ||
             !ReadWhole(n, v.substr(0, colon), 1, o.trialLevel).empty() ||
             !ReadWhole(n, v.substr(colon + 1), uint64_t(0), o.trialCandidate).empty())
             return Needs(n, "N:C, a level number and a candidate number", v);
         return std::string();
     }},
    {"--autoplay", "", "let the bot play (headless: as fast as the machine allows)",
     [](Options& o, std::string_view, std::string_view) {
         o.autoplay = true;
         return std::string();
     }},
    {"--levels", "A-B", "with --autoplay: play levels A to B once each, then quit",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadLevels(n, v, o.firstLevel, o.lastLevel);
     }},
    {"--skill", "S",
     "with --autoplay: the bot aims as an expert (default), casual or novice player",
     [](Options& o, std::string_view n, std::string_view v) {
         // Checks only the form, one word without spaces. Whether such a skill exists is not
         // decided here, so "--skill foo" gets through the parse.
         if (v.empty() || v.find_first_of(" \t\r\n") != std::string_view::npos)
             return Needs(n, "a skill name (expert, casual, novice)", v);
         o.skill = v;
         return std::string();
     }},
    {"--report", "FILE",
     "with --autoplay or --difficulty: write the per-level report (JSON) to FILE",
     [](Options& o, std::string_view, std::string_view v) {
         o.reportFile = v;
         return std::string();
     }},
    {"--difficulty", "A-B",
     "play levels A to B many times with the bot, in parallel, and report how hard each is",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadLevels(n, v, o.difficultyFirst, o.difficultyLast);
     }},
    {"--runs", "N", "with --difficulty: plays of each level per skill, seeds 1 to N (default: 20)",
     [](Options& o, std::string_view n, std::string_view v) { return ReadWhole(n, v, 1, o.runs); }},
    {"--skills", "LIST",
     "with --difficulty: the skills that play, joined by commas (default: expert,casual,novice)",
     [](Options& o, std::string_view n, std::string_view v) { return ReadNames(n, v, o.skills); }},
    {"--jobs", "N", "with --difficulty: plays at once (default: one per core)",
     [](Options& o, std::string_view n, std::string_view v) { return ReadWhole(n, v, 1, o.jobs); }},
    {"--plot", "FILE", "with --difficulty: draw win rate and game seconds by level as the PNG FILE",
     [](Options& o, std::string_view, std::string_view v) {
         o.plotFile = v;
         return std::string();
     }},
    {"--record", "FILE", "record the run (seed, frame time, level, saved data, input) to FILE",
     [](Options& o, std::string_view, std::string_view v) {
         o.recordFile = v;
         return std::string();
     }},
    {"--replay", "FILE", "play back a run recorded with --record",
     [](Options& o, std::string_view, std::string_view v) {
         o.replayFile = v;
         return std::string();
     }},
    {"--state-hash", "N",
     "print 'hash <frame> <hex>' of the world's state every N frames and at the end",
     [](Options& o, std::string_view n, std::string_view v) {
         return ReadWhole(n, v, 1, o.stateHashEvery);
     }},
    {"--uncapped", "", "draw frames as fast as the machine allows: no vsync, no 60 fps cap",
     [](Options& o, std::string_view, std::string_view) {
         o.uncapped = true;
         return std::string();
     }},
    {"--help", "", "print this text and quit",
     [](Options& o, std::string_view, std::string_view) {
         // Parsing goes on after this flag, so a bad switch elsewhere on the line still gives an
         // error even when help was asked for.
         o.help = true;
         return std::string();
     }},
};

// Names must match in full; shortened forms are unknown switches. The pointer leads into the
// static table, so it stays valid and is not to be freed.
const Switch* FindSwitch(std::string_view name) {
    for (const Switch& s : kSwitches)
        if (s.name == name) return &s;
    return nullptr;
}

// A lone "-" does not count, so it is reported as an unexpected argument and not as an unknown
// switch.
bool LooksLikeSwitch(std::string_view arg) {
    return arg.size() > 1 && arg.front() == '-';
}

// A value that follows its switch may start with one dash (`--seed -1` is then
// reported as negative) but not two.
bool CanBeValue(const char* arg) {
    // The null test comes first because a string_view must not be built from a null pointer. For
    // text shorter than two characters substr simply returns what there is.
    return arg && std::string_view(arg).substr(0, 2) != "--";
}

} // namespace

// Starts from the default Options and skips argv[0]. On failure the result still holds whatever
// was stored before the error, so look at the error before using the options. When a value switch
// is repeated, the later value replaces the earlier one.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    // Records the message in the shared result and returns a copy of it, so that each failing
    // branch is a single return statement.
    auto fail = [&](const std::string& message) {
        result.error = "volley: " + message;
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (!LooksLikeSwitch(arg)) return fail("unexpected argument " + Quoted(arg));

        // Only the first equals sign splits, so `--input=a=b` passes the value "a=b". Without one,
        // npos makes the name the whole argument.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const Switch* sw = FindSwitch(name);
        if (!sw) return fail("unknown switch " + EscapeControl(name));

        std::string_view value;
        if (sw->valueName.empty()) {
            if (equals != std::string_view::npos)
                return fail(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            // A joined value is taken as it is, without the CanBeValue test; this is the way to
            // pass text that begins with two dashes.
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && CanBeValue(argv[i + 1])) {
            // The increment consumes the value, so the next round of the loop does not read it as
            // a switch.
            value = argv[++i];
        }
        // A value switch followed by another switch (`--input --headless`) is
        // taken as a missing value; `--input=--odd-name` still passes one.
        if (!sw->valueName.empty() && value.empty())
            return fail(std::string(name) + " needs a value");

        // The name goes along so that helpers shared by several switches can say which one was
        // wrong.
        std::string error = sw->apply(result.options, name, value);
        if (!error.empty()) return fail(error);
        // The map's picture file follows its level number.
        if (name == "--level-map") {
            // The file has to be an argument of its own however the number was given: `--level-map
            // 3 map.png` and `--level-map=3 map.png` both work. At this point i stands on the last
            // argument used, so i + 1 is the file.
            if (i + 1 >= argc || !CanBeValue(argv[i + 1]))
                return fail("--level-map needs a PNG file after the level number");
            result.options.levelMapFile = argv[++i];
        }
    }
    // Has to wait until the loop is done: in `--levels 1-5 --autoplay` the first switch would be
    // refused if it were checked as soon as it was read. When both functions would object, the
    // message from this one is shown.
    if (std::string error = BotSwitchesConflict(result.options); !error.empty()) return fail(error);
    if (std::string error = DifficultySwitchesConflict(result.options); !error.empty())
        return fail(error);
    return result;
}

std::string UsageText() {
    std::string text = "Usage: volley [switches]\n\n"
                       "Starts the game in a window, or runs it without one for tests.\n\n";
    for (const Switch& s : kSwitches) {
        std::string left = "  " + std::string(s.name);
        if (!s.valueName.empty()) left += " " + std::string(s.valueName);
        // Pads the left part so that the help texts line up at column 22, with at least two spaces
        // between. "  --frames N" has 12 characters and is filled to 22; "  --first-candidate C"
        // has 21, becomes 23, and its help starts one column later.
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        text += left + std::string(s.help) + "\n";
    }
    text += "\nA value may also be joined to its switch: --frames=600.\n";
    return text;
}
