// The looks of the bow and arrows the shop sells, read from a price file
// (assets/shop/looks.json):
//   {"looks": [{"id": 0, "name": "Oak", "price": 0,
//               "colors": {"Riser": "#8A5A2B", "Shaft": "#E2C08D", ...},
//               "meshes": {"Head": "Sphere"}}, ...]}
// Colours and meshes are keyed by the names of the bow's and arrow's parts.
// Ids run 0..GameData::MaxLook, each once; look 0 is free and always owned.
// A file that does not parse is refused whole (file, JSON pointer, what was
// expected): the shop then sells nothing and takes no coins.
#pragma once

#include "kit/MonoSingleton.h"
#include "platform/core/Color.h"
#include "platform/data/LoadError.h"
#include "platform/render/Render.h"

#include <string>
#include <utility>
#include <vector>

struct Look {
    int id = 0;
    std::string name;
    int price = 0;
    std::vector<std::pair<std::string, Color>> colors;    // part name, colour
    std::vector<std::pair<std::string, MeshKind>> meshes; // part name, mesh
};

// Reads a price file's text; false with `error` set (nothing kept) when it is refused.
bool ParseLooks(const std::string& text, const std::string& file, std::vector<Look>& out,
                LoadError& error);

class LookCatalog : public MonoSingleton<LookCatalog> {
public:
    using ListedAs = LookCatalog; // found quietly by every bow and arrow switched on

    std::string file = "shop/looks.json"; // designer-set: the price file under the assets folder

    void fields(FieldVisitor& v) override { v("file", file); }

    // Empty when the file was refused.
    const std::vector<Look>& looks() const { return looks_; }
    // Why the file was refused; "" when it was read.
    const std::string& error() const { return error_; }
    const Look* Find(int id) const;
    // The look the save names, or look 0 when that one is not sold (or not owned).
    const Look* Chosen() const;

protected:
    void OnCreate() override;

private:
    std::vector<Look> looks_;
    std::string error_;
};
