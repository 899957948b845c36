/*
 * Translates SDL events into pointer, key and text calls on an InputState. Handle is the entry
 * point: it picks out the events it uses, converts their positions to bottom-left drawable pixels
 * with the sizes ViewFor finds, and returns false for whatever it leaves alone. Along the way it
 * records the held mouse button, fingers and keys, and ReleaseAll works from that record when
 * focus is lost or the app goes to the background.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace {

Key KeyFromSdl(SDL_Keycode code) {
    // SDL's codes for letters and digits are lowercase ASCII, as are Key's, so the value carries
    // over unchanged.
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9))
        return static_cast<Key>(code);
    // Both enums number F1 to F12 consecutively, so the offset carries over: SDLK_F3 is 2 past
    // SDLK_F1 and gives Key::F3.
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back key does what Escape does
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::None;
    }
}

// Window coordinates (origin top-left, y down) to drawable pixels (origin
// bottom-left, y up).
Vector2 MouseToPixels(const SdlInputView& v, int x, int y) {
    // The max keeps a zero-sized window from dividing by zero. With a 400x300 window drawn at
    // 800x600 both scales are 2, so the point (100, 100) becomes (200, (300 - 100) * 2) = (200,
    // 400).
    float sx = static_cast<float>(v.drawableWidth) / static_cast<float>(std::max(v.windowWidth, 1));
    float sy =
        static_cast<float>(v.drawableHeight) / static_cast<float>(std::max(v.windowHeight, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(v.windowHeight - y) * sy};
}

// Finger coordinates are normalised to the window, 0..1 from the top-left.
Vector2 FingerToPixels(const SdlInputView& v, float x, float y) {
    return {x * static_cast<float>(v.drawableWidth),
            (1 - y) * static_cast<float>(v.drawableHeight)};
}

} // namespace

SdlInputView SdlInput::ViewFor(uint32_t windowId) const {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    // An id of 0 or of a window SDL no longer knows falls back to the sizes given at construction.
    if (!window) return view_;
    SdlInputView v;
    SDL_GetWindowSize(window, &v.windowWidth, &v.windowHeight);
    SDL_GetWindowSizeInPixels(window, &v.drawableWidth, &v.drawableHeight);
    return v;
}

SdlInput::Finger* SdlInput::FindFinger(int64_t device, int64_t finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return &f;
    return nullptr;
}

SdlInput::Finger& SdlInput::AddFinger(int64_t device, int64_t finger) {
    // The smallest id from 1 up that no finger on the screen uses; 0 is the mouse.
    int id = 1;
    // With ids 1 and 3 in use this stops at 2; a lifted finger's id becomes free again.
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    // The reference points into fingers_, so it holds only until the next add or erase. The
    // position stays empty until the caller sets it.
    return fingers_.emplace_back(Finger{device, finger, id, {}});
}

void SdlInput::ReleaseAll(InputState& input) {
    // Clearing each record after its release makes a second call, such as backgrounding right
    // after focus loss, release nothing twice.
    if (mouseHeld_) input.PointerRelease(0, mousePosition_);
    mouseHeld_ = false;
    for (const Finger& f : fingers_)
        input.PointerRelease(f.id, f.position);
    fingers_.clear();
    for (Key k : keys_)
        input.KeyRelease(k);
    keys_.clear();
}

bool SdlInput::Handle(const void* sdlEvent, InputState& input) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events too; the mouse copies SDL makes of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        mousePosition_ = MouseToPixels(ViewFor(e.button.windowID), e.button.x, e.button.y);
        mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
        if (mouseHeld_)
            input.PointerPress(0, mousePosition_);
        else
            input.PointerRelease(0, mousePosition_);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        mousePosition_ = MouseToPixels(ViewFor(e.motion.windowID), e.motion.x, e.motion.y);
        input.PointerMove(0, mousePosition_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = e.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID) return false;
        Finger* finger = FindFinger(f.touchId, f.fingerId);
        // A finger already released by ReleaseAll may still send motion or up events; they are
        // dropped here, so only a down starts a touch.
        if (!finger && e.type != SDL_FINGERDOWN) return false;
        if (!finger) finger = &AddFinger(f.touchId, f.fingerId);
        finger->position = FingerToPixels(ViewFor(f.windowID), f.x, f.y);
        // Copied out because the erase below destroys or overwrites the entry `finger` points to.
        int id = finger->id;
        if (e.type == SDL_FINGERDOWN) {
            input.PointerPress(id, finger->position);
        } else if (e.type == SDL_FINGERMOTION) {
            input.PointerMove(id, finger->position);
        } else {
            input.PointerRelease(id, finger->position);
            std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key k = KeyFromSdl(e.key.keysym.sym);
        if (k == Key::None || e.key.repeat) return false;
        // Erasing first keeps a key in keys_ at most once, so ReleaseAll releases it once.
        std::erase(keys_, k);
        if (e.type == SDL_KEYDOWN) {
            keys_.push_back(k);
            input.KeyPress(k);
        } else {
            input.KeyRelease(k);
        }
        return true;
    }
    case SDL_TEXTINPUT:
        input.AddText(e.text.text);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
        ReleaseAll(input);
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        ReleaseAll(input);
        return true;
    default:
        return false;
    }
}
