#include "platform/render/UiDrawList.h"

void UiDrawList::Clear() {
    vertices_.clear();
    batches_.clear();
}

void UiDrawList::AddTriangle(const std::shared_ptr<const Texture>& texture, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
    // Blending leaves every pixel of a triangle clear at all three corners as
    // it was, so it is not drawn (a faded-out panel would cost a full screen).
    if (a.color.a <= 0 && b.color.a <= 0 && c.color.a <= 0) return;
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
}

void UiDrawList::AddQuad(const std::shared_ptr<const Texture>& texture, const UiVertex& a,
                         const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    AddTriangle(texture, a, b, c);
    AddTriangle(texture, a, c, d);
}
