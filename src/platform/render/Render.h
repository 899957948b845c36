// Scene components of the renderer: cameras, mesh renderers and their
// materials, the light and environment, lines, trails, blob shadows and 3D
// text labels. They hold plain values; the Renderer system draws the enabled
// ones, which it finds in their world's ComponentRegistry.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

// A ray from a screen point into the scene; `direction` has length 1.
struct ScreenRay {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Sky, SolidColor };
VOLLEY_ENUM(CameraClear, {{"Sky", 0}, {"SolidColor", 1}});

// Looks along its object's forward (+z). Screen points are in pixels with the
// origin at the bottom left; their z is the depth in world units in front of the camera.
class Camera : public Behaviour {
public:
    using ListedAs = Camera; // the renderer and Camera::main find the enabled ones

    float fieldOfView = 60;                    // vertical, degrees
    bool orthographic = false;                 // orthographicSize is then half the view height
    float orthographicSize = 5;                // world units
    float nearClipPlane = 0.3f;                // world units
    float farClipPlane = 1000;                 // world units
    CameraClear clearFlags = CameraClear::Sky; // sky gradient of RenderSettings, or the colour
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Moves the view's centre off the screen's centre, in fractions of the
    // view's width and height (0.1: a tenth of the screen right or up); set
    // by code, e.g. to centre the view on the part of the screen a notch leaves.
    Vector2 lensShift;

    // The first enabled camera of the current world whose object is tagged "MainCamera".
    static Camera* main();
    // The camera of the current world being rendered right now, or none.
    static Camera* current();
    // Makes `camera` the current one while it lasts (the renderer's passes).
    class Rendering {
    public:
        explicit Rendering(Camera& camera) : camera_(camera) { camera_.rendering_ = true; }
        ~Rendering() { camera_.rendering_ = false; }
        Rendering(const Rendering&) = delete;
        Rendering& operator=(const Rendering&) = delete;

    private:
        Camera& camera_;
    };

    // The size of the target it draws into (720 x 1280 until it is first drawn).
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return float(pixelWidth_) / float(pixelHeight_); }
    void SetPixelSize(int width, int height);

    // World to camera (view) and camera to clip space (GL conventions, depth -1..1).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    ScreenRay ScreenPointToRay(Vector2 screen) const;

    void fields(FieldVisitor& v) override;

private:
    int pixelWidth_ = 720, pixelHeight_ = 1280;
    bool rendering_ = false;
};

// Procedural meshes centred on the object's origin (see Mesh.h for sizes).
enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Cone, Torus, Plane, Quad };
VOLLEY_ENUM(MeshKind, {{"Cube", 0},
                       {"Sphere", 1},
                       {"Capsule", 2},
                       {"Cylinder", 3},
                       {"Cone", 4},
                       {"Torus", 5},
                       {"Plane", 6},
                       {"Quad", 7}});

// How a surface looks. Each renderer holds its own copy, so changing one
// renderer's colour never changes another's; renderers that differ only in
// colour or emission are still drawn together in one instanced call.
struct Material {
    Color color = Color::white();
    Color emissive = Color::black(); // added to the lit colour (rgb)
    bool lit = true;                 // false: the colour as it is, without light
    bool transparent = false;        // blended with what is behind, by colour alpha
    std::string texture;             // optional image under the assets folder, tints `color`
    std::shared_ptr<const Texture> mainTexture; // an image made in code; shown instead of `texture`

    void fields(FieldVisitor& v);
};

class MeshRenderer : public Behaviour {
public:
    using ListedAs = MeshRenderer; // the renderer draws the enabled ones

    MeshKind mesh = MeshKind::Cube;

    // This renderer's material; edits show from the next frame drawn.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Replaces the whole material (a burning or frozen look, say).
    void SetMaterial(const Material& m) { material_ = m; }
    void SetColor(Color c) { material_.color = c; }

    void fields(FieldVisitor& v) override;

private:
    Material material_;
};

// The scene's directional light: it shines along its object's forward.
class Light : public Behaviour {
public:
    using ListedAs = Light;

    Color color = Color::white();
    float intensity = 1;

    void fields(FieldVisitor& v) override;
};

// Ambient light, fog and the sky of the scene; the one enabled last counts.
class RenderSettings : public Behaviour {
public:
    using ListedAs = RenderSettings;

    Color ambientSky{0.55f, 0.60f, 0.70f, 1};    // ambient on surfaces facing up
    Color ambientGround{0.30f, 0.27f, 0.25f, 1}; // ambient on surfaces facing down
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 30, fogEnd = 120;    // distances from the camera
    Color skyTop{0.25f, 0.50f, 0.90f, 1}; // gradient behind everything
    Color skyBottom{0.75f, 0.88f, 1.00f, 1};

    void fields(FieldVisitor& v) override;
};

// A polyline drawn as a camera-facing ribbon of constant width.
class LineRenderer : public Behaviour {
public:
    using ListedAs = LineRenderer;

    std::vector<Vector3> positions;
    float width = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true; // false: positions are local to the object

    // Points drawn: the first `positionCount` of `positions`.
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count); // new points are at the origin
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;

    void fields(FieldVisitor& v) override;
};

// A ribbon behind a moving object: points older than `time` fade away.
class TrailRenderer : public Behaviour {
public:
    using ListedAs = TrailRenderer;

    float time = 0.5f;       // seconds a point lives
    float startWidth = 0.2f; // at the object
    float endWidth = 0;      // at the oldest point
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0);
    float minVertexDistance = 0.1f;
    bool emitting = true; // false: no new points; the old ones still fade

    struct Point {
        Vector3 position;
        float time;
    };
    // Removes every point (before reusing a pooled object elsewhere).
    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

    void fields(FieldVisitor& v) override;

protected:
    void OnLateUpdate() override;

private:
    std::vector<Point> points_;
};

// A soft dark disc on the ground under its object, e.g. a figure's feet.
class BlobShadow : public Behaviour {
public:
    using ListedAs = BlobShadow;

    float radius = 0.5f;
    float opacity = 0.45f;
    float height = 0.02f; // above the object's origin, to stay above the floor

    void fields(FieldVisitor& v) override;
};

enum class TextAlignment { Left, Center, Right };
VOLLEY_ENUM(TextAlignment, {{"Left", 0}, {"Center", 1}, {"Right", 2}});

// World-space text around its object's origin, centred vertically.
class TextLabel : public Behaviour {
public:
    using ListedAs = TextLabel;

    std::string text;   // UTF-8; Latin-1 letters are drawn, others show as '?'
    float fontSize = 1; // height of a line in world units (before object scale)
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
    bool billboard = true; // faces the camera; false: lies in the object's x-y plane

    void SetText(std::string t) { text = std::move(t); }
    void fields(FieldVisitor& v) override;
};
