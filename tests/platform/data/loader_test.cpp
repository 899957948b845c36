/*
 * Checks how scene JSON becomes live objects: fields, references, template instances and the
 * errors for broken input. The fixture writes two templates to a temporary directory and builds a
 * world on it. The Spawner behaviour exposes one field of each kind under test and records its
 * creation in the shared trace. The good scenes are compared object by object. The broken ones
 * must give an error naming the place, leave no object or scene behind and run no hook.
 */
#include "support/TestWorld.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

enum class Kind { Normal, Fire, Ice };
} // namespace
// The unnamed namespace is closed around this line so that the macro stands at global scope. The
// strings are the names accepted in JSON, and the numbers must stay in step with the enumerators:
// "Ice" gives 2, which is Kind::Ice.
VOLLEY_ENUM(Kind, {{"Normal", 0}, {"Fire", 1}, {"Ice", 2}});

namespace {

class Spawner : public Behaviour {
public:
    int rows = 1;
    float spacing = 1.5f;
    std::string label;
    Kind kind = Kind::Normal;
    Vector3 offset;
    Color tint;
    // In JSON a reference to an object is {"ref": id}, where the id may be followed by a path to a
    // child, as in "root/Top".
    Ref<SceneObject> target;
    Ref<Spawner> partner;
    // It has the same C++ type as target, but it is given a template's path as a plain string
    // instead of a ref.
    Ref<SceneObject> prefab;
    std::vector<int> counts;
    // The strings are the keys the loader accepts for this type. A key that is not visited, such
    // as "rowz", is reported as an unknown field, so a new member has to be added here to be
    // loadable.
    void fields(FieldVisitor& v) override {
        v("rows", rows);
        v("spacing", spacing);
        v("label", label);
        v("kind", kind);
        v("offset", offset);
        v("tint", tint);
        v("target", target);
        v("partner", partner);
        v("prefab", prefab);
        v("counts", counts);
    }
    // The trace holds the object's name, so a test can tell which objects had their hooks run.
    void OnCreate() override { Trace().push_back("create " + object().name); }
};

// It declares no fields of its own, yet "enabled" can be set on it, as one of the broken cases
// shows.
class Tagger : public Behaviour {};

// Both types are registered during static initialization, before a scene names them.
const bool registered = (BehaviourTypes::Register<Spawner>("Spawner"),
                         BehaviourTypes::Register<Tagger>("Tagger"), true);

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("volley_loader_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        // The template refers to its own child through its own id, "root". Each instance must turn
        // this into a reference to its own copy of Top.
        std::ofstream(dir / "templates" / "platform.json") << R"({
            "name": "Platform", "tag": "Ground", "id": "root",
            "behaviours": [{"type": "Spawner", "rows": 2, "target": {"ref": "root/Top"}}],
            "children": [{"name": "Top", "position": [0, 1, 0], "behaviours": [{"type": "Tagger"}]}]
        })";
        // This template names itself, so the loader has to notice the loop instead of instancing
        // without end.
        std::ofstream(dir / "templates" / "loop.json") << R"({"template": "templates/loop.json"})";
        // Layer 8 gets a name because the scenes refer to layers by name.
        w = std::make_unique<TestWorld>(1, 1.0 / 60, dir.string());
        (*w)->layers().SetName(8, "Ground");
    }
    void TearDown() override {
        w.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<TestWorld> w;
};

