/*
 * Builds trees of scene objects from the JSON of scenes and templates. The text is read and
 * parsed, then a Builder creates the objects depth first, filling transforms, behaviours and
 * overrides, and queues the references it meets. Once the whole file is built, ResolveRefs turns
 * the queued references into pointers, so an object may refer to one that stands later in the
 * file. Loading a template can start another read inside the current one, which is why the
 * templates in progress are tracked per thread. A failed read hands out no objects, only an error.
 */
#include "platform/data/SceneFile.h"

#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/JsonFields.h"
#include "platform/data/JsonText.h"

#include <filesystem>
#include <map>
#include <set>

using json = nlohmann::ordered_json;

namespace {

// Templates that are being read, so that a template that instances itself fails
// instead of recursing forever (they are known by their normalised paths, so
// "a.json" and "./a.json" are one template). Per thread: a read runs on one.
std::set<std::string>& TemplatesInProgress() {
    thread_local std::set<std::string> inProgress;
    return inProgress;
}

// Holds the state of one file's read: its ids, its queued references and its first error.
// BuildObject must have finished for the whole file before ResolveRefs runs. The pointers in ids_
// and in the queue lead into trees owned by the caller, so those trees must live until the
// references are resolved. Each file gets its own Builder, so the ids inside a template are not
// visible to the file that instances it.
class Builder {
public:
    Builder(World& world, std::string file) : world_(world), reader_(std::move(file)) {}

    std::unique_ptr<SceneObject> BuildObject(const json& j, const std::string& at);
    bool ResolveRefs();
    bool failed() const { return reader_.failed(); }
    std::string error() const { return reader_.error().ToString(); }
    bool Fail(const std::string& at, std::string message) {
        return reader_.Fail(at, std::move(message));
    }

private:
    bool ReadTransform(const json& j, const std::string& at, SceneObject& o);
    bool ReadBehaviour(const json& j, const std::string& at, SceneObject& o);
    bool ApplyOverrides(const json& set, const std::string& at, SceneObject& o);
    bool ReadBehaviourFields(const json& j, const std::string& at, Behaviour& b, bool withType);
    Object* ResolveRef(const PendingRef& r);

    World& world_;
    JsonFieldReader reader_;
    std::map<std::string, SceneObject*> ids_;
};

// Members that are absent leave the transform as it is, so a template instance keeps the position,
// rotation or scale that its JSON does not name.
bool Builder::ReadTransform(const json& j, const std::string& at, SceneObject& o) {
    Vector3 v;
    // This field points at `v` and serves the scale as well. That works because a successful read
    // overwrites all three components.
    FieldRef pos = MakeFieldRef(v);
    if (j.contains("position")) {
        if (!reader_.ReadValue(j["position"], pos, PointerChild(at, "position"))) return false;
        o.SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
        Quaternion q;
        if (!reader_.ReadValue(j["rotation"], MakeFieldRef(q), PointerChild(at, "rotation")))
            return false;
        o.SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        if (!reader_.ReadValue(j["scale"], pos, PointerChild(at, "scale"))) return false;
        o.SetLocalScale(v);
    }
    return true;
}

// Serves both new behaviours and overrides. Only an entry of "behaviours" carries a "type" that
// was already used, so in an override "type" is refused unless the behaviour has a field of that
// name. "enabled" is handled here because it is not read through the field list. When `j` is not
// an object, contains() is false and ReadObject reports the wrong type.
bool Builder::ReadBehaviourFields(const json& j, const std::string& at, Behaviour& b,
                                  bool withType) {
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean())
            return Fail(PointerChild(at, "enabled"),
                        std::string("expected a boolean, found ") + JsonTypeName(j["enabled"]));
        b.SetEnabled(j["enabled"].get<bool>());
    }
    auto visit = [&](FieldVisitor& v) { b.fields(v); };
    if (withType) return reader_.ReadObject(j, at, visit, {"type", "enabled"});
    return reader_.ReadObject(j, at, visit, {"enabled"});
}

