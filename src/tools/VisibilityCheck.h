// The view check: at every shooting point of every level and on each screen
// shape the game is made for, nothing drawn over the 3D view (the HUD, the
// tutorial panels, the hints) covers a gate, an enemy or a count badge of what
// is in play, and every gate in play is whole inside the safe area.
#pragma once

#include "platform/ui/UiEvents.h"

#include <string>
#include <vector>

class World;

// A phone or tablet screen: its pixels and the insets a notch and a home bar take.
struct ViewScreen {
    const char* name;
    int width, height;
    float safeTop, safeBottom;
};

// The screens every level is checked on.
const std::vector<ViewScreen>& ViewScreens();

// Something on the screen, by name, in screen pixels (origin bottom left).
struct ViewItem {
    std::string name;
    UiRect rect;
};

// What the player aims at from where they stand, projected to the screen.
struct InPlayView {
    std::vector<ViewItem> gates;     // must be whole in the safe area and uncovered
    std::vector<ViewItem> targets;   // enemies, badges, the boss: uncovered
    std::vector<std::string> unseen; // items behind the camera
};

// One line per gate cut by the safe area's edge and per item a cover overlaps.
std::vector<std::string> ViewProblems(const InPlayView& view, const std::vector<ViewItem>& covers,
                                      UiRect safeArea);

// The gates, enemies and badges of the cluster in play (or of the finish, the
// boss and the gates in no cluster once every cluster is cleared), as
// `Camera::main()` sees them now.
InPlayView InPlayOnScreen();
// Every visible graphic of the canvases that is not a full-screen layer.
std::vector<ViewItem> ScreenCovers(World& world);
// The problems of the view as it is now, on the world's UI screen.
std::vector<std::string> CheckViewNow(World& world);

// Plays level `level` (1 = the first after the main scene) headless from its
// start to its last shooting point, clearing each cluster in turn, and checks
// the view at each point on every screen of ViewScreens(). Each line names the
// level, the point and the screen. `assetsDir` "" is the game's own.
std::vector<std::string> CheckLevelView(int level, const std::string& assetsDir = "");

// The same for the scene at `scene` opened on its own (a sandbox); a scene
// without a player is checked where it starts.
std::vector<std::string> CheckSceneView(const std::string& scene,
                                        const std::string& assetsDir = "");
// The sandboxes of `assetsDir` ("" for the game's own): its scenes/*_sandbox.json.
std::vector<std::string> SandboxScenes(const std::string& assetsDir = "");

// The `--check-levels` step for every level of the project in `assetsDir`
// ("" for the game's own) and for its sandboxes: prints each problem; 0 when
// none, 2 otherwise.
int RunViewCheck(const std::string& assetsDir);