TEST_F(LoaderTest, ReadsObjectsFieldsAndReferences) {
    // A refers to "b", which comes later in the file, so references can be resolved only once the
    // objects exist.
    Scene* s = w->LoadJson(R"({"objects": [
        {"id": "a", "name": "A", "tag": "Enemy", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2],
         "behaviours": [{"type": "Spawner", "rows": 4, "spacing": 0.5, "label": "x", "kind": "Ice",
                         "offset": [1, 0, 0], "tint": "#FF000080", "target": {"ref": "b"},
                         "partner": {"ref": "b", "component": "Spawner"}, "prefab": "templates/platform.json",
                         "counts": [3, 2, 1]}]},
        {"id": "b", "name": "B", "active": false, "behaviours": [{"type": "Spawner", "enabled": false}],
         "children": [{"name": "Kid"}]}
    ]})");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->rootCount(), 2);
    SceneObject* a = s->GetRootObjects()[0];
    SceneObject* b = s->GetRootObjects()[1];
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_NEAR(a->position().z, 3, 1e-5);
    // The yaw of 90 degrees turns forward from +z to +x.
    EXPECT_NEAR(a->forward().x, 1, 1e-5);
    EXPECT_NEAR(a->localScale().y, 2, 1e-5);
    Spawner* sp = a->GetBehaviour<Spawner>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->rows, 4);
    EXPECT_FLOAT_EQ(sp->spacing, 0.5f);
    EXPECT_EQ(sp->kind, Kind::Ice);
    // The last pair of hex digits is the alpha: 80 is 128, so a is 128 / 255, about 0.502.
    EXPECT_NEAR(sp->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(sp->target.get(), b);
    // The component is named in the JSON here; the template test leaves it out and the type of the
    // Ref decides.
    EXPECT_EQ(sp->partner.get(), b->GetBehaviour<Spawner>());
    ASSERT_TRUE(sp->prefab);
    EXPECT_EQ(sp->prefab->name, "Platform");
    EXPECT_FALSE(sp->prefab->activeInHierarchy()) << "templates never go live";
    EXPECT_EQ(sp->counts, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetBehaviour<Spawner>()->enabled());
    // B is inactive and the platform template is not live, so neither of their Spawners appears in
    // the trace.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"create A"}))
        << "inactive objects wait for their hooks";
}

TEST_F(LoaderTest, TemplateInstancesTakeOverrides) {
    Scene* s = w->LoadJson(R"({"objects": [
        {"id": "p", "template": "templates/platform.json", "name": "Platform 2", "position": [0, 0, 24],
         "set": {"Spawner": {"rows": 3, "label": "second"}},
         "children": [{"name": "Extra"}]},
        {"name": "Watcher", "behaviours": [{"type": "Spawner", "target": {"ref": "p/Top"},
                                            "partner": {"ref": "p"}}]}
    ]})");
    ASSERT_NE(s, nullptr);
    SceneObject* p = s->GetRootObjects()[0];
    EXPECT_EQ(p->name, "Platform 2");
    EXPECT_EQ(p->tag, "Ground");
    EXPECT_NEAR(p->position().z, 24, 1e-5);
    // The template's own child Top comes first, and the child listed on the instance is added
    // after it.
    ASSERT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(1)->name, "Extra");
    Spawner* sp = p->GetBehaviour<Spawner>();
    // The "set" member is applied over the template's values, replacing its rows of 2 with 3.
    EXPECT_EQ(sp->rows, 3);
    EXPECT_EQ(sp->label, "second");
    EXPECT_EQ(sp->target.get(), p->Find("Top"))
        << "references inside the template point into the instance";
    // The instance moved by 24 along z alone, so Top keeps its height of 1 in world space.
    EXPECT_NEAR(sp->target->position().y, 1, 1e-5);
    Spawner* watcher = s->GetRootObjects()[1]->GetBehaviour<Spawner>();
    // From outside, the instance's id "p" leads into the template's children, although Top has no
    // id of its own.
    EXPECT_EQ(watcher->target.get(), p->Find("Top"));
    EXPECT_EQ(watcher->partner.get(), sp);
}

struct BadCase {
    const char* what;
    const char* json;
    // It is matched as a substring, so some cases leave out the file name.
    const char* expected; // a part of the error
};