bool Builder::ReadBehaviour(const json& j, const std::string& at, SceneObject& o) {
    if (!j.is_object())
        return Fail(at, std::string("expected a behaviour object, found ") + JsonTypeName(j));
    if (!j.contains("type") || !j["type"].is_string())
        return Fail(PointerChild(at, "type"), "expected the behaviour's type name as a string");
    std::string type = j["type"].get<std::string>();
    const BehaviourType* t = BehaviourTypes::Find(type);
    if (!t) return Fail(PointerChild(at, "type"), "unknown behaviour type \"" + type + "\"");
    // A type can be registered without a create function; it can then be found by name but not be
    // made from a file.
    if (!t->create)
        return Fail(PointerChild(at, "type"), "behaviour type \"" + type + "\" cannot be created");
    Behaviour* b = o.AddBehaviour(const_cast<BehaviourType&>(*t));
    return b && ReadBehaviourFields(j, at, *b, true);
}

// Changes behaviours that the instance already has and never adds one. A key is either a behaviour
// type, or a child's path, a colon and a type. Fields that an override does not name keep the
// template's values.
bool Builder::ApplyOverrides(const json& set, const std::string& at, SceneObject& o) {
    if (!set.is_object())
        return Fail(at, std::string("expected an object of overrides, found ") + JsonTypeName(set));
    for (auto it = set.begin(); it != set.end(); ++it) {
        std::string key = it.key();
        std::string at2 = PointerChild(at, key);
        SceneObject* target = &o;
        std::string type = key;
        // A colon next to another colon belongs to a type name and does not separate. "Arm:Health"
        // gives the child "Arm" and the type "Health", while "game::Health" stays whole as a type.
        if (auto colon = key.rfind(':'); colon != std::string::npos &&
                                         (colon == 0 || key[colon - 1] != ':') &&
                                         (colon + 1 >= key.size() || key[colon + 1] != ':')) {
            target = o.Find(key.substr(0, colon));
            type = key.substr(colon + 1);
            if (!target)
                return Fail(at2, "the template has no child \"" + key.substr(0, colon) + "\"");
        }
        const BehaviourType* t = BehaviourTypes::Find(type);
        if (!t) return Fail(at2, "unknown behaviour type \"" + type + "\"");
        Behaviour* b = target->GetBehaviour(*t);
        // Without a child in the key, the search goes on below the root, depth first in child
        // order, and takes the first match. With a child named, only that child is looked at, so a
        // key can single out one of several behaviours of the same type.
        if (!b && target == &o) {
            // The lambda receives itself as `self` because a lambda has no name by which it could
            // call itself.
            auto search = [&](auto& self, SceneObject& s) -> Behaviour* {
                if (Behaviour* found = s.GetBehaviour(*t)) return found;
                for (int i = 0; i < s.childCount(); ++i)
                    if (Behaviour* found = self(self, *s.GetChild(i))) return found;
                return nullptr;
            };
            b = search(search, o);
        }
        if (!b) return Fail(at2, "the template has no behaviour \"" + type + "\"");
        if (!ReadBehaviourFields(it.value(), at2, *b, false)) return false;
    }
    return true;
}

