// The renderer: draws the world's cameras, meshes, lines, trails, shadows and
// text with OpenGL ES 3.0 (or desktop GL 3.3 core) into a window, in the
// world's Render step, and what other modules hand it: billboards (particles),
// the screen-space UI and an overlay. A frame that is to be read back or saved
// as a PNG is drawn offscreen and copied to the window; otherwise it is drawn
// straight into the window.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Camera;
class Window;
class World;
class UiDrawList;

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0; // mesh renderers drawn
};

// A soft round disc in world space that faces the camera.
struct Billboard {
    Vector3 position;
    float size = 1; // diameter, world units
    Color color = Color::white();
};

struct RendererOptions {
    // Size of the frame in pixels; 0 x 0 follows the window's drawable size.
    int width = 0, height = 0;
    // Shows each frame in the window (the caller then presents it).
    bool toWindow = true;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Keeps each frame offscreen for ReadPixels and Screenshot, copying it to
    // the window when `toWindow`; false draws into the window alone, which
    // saves a full-frame copy.
    bool keepFrame = true;
};

class Renderer : public WorldSystem {
public:
    // Needs the window's GL context current; null with `*error` set on failure.
    // A font that cannot be read is logged once and leaves text undrawn.
    static std::unique_ptr<Renderer> Create(Window& window, RendererOptions options,
                                            std::string* error);
    ~Renderer() override;

    // The camera the frames are drawn from, handed over by whoever drives the
    // frame (the app, the camera brain); a frame without one, or whose camera
    // is destroyed or disabled, is only cleared.
    void SetCamera(Camera* camera);
    Camera* camera() const;

    void Render(World& world) override;
    // Adds a source of billboards, asked for them in each frame that has a
    // camera; they are drawn after lines and trails and before text labels.
    void AddBillboards(std::function<void(World& world, std::vector<Billboard>& out)> source);
    // Drawn last into each frame that has a camera, over everything (the
    // on-screen log window); gets the frame's size in pixels.
    void SetOverlay(std::function<void(int width, int height)> draw);
    // Fills the screen-space UI of each frame that has a camera: drawn over the
    // 3D scene and under the overlay; gets the frame's size in pixels.
    void
    SetUiPass(std::function<void(World& world, int width, int height, UiDrawList& list)> build);

    const RenderStats& stats() const;
    int width() const;
    int height() const;
    // The last frame, RGBA, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;
    // Writes the last frame as a PNG.
    bool Screenshot(const std::string& path, std::string* error) const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
