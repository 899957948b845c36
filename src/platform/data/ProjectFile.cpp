#include "platform/data/ProjectFile.h"

#include "platform/core/World.h"
#include "platform/data/LoadError.h"

#include <charconv>
#include <fstream>

using json = nlohmann::ordered_json;

bool LoadProject(World& world, const std::string& path, std::string& error, json* document) {
    std::ifstream in(world.assetsDir() + "/" + path);
    if (!in) {
        error = path + ": cannot open " + world.assetsDir() + "/" + path;
        return false;
    }
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::parse_error& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    auto fail = [&](const std::string& pointer, const std::string& message) {
        error = LoadError{path, pointer, message}.ToString();
        return false;
    };
    if (!doc.is_object()) return fail("", "expected an object with \"scenes\"");
    if (!doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
        return fail("/scenes", "expected a non-empty array of scene paths, the main scene first");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& s = doc["scenes"][i];
        if (!s.is_string())
            return fail(PointerChild("/scenes", i),
                        std::string("expected a path, found ") + JsonTypeName(s));
        scenes.push_back(s.get<std::string>());
    }
    std::vector<std::pair<int, std::string>> layers;
    if (doc.contains("layers")) {
        const json& l = doc["layers"];
        if (!l.is_object()) return fail("/layers", "expected an object of layer number -> name");
        for (auto it = l.begin(); it != l.end(); ++it) {
            int n = -1;
            const std::string& k = it.key();
            auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
            if (ec != std::errc() || p != k.data() + k.size() || n < 0 || n >= Layers::kCount)
                return fail(PointerChild("/layers", k), "a layer number must be 0..31");
            if (!it.value().is_string())
                return fail(PointerChild("/layers", k), "expected a layer name");
            layers.emplace_back(n, it.value().get<std::string>());
        }
    }
    world.scenes().SetSceneList(std::move(scenes));
    for (auto& [n, name] : layers)
        world.layers().SetName(n, name);
    if (document) *document = std::move(doc);
    return true;
}