// Creates one object with everything below it and returns null after a recorded failure. On
// failure the partial tree is destroyed while ids_ and the queued references may still point into
// it, so callers must stop at the first null and not go on to ResolveRefs. The order of the steps
// matters: the object comes from its template or from nothing, then its own members are applied
// over that.
std::unique_ptr<SceneObject> Builder::BuildObject(const json& j, const std::string& at) {
    if (!j.is_object()) {
        Fail(at, std::string("expected an object, found ") + JsonTypeName(j));
        return nullptr;
    }
    static const std::set<std::string> keys = {"id",         "name",     "tag",      "layer",
                                               "active",     "position", "rotation", "scale",
                                               "behaviours", "children", "template", "set"};
    // Unknown members are refused before anything is created, so a misspelt name gives an error
    // instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) {
            Fail(PointerChild(at, it.key()),
                 "unknown member \"" + it.key() +
                     "\" (an object has id, name, tag, layer, active, position, rotation, "
                     "scale, behaviours, children, template, set)");
            return nullptr;
        }
    auto stringMember = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_string())
            return Fail(PointerChild(at, key),
                        std::string("expected a string, found ") + JsonTypeName(j[key]));
        out = j[key].get<std::string>();
        return true;
    };

    std::unique_ptr<SceneObject> o;
    if (j.contains("template")) {
        std::string path;
        if (!stringMember("template", path)) return nullptr;
        std::string err;
        SceneObject* t = world_.scenes().LoadTemplate(path, &err);
        if (!t) {
            Fail(PointerChild(at, "template"),
                 "template \"" + path + "\" could not be loaded: " + err);
            return nullptr;
        }
        // The instance is a clone, so the members and overrides applied below change this copy and
        // not the loaded template.
        o = world_.CloneDetached(*t);
    } else {
        if (j.contains("set")) {
            Fail(
                PointerChild(at, "set"),
                "\"set\" overrides fields of a template instance; this object has no \"template\"");
            return nullptr;
        }
        o = world_.CreateDetached("Object");
    }
    if (!stringMember("name", o->name) || !stringMember("tag", o->tag)) return nullptr;
    std::string id;
    if (!stringMember("id", id)) return nullptr;
    // An empty id counts as none, so several objects may have one. Ids are entered while the tree
    // is built, which makes a duplicate show up at the second object that uses it.
    if (!id.empty()) {
        if (ids_.count(id)) {
            Fail(PointerChild(at, "id"), "the id \"" + id + "\" is used twice in this file");
            return nullptr;
        }
        ids_[id] = o.get();
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        // Whatever is not a name or a fitting integer ends as -1, so the single range check below
        // reports these cases too. A number written as 8.0 is refused, because the library does
        // not count it as an integer.
        int layer = -1;
        if (l.is_string())
            layer = world_.layers().NameToLayer(l.get<std::string>());
        else if (!l.is_number_integer() || !JsonToInt(l, layer))
            layer = -1;
        if (layer < 0 || layer >= Layers::kCount) {
            Fail(PointerChild(at, "layer"),
                 "expected a layer name from the project file or a number 0..31");
            return nullptr;
        }
        o->SetLayer(layer);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            Fail(PointerChild(at, "active"),
                 std::string("expected a boolean, found ") + JsonTypeName(j["active"]));
            return nullptr;
        }
        o->SetActive(j["active"].get<bool>());
    }
    if (!ReadTransform(j, at, *o)) return nullptr;
    if (j.contains("behaviours")) {
        const json& bs = j["behaviours"];
        std::string bat = PointerChild(at, "behaviours");
        if (!bs.is_array()) {
            Fail(bat, std::string("expected an array, found ") + JsonTypeName(bs));
            return nullptr;
        }
        for (size_t i = 0; i < bs.size(); ++i)
            if (!ReadBehaviour(bs[i], PointerChild(bat, i), *o)) return nullptr;
    }
    // Overrides come after the object's own behaviours and before its "children". They can
    // therefore reach what the template brought and what "behaviours" added, but not the children
    // listed in this same JSON object.
    if (j.contains("set") && !ApplyOverrides(j["set"], PointerChild(at, "set"), *o)) return nullptr;
    if (j.contains("children")) {
        const json& cs = j["children"];
        std::string cat = PointerChild(at, "children");
        if (!cs.is_array()) {
            Fail(cat, std::string("expected an array, found ") + JsonTypeName(cs));
            return nullptr;
        }
        for (size_t i = 0; i < cs.size(); ++i) {
            std::unique_ptr<SceneObject> c = BuildObject(cs[i], PointerChild(cat, i));
            if (!c) return nullptr;
            o->AddChild(std::move(c));
        }
    }
    return o;
}

