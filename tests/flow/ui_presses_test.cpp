// The HUD's controls own their presses: tapping them, or a gesture of several
// fingers, never aims or shoots the bow. Played through the game binary with
// input scripts on level 1 (10 arrows, a headless 720 x 1280 screen), by mouse
// and by finger; the arrows left are read from the saved document.
#include "FlowWorld.h"
#include "support/GameProcess.h"

#include <regex>

namespace {

// Screen points (origin bottom-left) of the controls at 720 x 1280.
const Vector2 kGear{72, 1208}, kSound{72, 984}, kVibration{72, 870}, kMusic{72, 756},
    kSettingsPlate{300, 984}, kRestart{648, 1208}, kQa{644, 1092}, kPlayArea{360, 400},
    kRoad{185, 1208}, kRoadClose{648, 1205}, kCoins{248, 1106};
// On the road of a player who has reached level 3: level 1 at the bottom
// middle, 2 up to its right, the locked 4 above 3.
const Vector2 kRoadLevel1{360, 145}, kRoadLevel2{493, 355}, kRoadLevel4{433, 775};

enum class By { Mouse, Finger };

std::string Event(int frame, By by, const char* verb, Vector2 p) {
    std::string line = std::to_string(frame) + (by == By::Finger ? " touch 1 " : " ");
    return line + verb + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + "\n";
}

// Down at `frame`, up four frames later, in place.
std::string Tap(int frame, Vector2 p, By by) {
    return Event(frame, by, "down", p) + Event(frame + 4, by, "up", p);
}

// Down on `from`, dragged to `to` over ten frames, released there twenty frames later.
std::string Drag(int frame, Vector2 from, Vector2 to, By by) {
    return Event(frame, by, "down", from) + Event(frame + 1, by, "move", (from + to) / 2) +
           Event(frame + 10, by, "move", to) + Event(frame + 30, by, "up", to);
}

// A shot: a pull down in the play area and a release.
std::string Shot(int frame, By by) {
    return Drag(frame, kPlayArea, kPlayArea - Vector2(0, 120), by);
}

// Three fingers land together at `p` (spread 60 px apart) and lift four frames later.
std::string ThreeFingerTap(int frame, Vector2 p) {
    std::string s;
    for (int id = 1; id <= 3; ++id)
        s += std::to_string(frame) + " touch " + std::to_string(id) + " down " +
             std::to_string(int(p.x) + 60 * (id - 1)) + " " + std::to_string(int(p.y)) + "\n";
    for (int id = 1; id <= 3; ++id)
        s += std::to_string(frame + 4) + " touch " + std::to_string(id) + " up " +
             std::to_string(int(p.x) + 60 * (id - 1)) + " " + std::to_string(int(p.y)) + "\n";
    return s;
}

// The whole number under "name": {"value": N} in the saved document, or -1.
int Saved(const std::string& doc, const std::string& name) {
    std::smatch m;
    const std::regex re("\"" + name + "\":\\{\"value\":(-?[0-9]+)\\}");
    return std::regex_search(doc, m, re) ? std::stoi(m[1]) : -1;
}
bool SavedFlag(const std::string& doc, const std::string& name) {
    return doc.find("\"" + name + "\":{\"value\":true}") != std::string::npos;
}

class UiPressesTest : public FlowTest {
protected:
    struct Outcome {
        int arrows = -1;
        bool sound = false, vibration = false, music = false;
        int levelStarts = 0;
        int level = -1; // the saved level
    };
    // Plays `level` for 420 frames with `script`; what the save and analytics hold after.
    Outcome Play(const std::string& script, bool qa = false, int level = 1) {
        const std::string input = dir + "/input.txt",
                          data = dir + "/data-" + std::to_string(runs_++);
        std::ofstream(input) << script;
        std::vector<std::string> args{"--headless", "--level",    std::to_string(level),
                                      "--frames",   "420",        "--input",
                                      input,        "--data-dir", data};
        if (qa) args.push_back("--qa");
        Outcome out;
        EXPECT_EQ(RunGame(args), 0) << script;
        std::string error;
        std::unique_ptr<KeyValueStore> saved = KeyValueStore::Open(data, &error);
        if (!saved) {
            ADD_FAILURE() << error;
            return out;
        }
        const std::string doc = saved->GetString("Data");
        out.arrows = Saved(doc, "Arrows");
        out.sound = SavedFlag(doc, "SoundEnabled");
        out.vibration = SavedFlag(doc, "VibrationEnabled");
        out.music = SavedFlag(doc, "MusicEnabled");
        out.level = Saved(doc, "Level");
        for (const AnalyticsRow& row : ReadAnalyticsRows(saved->path()))
            out.levelStarts += row.status == "start";
        return out;
    }
    int runs_ = 0;
};

// Each case ends with one real shot at frame 300, long after any recharge a
// stray shot would start: 9 arrows left means the controls shot nothing. The
// open settings panel holds the game, so the cases that switch a setting fold
// the panel in again before that shot.
TEST_F(UiPressesTest, TappingTheHudControlsNeverShoots) {
    struct Case {
        const char* name;
        std::string (*script)(By);
        bool qa;
        int arrows;
        bool sound, vibration, music;
        int levelStarts;
    };
    const Case cases[] = {
        {"shots alone: two shots leave 8", [](By by) { return Shot(40, by) + Shot(300, by); },
         false, 8, true, true, true, 1},
        {"the gear opens and closes the settings",
         [](By by) { return Tap(40, kGear, by) + Tap(140, kGear, by) + Shot(300, by); }, false, 9,
         true, true, true, 1},
        {"the sound switch",
         [](By by) {
             return Tap(40, kGear, by) + Tap(140, kSound, by) + Tap(200, kGear, by) + Shot(300, by);
         },
         false, 9, false, true, true, 1},
        {"the vibration switch",
         [](By by) {
             return Tap(40, kGear, by) + Tap(140, kVibration, by) + Tap(200, kGear, by) +
                    Shot(300, by);
         },
         false, 9, true, false, true, 1},
        {"the music switch",
         [](By by) {
             return Tap(40, kGear, by) + Tap(140, kMusic, by) + Tap(200, kGear, by) + Shot(300, by);
         },
         false, 9, true, true, false, 1},
        {"the open settings plate between its buttons",
         [](By by) {
             return Tap(40, kGear, by) + Tap(100, kSettingsPlate, by) + Tap(160, kGear, by) +
                    Shot(300, by);
         },
         false, 9, true, true, true, 1},
        {"the QA button opens the console, whose backdrop takes a tap in the play area",
         [](By by) {
             return Tap(40, kQa, by) + Tap(120, kPlayArea, by) + Tap(200, kQa, by) + Shot(300, by);
         },
         true, 9, true, true, true, 1},
        {"the restart button starts the level again",
         [](By by) { return Tap(40, kRestart, by) + Shot(300, by); }, false, 9, true, true, true,
         2},
        {"a press on restart dragged into the play area and released there",
         [](By by) { return Drag(40, kRestart, kPlayArea, by) + Shot(300, by); }, false, 9, true,
         true, true, 1},
        {"the road opens and closes again",
         [](By by) { return Tap(40, kRoad, by) + Tap(140, kRoadClose, by) + Shot(300, by); }, false,
         9, true, true, true, 1},
        {"the coin counter opens the shop, which closes again",
         [](By by) { return Tap(40, kCoins, by) + Tap(140, kRoadClose, by) + Shot(300, by); },
         false, 9, true, true, true, 1},
        {"a press on the gear dragged into the play area and released there",
         [](By by) { return Drag(40, kGear, kPlayArea, by) + Shot(300, by); }, false, 9, true, true,
         true, 1},
    };
    for (const Case& c : cases)
        for (By by : {By::Mouse, By::Finger}) {
            SCOPED_TRACE(std::string(c.name) + (by == By::Mouse ? ", by mouse" : ", by finger"));
            const Outcome out = Play(c.script(by), c.qa);
            EXPECT_EQ(out.arrows, c.arrows);
            EXPECT_EQ(out.sound, c.sound);
            EXPECT_EQ(out.vibration, c.vibration);
            EXPECT_EQ(out.music, c.music);
            EXPECT_EQ(out.levelStarts, c.levelStarts);
        }
}

TEST_F(UiPressesTest, GesturesOfSeveralFingersNeverShoot) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"three fingers tap in the play area (the log window's gesture)",
         ThreeFingerTap(40, kPlayArea)},
        {"three fingers tap on the gear", ThreeFingerTap(40, kGear)},
        {"a second finger lands while the first aims",
         Event(40, By::Finger, "down", kPlayArea) +
             Event(42, By::Finger, "move", kPlayArea - Vector2(0, 120)) +
             "60 touch 2 down 600 300\n" +
             Event(80, By::Finger, "up", kPlayArea - Vector2(0, 120)) + "82 touch 2 up 600 300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Play(c.script + Shot(300, By::Finger));
        EXPECT_EQ(out.arrows, 9);
    }
}

