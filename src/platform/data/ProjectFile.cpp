/*
 * Reads the project file and hands its scene list and layer names to the world. LoadProject
 * fetches the text and ReadProjectJson does the rest in two phases: it checks everything into
 * local lists, then applies them. Sections other than scenes and layers are ignored here and reach
 * the caller through the optional document.
 */
#include "platform/data/ProjectFile.h"

#include "platform/core/Printable.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "platform/data/LoadError.h"

#include <charconv>
#include <utility>
#include <vector>

bool LoadProject(World& world, const std::string& path, std::string& error,
                 JsonDocument* document) {
    std::string text;
    const std::string full = world.assetsDir() + "/" + path;
    if (!ReadTextFile(full, text, error)) {
        error = EscapeControl(path) + ": " + error + " (" + Quoted(full) + ")";
        return false;
    }
    return ReadProjectJson(world, text, path, error, document);
}

bool ReadProjectJson(World& world, std::string_view text, const std::string& path,
                     std::string& error, JsonDocument* document) {
    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, parseError)) {
        error = EscapeControl(path) + ": " + parseError;
        return false;
    }
    auto fail = [&](const std::string& pointer, const std::string& message) {
        error = LoadError{path, pointer, message}.ToString();
        return false;
    };
    JsonView root = doc.root();
    if (!root.isObject()) return fail("", "expected an object with \"scenes\"");
    JsonView list = root.Find("scenes");
    // A missing list, a list of the wrong type and an empty one all end here, so the world gets at
    // least one scene.
    if (!list.isArray() || list.size() == 0)
        return fail("/scenes", "expected a non-empty array of scene paths, the main scene first");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < list.size(); ++i) {
        JsonView s = list[i];
        if (!s.isString())
            return fail(PointerChild("/scenes", i),
                        std::string("expected a path, found ") + s.typeName());
        scenes.push_back(s.String());
    }
    std::vector<std::pair<int, std::string>> layers;
    if (JsonView l = root.Find("layers"); !l.none()) {
        if (!l.isObject()) return fail("/layers", "expected an object of layer number -> name");
        for (size_t i = 0; i < l.size(); ++i) {
            int n = -1;
            const std::string k = l.KeyAt(i);
            // The whole key has to be a number: 8a fails because p stops before the end, and an
            // empty key fails with an error code. The key -1 parses but is refused by the range
            // test, as is 32.
            auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
            if (ec != std::errc() || p != k.data() + k.size() || n < 0 || n >= Layers::kCount)
                return fail(PointerChild("/layers", k), "a layer number must be 0..31");
            JsonView name = l.ValueAt(i);
            if (!name.isString()) return fail(PointerChild("/layers", k), "expected a layer name");
            layers.emplace_back(n, name.String());
        }
    }
    // Nothing above has touched the world, which is what keeps it unchanged on failure. A new
    // check that can fail belongs before this line.
    world.scenes().SetSceneList(std::move(scenes));
    for (auto& [n, name] : layers)
        world.layers().SetName(n, name);
    // The document is moved out last, once the views taken from it are no longer needed.
    if (document) *document = std::move(doc);
    return true;
}
