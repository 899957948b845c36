// Feeds SDL's mouse, finger, keyboard and text events into an InputState.
// Callers hand events over as `const void*` (an SDL_Event*), so they need no
// SDL header; Window::SetEventListener delivers them that way.
#pragma once

#include "platform/input/InputState.h"

#include <cstdint>
#include <vector>

// The window's size in window coordinates (what mouse events use) and in
// drawable pixels (what the game uses); they differ on high-DPI screens.
struct SdlInputView {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
};

class SdlInput {
public:
    // `view`: the sizes for events whose window SDL does not know (tests);
    // events of a live window use that window's own sizes.
    explicit SdlInput(SdlInputView view = {}) : view_(view) {}

    // Feeds one event; returns true when it was an input event that was used.
    // Left mouse button: pointer 0; fingers: touches with ids from 1 up;
    // positions in drawable pixels with the origin bottom-left, y up. When the
    // window loses focus or the app goes to the background, everything still
    // pressed is released (its own release would never come).
    bool Handle(const void* sdlEvent, InputState& input);

private:
    struct Finger {
        int64_t device, finger;
        int id;
        Vector2 position;
    };
    Finger* FindFinger(int64_t device, int64_t finger);
    Finger& AddFinger(int64_t device, int64_t finger);
    void ReleaseAll(InputState& input);
    SdlInputView ViewFor(uint32_t windowId) const;

    SdlInputView view_;
    std::vector<Finger> fingers_;
    bool mouseHeld_ = false;
    Vector2 mousePosition_;
    std::vector<Key> keys_;
};