// Finds what a queued reference means and returns a scene object or a behaviour, whichever the
// field holds. A string is a template path, and an object names something in this file by id. Null
// means that a failure was recorded.
Object* Builder::ResolveRef(const PendingRef& r) {
    const FieldRef& f = r.field;
    SceneObject* target = nullptr;
    std::string component;
    if (r.value.is_string()) {
        std::string path = r.value.get<std::string>();
        std::string err;
        target = world_.scenes().LoadTemplate(path, &err);
        if (!target) {
            Fail(r.pointer, "template \"" + path + "\" could not be loaded: " + err);
            return nullptr;
        }
    } else {
        // The key is known to exist, since ReadValue queues an object only when it contains "ref".
        // Looking up a missing key in a const JSON object would be undefined behaviour.
        const json& ref = r.value["ref"];
        for (auto it = r.value.begin(); it != r.value.end(); ++it)
            if (it.key() != "ref" && it.key() != "component") {
                Fail(PointerChild(r.pointer, it.key()),
                     "a reference has only \"ref\" and \"component\"");
                return nullptr;
            }
        if (!ref.is_string()) {
            Fail(PointerChild(r.pointer, "ref"),
                 std::string("expected an object id string, found ") + JsonTypeName(ref));
            return nullptr;
        }
        std::string id = ref.get<std::string>();
        std::string rest;
        // The first slash ends the id and the rest is a path below that object: "gun/Barrel/Tip"
        // looks up the id "gun" and then its descendant "Barrel/Tip". This is how a reference
        // reaches inside a template instance, whose own ids are not in ids_.
        if (auto slash = id.find('/'); slash != std::string::npos) {
            rest = id.substr(slash + 1);
            id = id.substr(0, slash);
        }
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            Fail(PointerChild(r.pointer, "ref"), "no object with id \"" + id + "\" in this file");
            return nullptr;
        }
        target = rest.empty() ? it->second : it->second->Find(rest);
        if (!target) {
            Fail(PointerChild(r.pointer, "ref"),
                 "object \"" + id + "\" has no descendant \"" + rest + "\"");
            return nullptr;
        }
        if (r.value.contains("component")) {
            if (!r.value["component"].is_string()) {
                Fail(PointerChild(r.pointer, "component"), "expected a behaviour type name");
                return nullptr;
            }
            component = r.value["component"].get<std::string>();
        }
    }
    // A field that holds an object takes the target itself, so a "component" there is refused
    // rather than ignored.
    if (f.refToObject) {
        if (!component.empty()) {
            Fail(r.pointer, "this field holds an object, not a behaviour; drop \"component\"");
            return nullptr;
        }
        return target;
    }
    const BehaviourType* wanted = nullptr;
    if (!component.empty()) {
        wanted = BehaviourTypes::Find(component);
        if (!wanted) {
            Fail(PointerChild(r.pointer, "component"),
                 "unknown behaviour type \"" + component + "\"");
            return nullptr;
        }
    }
    // The first behaviour that fits is taken, in the order of the object's list, and descendants
    // are not searched. "component" only narrows the choice: the field must accept the behaviour
    // as well, because ResolveRefs assigns it without a further check of the type.
    for (auto& b : target->behaviours())
        if ((!wanted || wanted->isInstance(*b)) && f.accepts(b.get())) return b.get();
    Fail(r.pointer, "\"" + target->name + "\" has no behaviour " +
                        (component.empty() ? f.refTypeName : component) +
                        " for this field (expected " + f.refTypeName + ")");
    return nullptr;
}

// Stops at the first reference that cannot be resolved. Those before it are already assigned, so
// the caller has to discard the whole tree on failure.
bool Builder::ResolveRefs() {
    for (const PendingRef& r : reader_.pendingRefs()) {
        Object* o = ResolveRef(r);
        if (!o) return false;
        static_cast<RefBase*>(r.field.ptr)->assign(o);
    }
    return true;
}

// Reads the file `name` of the assets folder; the path must stay inside it.
bool ReadText(World& world, const std::string& name, std::string& text, std::string& error) {
    std::string why;
    if (ReadAssetText(world.assetsDir(), name, text, why)) return true;
    error = Quoted(name) + ": " + why;
    return false;
}

