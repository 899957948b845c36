#include "platform/render/UiDrawList.h"

void UiDrawList::Clear() {
    vertices_.clear();
    batches_.clear();
}

void UiDrawList::AddTriangle(const std::shared_ptr<const Texture>& texture, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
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
