// Dear ImGui over the game's frame: today a log panel, filled with whatever
// lines it is handed (the app hands it the log window's). Made once for the
// window (ImGui keeps one context per process); the app forwards the window's
// events and has the renderer call DrawLog last in each frame.
#pragma once

#include "platform/core/Color.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

class Window;

// One line of the log panel: "[category] key value" in its colour.
struct OverlayLine {
    std::string_view category, key, value;
    Color color;
};

class ImGuiOverlay {
public:
    // Needs the window's GL context current; null with `*error` set on failure
    // (also when another overlay exists).
    static std::unique_ptr<ImGuiOverlay> Create(Window& window, std::string* error);
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // Feeds one SDL event (an `SDL_Event*`); true when the overlay takes it
    // (the pointer is over the log window, or it is typing into it), so the
    // game should then ignore it.
    bool HandleEvent(const void* sdlEvent);

    // What the reader pressed on the log panel in a frame.
    enum class LogPress { None, Clear, Extra };
    // Draws the log panel with `lines`, when `visible`, into the bound frame
    // buffer of width x height pixels, with a Clear button and, when `extra`
    // names one, a second button. Closing the panel clears `visible`.
    LogPress DrawLog(bool& visible, std::span<const OverlayLine> lines, int width, int height,
                     const char* extra = nullptr);

private:
    ImGuiOverlay() = default;
};
