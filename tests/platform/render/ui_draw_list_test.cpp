#include "platform/render/UiDrawList.h"

#include <gtest/gtest.h>

namespace {

UiVertex V(float x, float y, float alpha) {
    return {x, y, 0, 0, Color(1, 1, 1, alpha)};
}

TEST(UiDrawList, TrianglesClearAtEveryCornerAreLeftOut) {
    UiDrawList list;
    list.AddQuad(nullptr, V(0, 0, 0), V(720, 0, 0), V(720, 1280, 0), V(0, 1280, 0));
    EXPECT_TRUE(list.vertices().empty()) << "a faded-out full-screen panel draws nothing";
    EXPECT_TRUE(list.batches().empty());

    // One corner above zero makes the triangle show (a fade across it).
    list.AddTriangle(nullptr, V(0, 0, 0), V(10, 0, 0), V(0, 10, 0.01f));
    list.AddQuad(nullptr, V(0, 0, 0), V(10, 0, 1), V(10, 10, 0), V(0, 10, 0));
    ASSERT_EQ(list.vertices().size(), 6u); // the quad's second half is clear
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].count, 6u);
}

} // namespace