bool Parse(std::string_view text, const std::string& name, json& out, std::string& error) {
    if (ParseJsonText(text, out, error)) return true;
    error = EscapeControl(name) + ": " + error;
    return false;
}

// How many templates may be read one inside another.
constexpr size_t kMaxTemplateNesting = 32;

} // namespace

// Clears `roots` at once and fills it only when everything has succeeded, so after a failure it is
// empty and not half built. The objects gather in `built` until then.
bool ReadSceneJson(World& world, std::string_view text, const std::string& name,
                   std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error) {
    roots.clear();
    json doc;
    if (!Parse(text, name, doc, error)) return false;
    Builder b(world, name);
    std::vector<std::unique_ptr<SceneObject>> built;
    auto fail = [&] {
        error = b.error();
        return false;
    };
    if (!doc.is_object()) {
        b.Fail("",
               std::string("expected a scene {\"objects\": [...]}, found ") + JsonTypeName(doc));
        return fail();
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            b.Fail(PointerChild("", it.key()),
                   "unknown member \"" + it.key() + "\" (a scene has \"objects\")");
            return fail();
        }
    // "objects" may be left out: the document {} is a valid scene with no objects.
    if (doc.contains("objects")) {
        const json& objs = doc["objects"];
        if (!objs.is_array()) {
            b.Fail("/objects", std::string("expected an array, found ") + JsonTypeName(objs));
            return fail();
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            std::unique_ptr<SceneObject> o = b.BuildObject(objs[i], PointerChild("/objects", i));
            if (!o) return fail();
            built.push_back(std::move(o));
        }
    }
    // One pass after the last root, so references may cross between roots in either direction.
    if (!b.ResolveRefs()) return fail();
    roots = std::move(built);
    return true;
}

bool ReadSceneFile(World& world, const std::string& name,
                   std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error) {
    std::string text;
    // A made scene has its text supplied by the scene manager instead of a file, and then takes
    // the same route through ReadSceneJson.
    if (world.scenes().IsMadeScene(name)) {
        if (!world.scenes().MakeSceneText(name, text, error)) return false;
    } else if (!ReadText(world, name, text, error)) {
        return false;
    }
    return ReadSceneJson(world, text, name, roots, error);
}

// The JSON document is itself the root object, without the "objects" wrapper of a scene. `name`
// serves both in errors and, normalised, as the key that detects a template within itself.
std::unique_ptr<SceneObject> ReadTemplateJson(World& world, std::string_view text,
                                              const std::string& name, std::string& error) {
    json doc;
    if (!Parse(text, name, doc, error)) return nullptr;
    const std::string key = std::filesystem::path(name).lexically_normal().string();
    if (TemplatesInProgress().count(key)) {
        error = EscapeControl(name) + ": the template instances itself";
        return nullptr;
    }
    // The set holds the templates still open on this thread, so its size is the present depth.
    // With 32 of them open, the next one is refused.
    if (TemplatesInProgress().size() >= kMaxTemplateNesting) {
        error = EscapeControl(name) + ": templates nested more than " +
                std::to_string(kMaxTemplateNesting) + " deep";
        return nullptr;
    }
    // The key stays in the set while references are resolved too, because a reference given as a
    // path also loads a template.
    TemplatesInProgress().insert(key);
    Builder b(world, name);
    std::unique_ptr<SceneObject> root = b.BuildObject(doc, "");
    bool ok = root && b.ResolveRefs();
    // Removed before the result is looked at, so that a failed read does not make a later read of
    // the same template look like a recursion.
    TemplatesInProgress().erase(key);
    if (!ok) {
        error = b.error();
        return nullptr;
    }
    return root;
}

std::unique_ptr<SceneObject> ReadTemplateFile(World& world, const std::string& name,
                                              std::string& error) {
    std::string text;
    if (!ReadText(world, name, text, error)) return nullptr;
    return ReadTemplateJson(world, text, name, error);
}