// Level 3 reached: the road opened from the HUD shows levels 1 and 2 done and 3 to play.
TEST_F(UiPressesTest, OnTheRoadOnlyATapOpensALevelAndOnlyOneReached) {
    struct Case {
        const char* name;
        std::string (*script)(By);
        int levelStarts, level;
    } cases[] = {
        {"a tap on level 2 plays it",
         [](By by) { return Tap(40, kRoad, by) + Tap(100, kRoadLevel2, by); }, 2, 2},
        {"a press on level 1 dragged sideways and back opens nothing",
         [](By by) {
             return Tap(40, kRoad, by) + Event(100, by, "down", kRoadLevel1) +
                    Event(102, by, "move", kRoadLevel1 + Vector2(240, 0)) +
                    Event(110, by, "move", kRoadLevel1) + Event(114, by, "up", kRoadLevel1);
         },
         1, 3},
        {"a tap on the locked level 4 opens nothing",
         [](By by) { return Tap(40, kRoad, by) + Tap(100, kRoadLevel4, by); }, 1, 3},
        {"a tap on level 1 after the road was closed reaches the bow, not the road",
         [](By by) {
             return Tap(40, kRoad, by) + Tap(100, kRoadClose, by) + Tap(160, kRoadLevel1, by);
         },
         1, 3},
    };
    for (const Case& c : cases)
        for (By by : {By::Mouse, By::Finger}) {
            SCOPED_TRACE(std::string(c.name) + (by == By::Mouse ? ", by mouse" : ", by finger"));
            const Outcome out = Play(c.script(by), false, 3);
            EXPECT_EQ(out.levelStarts, c.levelStarts);
            EXPECT_EQ(out.level, c.level);
        }
}

} // namespace
