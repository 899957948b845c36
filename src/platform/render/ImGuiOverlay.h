// Dear ImGui over the game's frame: today the on-screen log window. Made once
// for the window (ImGui keeps one context per process); the app forwards the
// window's events and has the renderer call Draw last in each frame.
#pragma once

#include <memory>
#include <string>

class LogWindow;
class Window;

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

    // Draws the log window, when visible, into the bound frame buffer of
    // width x height pixels. Closing the window in it clears `visible`.
    void Draw(LogWindow& log, int width, int height);

private:
    ImGuiOverlay() = default;
};
