/*
 * Gathers pointer, key and text events into the state the game reads during a frame. Presses,
 * moves and releases update the touch list and, for the primary pointer, the pointer fields as
 * well. `primaryId_` is -1 while there is no primary; a press claims it and the release of that id
 * frees it. EndFrame drops the one-frame changes and keeps what is still held.
 */
#include "platform/input/InputState.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

Key KeyFromName(std::string_view name) {
    // The cast to unsigned char matters: the cctype functions are undefined for negative values.
    // "W" becomes 'w', the key's own code.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(std::tolower(static_cast<unsigned char>(name[0])));
    std::string n(name);
    for (auto& c : n)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, Key> named[] = {
        {"backspace", Key::Backspace}, {"tab", Key::Tab},
        {"return", Key::Return},       {"enter", Key::Return},
        {"escape", Key::Escape},       {"space", Key::Space},
        {"delete", Key::Delete},       {"left", Key::Left},
        {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down},
    };
    for (auto& [s, k] : named)
        if (n == s) return k;
    // F1..F12: digits only, read with a checked conversion (F4294967301 is no key).
    if (n.size() >= 2 && n[0] == 'f') {
        int f = 0;
        const char* end = n.data() + n.size();
        auto [p, ec] = std::from_chars(n.data() + 1, end, f);
        if (ec == std::errc() && p == end && std::isdigit(static_cast<unsigned char>(n[1])) &&
            f >= 1 && f <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
    }
    return Key::None;
}

Touch* InputState::Find(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void InputState::PointerPress(int id, Vector2 position) {
    Touch* t = Find(id);
    if (!t) {
        touches_.push_back({id, position, {}, TouchPhase::Began});
        t = &touches_.back();
    }
    t->position = position;
    t->phase = TouchPhase::Began;
    // A second finger does not disturb the primary. When the primary lifts, fingers still down do
    // not take over; the next press does.
    if (primaryId_ < 0) {
        primaryId_ = id;
        pointerDown_ = true;
        pointerHeld_ = true;
        // Setting both positions makes pointerDelta zero at the press, so a jump to the new spot
        // is not seen as a drag.
        pointerPosition_ = framePosition_ = position;
    }
}

void InputState::PointerMove(int id, Vector2 position) {
    if (Touch* t = Find(id)) {
        // Adds up the moves of a frame, and must run before `position` is overwritten: (10, 10) to
        // (13, 10) to (15, 12) gives (5, 2).
        t->delta = t->delta + (position - t->position);
        t->position = position;
        // A touch that lands and moves within one frame still reads as Began.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    // With no primary, the mouse still moves the pointer, so hovering works.
    if (id == primaryId_ || (primaryId_ < 0 && id == 0)) pointerPosition_ = position;
}

void InputState::PointerRelease(int id, Vector2 position) {
    if (Touch* t = Find(id)) {
        t->position = position;
        t->phase = TouchPhase::Ended;
    }
    if (id == primaryId_) {
        pointerPosition_ = position;
        pointerHeld_ = false;
        pointerUp_ = true;
        primaryId_ = -1;
    }
}

bool InputState::GetKey(Key k) const {
    return std::find(held_.begin(), held_.end(), k) != held_.end();
}
bool InputState::GetKeyDown(Key k) const {
    return std::find(down_.begin(), down_.end(), k) != down_.end();
}
bool InputState::GetKeyUp(Key k) const {
    return std::find(up_.begin(), up_.end(), k) != up_.end();
}

void InputState::KeyPress(Key k) {
    // Repeated presses of a held key are ignored, so `down_` marks just the first.
    if (GetKey(k)) return;
    held_.push_back(k);
    down_.push_back(k);
}

void InputState::KeyRelease(Key k) {
    if (!GetKey(k)) return;
    std::erase(held_, k);
    // A key tapped within one frame is in both `down_` and `up_` though no longer held.
    up_.push_back(k);
}

void InputState::EndFrame() {
    pointerDown_ = pointerUp_ = false;
    framePosition_ = pointerPosition_;
    // Ended touches must go before the loop, which would turn them into Stationary ones that stay.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.delta = {};
        t.phase = TouchPhase::Stationary;
    }
    down_.clear();
    up_.clear();
    text_.clear();
}

InputState& Input::state() {
    return Of(World::Current());
}

InputState& Input::Of(World& world) {
    if (InputState* s = world.GetSystem<InputState>()) return *s;
    return world.AddSystem(std::make_unique<InputState>());
}
