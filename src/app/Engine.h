// Puts the engine together for one run: the systems of the frame in their order.
#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <string>

class ImGuiOverlay;
class JsonView;
class LogWindow;
class Renderer;
class World;

// Adds the systems every run has: input script, store, log window,
// analytics, social client, haptics and audio (without their devices yet),
// physics, animators, tweens and particles. Returns false with `error` set when a run cannot start
// (an unreadable input script, a data folder that another copy of the game holds or that cannot
// keep the saved data).
bool InstallSystems(World& world, const Options& options, const JsonView& project,
                    std::string& error);

// Hands the renderer what other modules draw: the UI's canvases and the
// particles of the world's enabled particle systems.
void InstallRenderPasses(Renderer& renderer, World& world);
// Hands the renderer the camera a run is seen through: the main camera of
// the scenes loaded so far (tagged "MainCamera"), else their first enabled one.
void HandViewCamera(Renderer& renderer, World& world);
// Draws the log window, when it is visible, with the ImGui overlay; with
// `save`, a "Save recording" button on it calls `save`.
void DrawLogWindow(ImGuiOverlay& overlay, LogWindow& log, int width, int height,
                   const std::function<void()>& save = {});
