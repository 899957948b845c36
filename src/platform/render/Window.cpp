/*
 * Opens the single SDL window with a GL context, trying each context kind in turn, and reports its
 * size, events and minimized state. Open starts SDL, picks a size, creates window and context,
 * then looks up the three GL functions that Clear uses; each failure undoes what was started and
 * returns null with a message. A frame normally runs PumpEvents, Clear, drawing and Present. The
 * destructor shuts SDL down, after which another window can be opened.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

// GL entry points are looked up through SDL at run time, so nothing links a
// GL library; these few declarations stand in for the GL headers.
#if defined(_WIN32)
#define VOLLEY_GLAPI __stdcall
#else
#define VOLLEY_GLAPI
#endif

namespace {

using ClearColorFn = void(VOLLEY_GLAPI*)(float r, float g, float b, float a);
using ClearFn = void(VOLLEY_GLAPI*)(unsigned int mask);
using ViewportFn = void(VOLLEY_GLAPI*)(int x, int y, int width, int height);

constexpr unsigned int kDepthBufferBit = 0x0100;
constexpr unsigned int kStencilBufferBit = 0x0400;
constexpr unsigned int kColorBufferBit = 0x4000;

// The contexts tried, best first.
struct ContextKind {
    int profile, major, minor;
    const char* name;
};
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

// SDL_Quit in the destructor ends the whole video system, so a second window
// is refused rather than broken later. Windows live on the main thread.
bool gWindowOpen = false;

// Fills in a zero width or height: 9:16, and when both are zero about 85% of
// the usable display height (and never wider than 85% of its width).
void FitPortrait(int& width, int& height) {
    if (width > 0 && height > 0) return;
    if (width > 0) {
        // A width of 540 gives a height of 960.
        height = static_cast<int>(std::lround(width * 16.0 / 9.0));
        return;
    }
    if (height > 0) {
        width = std::max(1, static_cast<int>(std::lround(height * 9.0 / 16.0)));
        return;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // Without usable bounds the full desktop mode is the next choice, and if that fails too the
    // fixed size below applies.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
    }
    if (usable.h <= 0) {
        width = 540;
        height = 960;
        return;
    }
    // A usable area of 1920x1080 gives a height of 918 and a width of 516.
    double h = usable.h * 0.85;
    // This limit matters on areas narrower than 9:16: 600x1280 would give a height of 1088, but
    // the width allows only about 907, which makes the window 510 wide.
    if (usable.w > 0) h = std::min(h, usable.w * 0.85 * 16.0 / 9.0);
    height = std::max(160, static_cast<int>(std::lround(h)));
    width = static_cast<int>(std::lround(height * 9.0 / 16.0));
}

// Call this only once a context is current, as the addresses found can depend on it. The result is
// null when the name is not found.
template <class Fn> Fn LoadGl(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

} // namespace

// Owns the window and its context. Open can drop a half-built State at any point, since the
// destructor skips whatever was not created.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool minimized = false;
    bool background = false;
    bool closed = false;
    std::function<void(const void*)> listener;
    ClearColorFn clearColor = nullptr;
    ClearFn clear = nullptr;
    ViewportFn viewport = nullptr;

    ~State() {
        // The context goes first because it was made for this window.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    // Makes the window and a context of `kind`; on failure leaves neither and
    // returns SDL's reason.
    std::string Create(const ContextKind& kind, const WindowSettings& settings, int width,
                       int height) {
        // Clears what an earlier attempt set. The attributes have to be in place before the window
        // is created, because SDL picks the window's pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // The GL library is chosen per profile when the first GL window is
        // made, so each attempt gets a window of its own.
        window = SDL_CreateWindow(
            settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                (settings.hidden ? SDL_WINDOW_HIDDEN : 0));
        if (!window) return std::string("cannot create the window: ") + SDL_GetError();
        // SDL also makes the new context current, which the swap interval and the function lookups
        // in Open rely on.
        context = SDL_GL_CreateContext(window);
        if (context) {
            gles = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
            return {};
        }
        // The reason is copied before the window is destroyed, since further SDL calls may replace
        // the error text.
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return reason;
    }
};

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::unique_ptr<Window>();
    };
    if (settings.width < 0 || settings.height < 0)
        return fail("window size " + std::to_string(settings.width) + "x" +
                    std::to_string(settings.height) + " is negative");
    // Checked before SDL is touched, because the SDL_Quit on the failure paths below would take
    // down the window that is already open.
    if (gWindowOpen) return fail("a window is already open");

    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Copied first, as SDL_Quit can clear the error text.
        std::string reason = SDL_GetError();
        SDL_Quit();
        return fail("cannot start SDL video: " + reason);
    }

    int width = settings.width, height = settings.height;
    FitPortrait(width, height);

    auto state = std::make_unique<State>();
    std::string refused;
    // An empty reason means success and ends the loop. Refusals are collected, so if ES is refused
    // and core works, one warning names both; if both are refused, the text becomes the error.
    for (const ContextKind& kind : kContextKinds) {
        std::string reason = state->Create(kind, settings, width, height);
        if (reason.empty()) {
            if (!refused.empty()) Log::Warning("Window: " + refused + "; using " + kind.name);
            break;
        }
        if (!refused.empty()) refused += "; ";
        refused += std::string(kind.name) + " refused (" + reason + ")";
    }
    if (!state->context) {
        // The State has to be destroyed while SDL is still running, so the reset comes before
        // SDL_Quit here and in the failure path below.
        state.reset();
        SDL_Quit();
        return fail("no GL context: " + refused);
    }

    // An interval of -1 asks for adaptive vsync and 1 for the plain kind. If neither is accepted
    // the window still opens, and only a log line tells of it.
    if (settings.vsync) {
        // Adaptive vsync tears instead of stalling on a late frame.
        if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
            Log::Info(std::string("Window: no vsync: ") + SDL_GetError());
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    state->clearColor = LoadGl<ClearColorFn>("glClearColor");
    state->clear = LoadGl<ClearFn>("glClear");
    state->viewport = LoadGl<ViewportFn>("glViewport");
    if (!state->clearColor || !state->clear || !state->viewport) {
        state.reset();
        SDL_Quit();
        return fail("the GL context lacks glClearColor, glClear or glViewport");
    }

    // Set only when nothing can fail any more, so a failed Open leaves the way free for another
    // try.
    gWindowOpen = true;
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::~Window() {
    // Window and context must be gone before SDL_Quit ends the video system they belong to.
    state_.reset();
    SDL_Quit();
    gWindowOpen = false;
}

int Window::width() const {
    int w = 0, h = 0;
    // This is the size in pixels, which on a high-DPI display can be larger than the window size
    // asked for in Open.
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return h;
}

bool Window::gles() const {
    return state_->gles;
}

void* Window::nativeWindow() const {
    return state_->window;
}

void* Window::glContext() const {
    return state_->context;
}

void Window::Clear(float r, float g, float b, float a) {
    // The drawable may have been resized since the last frame.
    state_->viewport(0, 0, width(), height());
    state_->clearColor(r, g, b, a);
    state_->clear(kColorBufferBit | kDepthBufferBit | kStencilBufferBit);
}

void Window::Present() {
    SDL_GL_SwapWindow(state_->window);
}

bool Window::PumpEvents() {
    State& s = *state_;
    const Uint32 id = SDL_GetWindowID(s.window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The listener sees each event before the flags below change, including events of kinds
        // this switch ignores. The pointer refers to a local variable that the next poll
        // overwrites, so the listener must copy what it wants to keep.
        if (s.listener) s.listener(&event);
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Nothing sets this back to false, so once closed, every later PumpEvents returns
            // false. The loop still empties the queue first.
            s.closed = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.background = false;
            break;
        case SDL_WINDOWEVENT:
            // This leaves the switch, not the loop, so the remaining events are still handled.
            if (event.window.windowID != id) break;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) s.minimized = true;
            // A minimized window can come back maximized, so both events end the minimized state.
            if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                s.minimized = false;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
            break;
        default:
            break;
        }
    }
    return !s.closed;
}

void Window::SetEventListener(std::function<void(const void* sdlEvent)> listener) {
    state_->listener = std::move(listener);
}

bool Window::minimized() const {
    // The two flags are kept apart so that a window event cannot cancel the background state of
    // the app, or the other way round.
    return state_->minimized || state_->background;
}
