// Pointer, touch and keyboard state of one frame. Mouse and touches feed one
// primary pointer; events fed between frames (by the platform backend, the
// input script or a test) are seen by the next frame. Each world keeps its
// state as one of its systems (Input::Of), which clears what lasts one frame
// once the frame has been drawn.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/WorldSystem.h"

#include <string>
#include <string_view>
#include <vector>

// Keys: letters and digits are their lowercase ASCII codes; the rest are named.
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 0x1000,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// "W", "w", "F1", "Space", "Escape", ... -> Key; Key::None when unknown.
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vector2 position; // screen pixels, origin bottom-left
    Vector2 delta;    // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState : public WorldSystem {
public:
    // The primary pointer: the first finger down, or the mouse.
    bool pointerDown() const { return pointerDown_; } // went down this frame
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; } // went up this frame
    Vector2 pointerPosition() const { return pointerPosition_; }
    Vector2 pointerDelta() const { return pointerPosition_ - framePosition_; }

    // Every finger on the screen this frame, including those that lifted in it.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;
    // Text typed this frame.
    const std::string& text() const { return text_; }

    // Feeding. Pointer id 0 is the mouse; touches use their own ids.
    void PointerPress(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerRelease(int id, Vector2 position);
    void KeyPress(Key k);
    void KeyRelease(Key k);
    void AddText(std::string_view text) { text_ += text; }

    // Clears what lasts one frame.
    void EndFrame();
    void AfterRender(World&) override { EndFrame(); }

private:
    Touch* Find(int id);
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    int primaryId_ = -1;
    Vector2 pointerPosition_, framePosition_;
    std::vector<Touch> touches_;
    std::vector<Key> held_, down_, up_;
    std::string text_;
};

// Game-facing access to the current world's input.
struct Input {
    static InputState& state();
    // The input state of `world`, made on first use.
    static InputState& Of(World& world);
    static bool GetKey(Key k) { return state().GetKey(k); }
    static bool GetKeyDown(Key k) { return state().GetKeyDown(k); }
    static bool GetKeyUp(Key k) { return state().GetKeyUp(k); }
};
