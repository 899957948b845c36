// Internal: the meshes of one frame, collected and put in draw order without
// GL. Collecting culls each mesh renderer against the camera's view, picks the
// detail of its round mesh from its size on screen, and files it under the key
// of the instanced draw it joins; ordering puts opaque batches near to far and
// transparent meshes far to near. Whatever decides which instances a frame
// draws, and how they are grouped, belongs here.
#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class Camera;
class MeshRenderer;

// Per-instance data of the mesh program: model matrix, colour, emission (rgb)
// and whether the light shades it (w: 1 or 0).
struct MeshInstance {
    float model[16];
    float color[4];
    float emissive[4];
};

// What the shader cannot vary per instance: one instanced draw shares it.
struct BatchKey {
    MeshKind mesh;
    uint32_t texture; // the GL texture; the renderer's white one when untextured
    MeshDetail detail;
    auto tied() const { return std::tie(mesh, texture, detail); }
    bool operator<(const BatchKey& o) const { return tied() < o.tied(); }
    bool operator==(const BatchKey& o) const { return tied() == o.tied(); }
};

// One instanced draw: instances [first, first + count) of the frame's list.
struct DrawRun {
    BatchKey key;
    size_t first = 0, count = 0;
};

// Round shapes fewer pixels across than these get coarse, tiny, micro and speck meshes.
// The coarse (12 sides) and tiny (8 sides) forms hand over where their outlines
// stray about a pixel from the round: 64 and 26 pixels across.
inline constexpr float kCoarseBelowPixels = 64, kTinyBelowPixels = 26, kMicroBelowPixels = 8,
                       kSpeckBelowPixels = 5;
// A box whose thinnest side is this many times thinner than the next is a
// plate; one less than kCardBelowPixels thick on screen is drawn as a card
// (thicker, a vane seen edge-on from behind its arrow still shows as a line).
inline constexpr float kPlateThinness = 4, kCardBelowPixels = 0.25f;
// A mesh whose bounds are fewer pixels across than this is not drawn.
inline constexpr float kHiddenBelowPixels = 1;

// The detail a renderer's mesh is drawn at, `distance` from `camera` in a
// frame `frameHeight` pixels high.
MeshDetail DetailFor(MeshKind kind, const Matrix4x4& model, const Camera& camera, int frameHeight,
                     float distance);

class MeshBatches {
public:
    // Starts a frame seen from `camera` (its matrices as drawn) in a frame
    // `frameHeight` pixels high; forgets the last frame's meshes.
    void Begin(const Camera& camera, const Matrix4x4& viewProj, int frameHeight);
    // Files `renderer` with its texture, unless its mesh lies wholly outside
    // the view or would cover less than a pixel; false when it was left out.
    bool Add(const MeshRenderer& renderer, uint32_t texture);
    // Puts the collected meshes in draw order: the opaque ones near to far
    // within each batch and batch by batch from each one's nearest (so the
    // depth test turns away what lies behind before it is shaded), then the
    // transparent ones far to near, neighbours that share a key in one run;
    // only the kTransparentMeshBudget nearest transparent ones are kept.
    void Order();

    // After Order: every instance of the frame, opaque runs first.
    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<DrawRun>& opaqueRuns() const { return opaqueRuns_; }
    const std::vector<DrawRun>& transparentRuns() const { return transparentRuns_; }

private:
    struct Item {
        float distance;
        MeshInstance instance;
    };
    struct Batch {
        BatchKey key;
        std::vector<Item> items;
        float nearest = 0; // once ordered
    };
    struct Transparent {
        float distance;
        BatchKey key;
        MeshInstance instance;
    };

    const Camera* camera_ = nullptr;
    int frameHeight_ = 0;
    Vector3 eye_;
    std::array<std::array<float, 4>, 6> planes_{}; // the view volume, normals inwards
    std::map<BatchKey, size_t> batchOf_;           // index in opaque_
    std::vector<Batch> opaque_;
    std::vector<Transparent> transparent_;
    std::vector<MeshInstance> instances_;
    std::vector<DrawRun> opaqueRuns_, transparentRuns_;
};
