#include "platform/render/DrawBudget.h"
#include "platform/render/MeshBatches.h"
#include "platform/render/Render.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrameHeight = 1280;

// A camera at the origin looking along +z (60 degrees high, 720 x 1280).
class MeshBatchesTest : public ::testing::Test {
protected:
    void SetUp() override { camera = w->CreateObject("camera")->AddBehaviour<Camera>(); }

    MeshRenderer* Mesh(MeshKind kind, Vector3 at, Vector3 scale = Vector3::one(),
                       bool transparent = false) {
        SceneObject* o = w->CreateObject("mesh");
        o->SetPosition(at);
        o->SetLocalScale(scale);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->mesh = kind;
        r->material().transparent = transparent;
        return r;
    }
    void Begin() {
        batches.Begin(*camera, camera->projectionMatrix() * camera->worldToCameraMatrix(),
                      kFrameHeight);
    }
    // The z of each instance's position, in draw order.
    std::vector<float> DepthsDrawn() const {
        std::vector<float> z;
        for (const MeshInstance& i : batches.instances())
            z.push_back(i.model[14]);
        return z;
    }

    TestWorld w;
    Camera* camera = nullptr;
    MeshBatches batches;
};

TEST_F(MeshBatchesTest, OnlyMeshesWhollyOutsideTheViewAreLeftOut) {
    struct Case {
        const char* what;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind the eye", {0, 0, -3}, false},
        {"far to the side", {40, 0, 10}, false},
        {"past the far plane", {0, 0, 1002}, false},
        // A portrait view is 3.25 wide either side at 10 away: a cube 0.75
        // past the edge still reaches in with its corners; 1.25 past, not.
        {"straddling the left edge", {-4, 0, 10}, true},
        {"just past the left edge", {-4.5f, 0, 10}, false},
    };
    Begin();
    for (const Case& c : cases)
        EXPECT_EQ(batches.Add(*Mesh(MeshKind::Cube, c.at), 1), c.drawn) << c.what;
}

TEST_F(MeshBatchesTest, RoundMeshesGetCoarserAsTheyShrinkOnScreen) {
    // 1280 pixels over 2 tan(30 degrees) = 1.155 units at distance 1: a unit
    // across is 1108 pixels divided by the distance.
    struct Case {
        MeshKind kind;
        Vector3 scale;
        float distance;
        MeshDetail detail;
    };
    const Case cases[] = {
        {MeshKind::Capsule, Vector3::one(), 10, MeshDetail::Fine},      // 111 pixels
        {MeshKind::Capsule, Vector3::one(), 30, MeshDetail::Coarse},    // 37
        {MeshKind::Capsule, Vector3::one(), 40, MeshDetail::Coarse},    // 27.7
        {MeshKind::Capsule, Vector3::one(), 50, MeshDetail::Tiny},      // 22.2
        {MeshKind::Capsule, Vector3::one(), 100, MeshDetail::Tiny},     // 11
        {MeshKind::Capsule, Vector3::one(), 200, MeshDetail::Micro},    // 5.5
        {MeshKind::Cube, Vector3::one(), 200, MeshDetail::Fine},        // one form only
        {MeshKind::Cylinder, {0.05f, 3, 0.05f}, 10, MeshDetail::Micro}, // a shaft, by its width
        {MeshKind::Torus, Vector3::one(), 20, MeshDetail::Fine},        // 1.3 across: 72
        {MeshKind::Sphere, {0.2f, 0.2f, 0.2f}, 50, MeshDetail::Speck},  // 4.4
        // An arrow's vane: a card once it is under a quarter of a pixel thick
        // (0.27 at 80, 0.22 at 100), a box that is not a plate never.
        {MeshKind::Cube, {0.3f, 0.02f, 0.26f}, 80, MeshDetail::Fine},
        {MeshKind::Cube, {0.3f, 0.02f, 0.26f}, 100, MeshDetail::Speck},
        {MeshKind::Cube, {0.1f, 0.1f, 0.3f}, 100, MeshDetail::Fine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Begin();
        MeshRenderer* r = Mesh(c.kind, {0, 0, c.distance}, c.scale);
        ASSERT_TRUE(batches.Add(*r, 1));
        batches.Order();
        ASSERT_EQ(batches.opaqueRuns().size(), 1u);
        EXPECT_EQ(batches.opaqueRuns()[0].key.detail, c.detail);
        EXPECT_EQ(
            batches.opaqueRuns()[0].key.detail,
            DetailFor(c.kind, r->object().localToWorldMatrix(), *camera, kFrameHeight, c.distance));
    }
}

TEST_F(MeshBatchesTest, AThinPlateDrawnAsACardHasItsThinAxisTurnedIntoX) {
    struct Case {
        Vector3 scale;
        int thin; // the model axis that ends in the card's x
    };
    const Case cases[] = {
        {{0.3f, 0.02f, 0.26f}, 1}, {{0.02f, 0.3f, 0.26f}, 0}, {{0.3f, 0.26f, 0.02f}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thin);
        Begin();
        MeshRenderer* r = Mesh(MeshKind::Cube, {0, 0, 100}, c.scale);
        ASSERT_TRUE(batches.Add(*r, 1));
        batches.Order();
        ASSERT_EQ(batches.opaqueRuns()[0].key.detail, MeshDetail::Speck);
        const Matrix4x4& model = r->object().localToWorldMatrix();
        const float* drawn = batches.instances()[0].model;
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(drawn[j], model.m[c.thin][j]);
            EXPECT_EQ(drawn[4 * c.thin + j], model.m[0][j]);
            EXPECT_EQ(drawn[12 + j], model.m[3][j]); // where it is stays
        }
    }
}

