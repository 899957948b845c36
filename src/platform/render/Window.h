// The game's one window and its GL context: a resizable, high-DPI portrait
// window with OpenGL ES 3.0 (or desktop GL 3.3 core where ES is refused).
// It owns the video system: opening starts it, destroying the window ends it,
// so only one window is open at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct WindowSettings {
    std::string title = "Volley";
    // 0 = fit a 9:16 portrait window to the display (about 85% of its usable
    // height); with only one of them given the other follows from 9:16.
    int width = 0, height = 0;
    bool vsync = true;
    bool hidden = false; // never shown: a GL context for offscreen pictures
};

class Window {
public:
    // Returns null and sets `*error` (when given) if the window or its context
    // cannot be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (larger than the window size on high-DPI screens).
    int width() const;
    int height() const;
    // True when the context is OpenGL ES, false for desktop GL core.
    bool gles() const;
    // The SDL_Window* and SDL_GLContext, for libraries that drive them (the
    // ImGui overlay); only sources that include SDL may use them.
    void* nativeWindow() const;
    void* glContext() const;

    // Clears the whole drawable to the colour (and depth and stencil).
    void Clear(float r, float g, float b, float a);
    void Present();
    // Handles pending window events; returns false once the user closes the
    // window or the system ends the app. Every event also goes to the listener.
    bool PumpEvents();
    // Receives each SDL event (an `SDL_Event*` behind the void pointer), for
    // input backends that must not include the window's headers.
    void SetEventListener(std::function<void(const void* sdlEvent)> listener);
    // True while the window is minimised or the app is in the background: the
    // loop should then neither update nor draw.
    bool minimized() const;

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
