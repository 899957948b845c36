/*
 * Runs Dear ImGui on the window's SDL events and OpenGL context. Create brings up the ImGui
 * context, the SDL backend and the OpenGL backend in that order, and the destructor takes them
 * down in reverse. Events go in through HandleEvent, and DrawLog then runs one whole ImGui frame,
 * from NewFrame to the draw calls, and hands back the button pressed in it.
 */
#include "platform/render/ImGuiOverlay.h"

#include "platform/render/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_freetype.h>

namespace {

// Set only once both backends have started, so a Create that failed can be tried again.
bool overlayAlive = false;

bool IsPointerEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION;
}

bool IsKeyEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT;
}

} // namespace

std::unique_ptr<ImGuiOverlay> ImGuiOverlay::Create(Window& window, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    if (overlayAlive) return fail("an ImGui overlay already exists");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // FreeType builds the font atlas: the renderer compiles its own copy of the
    // stb font reader for its labels, which ImGui's stb-based builder must not meet.
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImGui::StyleColorsDark();
    auto* sdlWindow = static_cast<SDL_Window*>(window.nativeWindow());
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, window.glContext())) {
        ImGui::DestroyContext();
        return fail("the ImGui SDL backend did not start");
    }
    if (!ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return fail("the ImGui OpenGL backend did not start");
    }
    overlayAlive = true;
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<ImGuiOverlay>(new ImGuiOverlay());
}

// The window's GL context must still be current here, as the OpenGL backend deletes its GL
// objects.
ImGuiOverlay::~ImGuiOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    overlayAlive = false;
}

bool ImGuiOverlay::HandleEvent(const void* sdlEvent) {
    const auto* event = static_cast<const SDL_Event*>(sdlEvent);
    // ImGui sees every event, even those the game also gets; the capture flags read below were
    // worked out by the latest NewFrame.
    ImGui_ImplSDL2_ProcessEvent(event);
    const ImGuiIO& io = ImGui::GetIO();
    if (IsPointerEvent(event->type)) return io.WantCaptureMouse;
    if (IsKeyEvent(event->type)) return io.WantCaptureKeyboard;
    return false;
}

ImGuiOverlay::LogPress ImGuiOverlay::DrawLog(bool& visible, std::span<const OverlayLine> lines,
                                             int width, int height, const char* extra) {
    // Leaves before any NewFrame, so no ImGui frame is begun without its Render.
    if (!visible || width <= 0 || height <= 0) return LogPress::None;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The frame may be drawn at another size than the window: draw ImGui's
    // window-sized layout scaled to the frame, so the pointer still matches.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend reports a zero size for a minimized window, which would break the division
    // below. With a 1280x720 window and a 2560x1440 frame the scale is 2 both ways.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(width / io.DisplaySize.x, height / io.DisplaySize.y);
    ImGui::NewFrame();

    const ImVec2 size = io.DisplaySize;
    // Position and size apply only the first time; after that the panel stays where the reader
    // moved it.
    ImGui::SetNextWindowPos(ImVec2(size.x * 0.02f, size.y * 0.02f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(size.x * 0.96f, size.y * 0.45f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    LogPress pressed = LogPress::None;
    // False while the panel is collapsed, yet End must be called either way. The close button
    // clears `visible` here, and this frame is still finished.
    if (ImGui::Begin("Log", &visible)) {
        if (ImGui::SmallButton("Clear")) pressed = LogPress::Clear;
        if (extra) {
            ImGui::SameLine();
            if (ImGui::SmallButton(extra)) pressed = LogPress::Extra;
        }
        ImGui::Separator();
        // The lines scroll in a child region of their own, so the buttons above stay in view.
        ImGui::BeginChild("lines");
        for (const OverlayLine& line : lines) {
            const ImVec4 c(line.color.r, line.color.g, line.color.b, line.color.a);
            // The views need not end in a zero byte, so each is printed with its length; passing
            // them as arguments keeps a % in a log line from being read as a format.
            ImGui::TextColored(c, "[%.*s] %.*s", int(line.category.size()), line.category.data(),
                               int(line.key.size()), line.key.data());
            if (!line.value.empty()) {
                ImGui::SameLine();
                ImGui::TextColored(c, "%.*s", int(line.value.size()), line.value.data());
            }
        }
        // Stay at the newest line unless the reader has scrolled up.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    ImGui::End();

    // Closes the frame and builds the draw data, which the backend then draws into the bound
    // framebuffer.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return pressed;
}
