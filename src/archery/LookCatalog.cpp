/*
 * Turns the price file into a list of looks and answers which one the player wears. OnCreate reads
 * the text and hands it to ParseLooks, which checks it through Reader and stops at the first
 * fault; the reason ends in `error_` and the log. After a refusal `looks_` stays empty, so Find
 * and Chosen return null. After a good read look 0 is present, and Chosen can fall back on it.
 */
#include "archery/LookCatalog.h"

#include "kit/SLS.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/Json.h"

namespace {

// Holds references to the caller's file name and error, so it must not outlive them. A failed
// check returns Fail's false straight up to ParseLooks, so the first message stands.
struct Reader {
    const std::string& file;
    LoadError& error;

    bool Fail(const std::string& pointer, const std::string& message) {
        error = {file, pointer, message};
        return false;
    }
    bool Int(JsonView v, const std::string& at, int least, int most, int& out) {
        if (!v.isInteger() || !v.ToInt(out) || out < least || out > most)
            return Fail(at, "expected a whole number from " + std::to_string(least) + " to " +
                                std::to_string(most) + ", found " + v.typeName());
        return true;
    }
    bool ReadColors(JsonView v, const std::string& at, Look& look) {
        // Colours are required: a missing member is no object and fails here, whereas ReadMeshes
        // lets one pass.
        if (!v.isObject())
            return Fail(at, std::string("expected an object, found ") + v.typeName());
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string part = PointerChild(at, v.KeyAt(i));
            bool ok = false;
            const Color c = Color::FromHex(v.ValueAt(i).String(), &ok);
            if (!v.ValueAt(i).isString() || !ok)
                return Fail(part, "expected a colour such as \"#FFC928\"");
            look.colors.emplace_back(v.KeyAt(i), c);
        }
        return true;
    }
    bool ReadMeshes(JsonView v, const std::string& at, Look& look) {
        if (v.none()) return true;
        if (!v.isObject())
            return Fail(at, std::string("expected an object, found ") + v.typeName());
        for (size_t i = 0; i < v.size(); ++i) {
            int kind = 0;
            if (!EnumInfoOf<MeshKind>::Get().ValueOf(v.ValueAt(i).String(), kind))
                return Fail(PointerChild(at, v.KeyAt(i)), "expected a mesh name such as \"Cone\"");
            look.meshes.emplace_back(v.KeyAt(i), MeshKind(kind));
        }
        return true;
    }
    bool ReadLook(JsonView v, const std::string& at, Look& look) {
        if (!v.isObject())
            return Fail(at, std::string("expected an object, found ") + v.typeName());
        // Without this check a misspelt "meshes" would go unnoticed, as that member may be absent.
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string key = v.KeyAt(i);
            if (key != "id" && key != "name" && key != "price" && key != "colors" &&
                key != "meshes")
                return Fail(PointerChild(at, key),
                            "unknown member (id, name, price, colors, meshes)");
        }
        if (!Int(v.Find("id"), at + "/id", 0, GameData::MaxLook, look.id)) return false;
        if (!v.Find("name").isString() || v.Find("name").String().empty())
            return Fail(at + "/name", "expected the look's name");
        look.name = v.Find("name").String();
        if (!Int(v.Find("price"), at + "/price", 0, GameData::MaxCount, look.price)) return false;
        return ReadColors(v.Find("colors"), at + "/colors", look) &&
               ReadMeshes(v.Find("meshes"), at + "/meshes", look);
    }
};

} // namespace

bool ParseLooks(const std::string& text, const std::string& file, std::vector<Look>& out,
                LoadError& error) {
    Reader r{file, error};
    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, parseError)) return r.Fail("", parseError);
    JsonView list = doc.root().Find("looks");
    if (!doc.root().isObject() || !list.isArray() || list.size() == 0)
        return r.Fail("/looks", "expected a list of looks");
    // Looks gather in a local list that is moved to `out` after the last check, so a refused file
    // leaves `out` untouched.
    std::vector<Look> looks;
    unsigned seen = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/looks/" + std::to_string(i);
        Look look;
        if (!r.ReadLook(list[i], at, look)) return false;
        // One bit per id, which needs GameData::MaxLook to be below the bit width of unsigned.
        // After ids 0 and 2 `seen` is 5; another 2 tests 5 & 4 and is refused.
        if (seen & (1u << look.id)) return r.Fail(at + "/id", "a second look with this id");
        seen |= 1u << look.id;
        if (look.id == 0 && look.price != 0) return r.Fail(at + "/price", "look 0 is the free one");
        looks.push_back(std::move(look));
    }
    if (!(seen & 1u)) return r.Fail("/looks", "no look 0, the free one");
    out = std::move(looks);
    return true;
}

void LookCatalog::OnCreate() {
    MonoSingleton::OnCreate();
    std::string text, why;
    LoadError failed;
    if (!ReadAssetText(world().assetsDir(), file, text, why))
        error_ = file + ": " + why;
    else if (!ParseLooks(text, file, looks_, failed))
        error_ = failed.ToString();
    if (!error_.empty()) Log::Error("the shop sells nothing: " + error_, this);
}

const Look* LookCatalog::Find(int id) const {
    for (const Look& look : looks_)
        if (look.id == id) return &look;
    return nullptr;
}

const Look* LookCatalog::Chosen() const {
    SaveLoadData* data = SLS::Data();
    // Without save data the choice is look 0.
    const int id = data ? data->Game.Look.Value() : 0;
    // Bit `id` of LooksOwned marks a look as owned: with 6 (binary 110), 6 >> 2 & 1 is 1, so look
    // 2 is owned, while look 3 gives 0. Look 0 needs no bit.
    const bool owned = id == 0 || (data && (data->Game.LooksOwned.Value() >> id & 1));
    const Look* look = owned ? Find(id) : nullptr;
    return look ? look : Find(0);
}
