/*
 * Walks the object tree under `model`, the root included, and gives a mesh renderer the colour and
 * mesh the look lists for its object's name; without a catalogue, look or model nothing changes.
 */
#include "archery/BowLook.h"

#include "archery/LookCatalog.h"
#include "platform/core/World.h"

namespace {

void Dress(SceneObject& o, const Look& look) {
    if (MeshRenderer* r = o.GetBehaviour<MeshRenderer>()) {
        // Parts the look does not list keep their present colour and mesh.
        for (const auto& [part, color] : look.colors)
            if (part == o.name) r->SetColor(color);
        for (const auto& [part, mesh] : look.meshes)
            if (part == o.name) r->mesh = mesh;
    }
    for (int i = 0; i < o.childCount(); ++i)
        Dress(*o.GetChild(i), look);
}

} // namespace

void BowLook::OnEnable() {
    LookCatalog* catalog = world().components().First<LookCatalog>();
    if (const Look* look = catalog ? catalog->Chosen() : nullptr) Apply(*look);
}

void BowLook::Apply(const Look& look) {
    if (SceneObject* m = model.get()) Dress(*m, look);
}