TEST_F(MeshBatchesTest, MeshesUnderAPixelAreLeftOut) {
    // A unit cube's bounds are 1.73 across: 1.9 pixels at 1000 (inside the far
    // plane), and a cube a tenth of it 1.9 at 100 and 0.96 at 200.
    struct Case {
        float scale, distance;
        bool drawn;
    };
    const Case cases[] = {{1, 990, true}, {0.1f, 100, true}, {0.1f, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Begin();
        EXPECT_EQ(
            batches.Add(*Mesh(MeshKind::Cube, {0, 0, c.distance}, Vector3::one() * c.scale), 1),
            c.drawn);
    }
}

TEST_F(MeshBatchesTest, OnlyTheNearestTransparentMeshesWithinTheBudgetAreDrawn) {
    Begin();
    // 167 spheres 0.1 apart from 5 on, added in a shuffled order (37 steps
    // round 167 visit each once) so that no order of adding keeps the nearest by chance.
    const size_t all = 167;
    ASSERT_LT(kTransparentMeshBudget, all);
    for (size_t i = 0; i < all; ++i) {
        const float z = 5 + 0.1f * float(i * 37 % all);
        batches.Add(*Mesh(MeshKind::Sphere, {0, 0, z}, Vector3::one() * 0.5f, true), 1);
    }
    batches.Order();
    std::vector<float> z = DepthsDrawn();
    ASSERT_EQ(z.size(), kTransparentMeshBudget);
    EXPECT_TRUE(std::is_sorted(z.rbegin(), z.rend())); // still far to near
    EXPECT_NEAR(z.back(), 5, 1e-4f);
    EXPECT_NEAR(z.front(), 5 + 0.1f * float(kTransparentMeshBudget - 1), 1e-3f);
}

TEST_F(MeshBatchesTest, OpaqueBatchesGoNearToFarAndTransparentMeshesFarToNear) {
    Begin();
    // Listed in no order: two textures of cubes, and transparent quads.
    const struct {
        float z;
        uint32_t texture;
        bool transparent;
    } meshes[] = {{9, 2, false}, {4, 1, false}, {6, 2, false}, {12, 1, false},
                  {3, 7, true},  {8, 7, true},  {5, 8, true},  {7, 7, true}};
    for (const auto& m : meshes)
        ASSERT_TRUE(batches.Add(*Mesh(m.transparent ? MeshKind::Quad : MeshKind::Cube, {0, 0, m.z},
                                      Vector3::one(), m.transparent),
                                m.texture));
    batches.Order();

    // Texture 1's batch holds the nearest cube (4), so it goes first; each
    // batch near to far. Then the quads far to near: 8 and 7 share one draw,
    // the quad of another texture at 5 parts them from the one at 3.
    EXPECT_EQ(DepthsDrawn(), (std::vector<float>{4, 12, 6, 9, 8, 7, 5, 3}));
    const auto& opaque = batches.opaqueRuns();
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].key.texture, 1u);
    EXPECT_EQ(opaque[0].first, 0u);
    EXPECT_EQ(opaque[0].count, 2u);
    EXPECT_EQ(opaque[1].key.texture, 2u);
    EXPECT_EQ(opaque[1].first, 2u);
    const auto& transparent = batches.transparentRuns();
    ASSERT_EQ(transparent.size(), 3u);
    const size_t counts[] = {2, 1, 1}, firsts[] = {4, 6, 7};
    const uint32_t textures[] = {7, 8, 7};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(transparent[i].count, counts[i]) << i;
        EXPECT_EQ(transparent[i].first, firsts[i]) << i;
        EXPECT_EQ(transparent[i].key.texture, textures[i]) << i;
    }

    // The next frame starts empty.
    Begin();
    batches.Order();
    EXPECT_TRUE(batches.instances().empty());
    EXPECT_TRUE(batches.opaqueRuns().empty());
    EXPECT_TRUE(batches.transparentRuns().empty());
}

} // namespace