TEST_F(LoaderTest, BrokenFilesNameTheFilePointerAndWhatWasExpected) {
    // The place is given as a path of member names and zero-based indices: counts/1 is the second
    // element of counts. An object without a name appears as "Object" in the message.
    const BadCase cases[] = {
        {"unknown type", R"({"objects": [{"behaviours": [{"type": "Nope"}]}]})",
         "bad.json: /objects/0/behaviours/0/type: unknown behaviour type \"Nope\""},
        {"unknown field", R"({"objects": [{"behaviours": [{"type": "Spawner", "rowz": 1}]}]})",
         "bad.json: /objects/0/behaviours/0/rowz: unknown field \"rowz\""},
        {"wrong value type",
         R"({"objects": [{"behaviours": [{"type": "Spawner", "rows": "three"}]}]})",
         "bad.json: /objects/0/behaviours/0/rows: expected a whole number, found a string"},
        {"fraction for an int",
         R"({"objects": [{"behaviours": [{"type": "Spawner", "rows": 1.5}]}]})",
         "/objects/0/behaviours/0/rows: expected a whole number"},
        {"bad enum name", R"({"objects": [{"behaviours": [{"type": "Spawner", "kind": "Lava"}]}]})",
         "/objects/0/behaviours/0/kind: expected one of \"Normal\", \"Fire\", \"Ice\""},
        {"wrong vector size", R"({"objects": [{"position": [1, 2]}]})",
         "/objects/0/position: expected an array of 3 numbers"},
        {"bad list element",
         R"({"objects": [{"behaviours": [{"type": "Spawner", "counts": [1, "x"]}]}]})",
         "/objects/0/behaviours/0/counts/1: expected a whole number"},
        {"dangling reference",
         R"({"objects": [{"behaviours": [{"type": "Spawner", "target": {"ref": "ghost"}}]}]})",
         "/objects/0/behaviours/0/target/ref: no object with id \"ghost\""},
        {"reference to a missing behaviour",
         R"({"objects": [{"id": "x"}, {"behaviours": [{"type": "Spawner", "partner": {"ref": "x"}}]}]})",
         "/objects/1/behaviours/0/partner: \"Object\" has no behaviour"},
        {"missing template", R"({"objects": [{"template": "templates/none.json"}]})",
         "/objects/0/template: template \"templates/none.json\" could not be loaded"},
        {"self-instancing template", R"({"objects": [{"template": "templates/loop.json"}]})",
         "instances itself"},
        {"override with a wrong value",
         R"({"objects": [{"template": "templates/platform.json", "set": {"Tagger": {"enabled": 3}}}]})",
         "/objects/0/set/Tagger/enabled: expected a boolean"},
        {"unknown layer", R"({"objects": [{"layer": "Lava"}]})",
         "/objects/0/layer: expected a layer name"},
        {"unknown object member", R"({"objects": [{"colour": 1}]})",
         "/objects/0/colour: unknown member"},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
         "/objects/1/id: the id \"a\" is used twice"},
        {"not JSON", R"({"objects": [)", "bad.json: not valid JSON"},
        {"not a scene", R"([1, 2])", "bad.json: /: expected a scene"},
    };
    (*w)->scenes().LoadTemplate(
        "templates/platform.json"); // cached templates stay; count from here
    for (const BadCase& c : cases) {
        Trace().clear();
        // Both counts are taken anew for each case, so a leak is blamed on the case that caused it
        // and not on those after it.
        size_t live = HandleTable::LiveCount();
        int scenes = (*w)->scenes().sceneCount();
        std::string error = w->LoadError(c.json, "bad.json");
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << c.what << ": got \"" << error << "\"";
        EXPECT_EQ((*w)->scenes().sceneCount(), scenes) << c.what;
        EXPECT_EQ(HandleTable::LiveCount(), live)
            << c.what << ": a failed load leaves no objects behind";
        // Hooks must wait until the whole scene has loaded, since an error may come after valid
        // objects have been read.
        EXPECT_TRUE(Trace().empty()) << c.what << ": no hook of a failed load runs";
    }
}

} // namespace
