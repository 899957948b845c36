#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A listed kind; `onVisit` lets a test act from inside a walk.
class Probe : public Behaviour {
public:
    using ListedAs = Probe;
    std::function<void(Probe&)> onVisit;
};

// Listed under its base's kind.
class SubProbe : public Probe {};

// Not listed at all.
class Plain : public Behaviour {};

Probe* MakeProbe(World& w, const std::string& name) {
    SceneObject* o = w.CreateObject(name);
    o->AddBehaviour<Plain>();
    return o->AddBehaviour<Probe>();
}

std::vector<std::string> Names(World& w) {
    std::vector<std::string> out;
    for (Probe* p : w.components().All<Probe>())
        out.push_back(p->object().name);
    return out;
}

std::vector<std::string> Walk(World& w) {
    std::vector<std::string> seen;
    w.components().ForEach<Probe>([&](Probe& p) {
        seen.push_back(p.object().name);
        if (p.onVisit) p.onVisit(p);
    });
    return seen;
}

using List = std::vector<std::string>;

TEST(ComponentRegistry, ListsEnabledComponentsInTheOrderTheyWereEnabled) {
    TestWorld tw;
    World& w = tw.world();
    Probe* a = MakeProbe(w, "a");
    Probe* b = MakeProbe(w, "b");
    MakeProbe(w, "c");
    w.CreateObject("sub")->AddBehaviour<SubProbe>();
    EXPECT_EQ(Names(w), (List{"a", "b", "c", "sub"}));

    a->SetEnabled(false);
    EXPECT_EQ(Names(w), (List{"b", "c", "sub"}));
    a->SetEnabled(true); // listed again: at the end
    EXPECT_EQ(Names(w), (List{"b", "c", "sub", "a"}));

    b->object().SetActive(false);
    EXPECT_EQ(Names(w), (List{"c", "sub", "a"})) << "an inactive object's components leave";
    b->object().SetActive(true);
    EXPECT_EQ(Names(w), (List{"c", "sub", "a", "b"}));

    SceneObject* off = w.CreateObject("off");
    off->SetActive(false);
    off->AddBehaviour<Probe>();
    EXPECT_EQ(w.components().Count<Probe>(), 4u) << "nothing on an inactive object is listed";

    Destroy(a->object());
    EXPECT_EQ(w.components().Count<Probe>(), 4u) << "destroying waits for the end of the frame";
    tw.Step();
    EXPECT_EQ(Names(w), (List{"c", "sub", "b"}));
    EXPECT_EQ(w.components().First<Probe>()->object().name, "c");
}

TEST(ComponentRegistry, TwoWorldsNeverSeeEachOthersComponents) {
    TestWorld first, second;
    MakeProbe(first.world(), "first.a");
    MakeProbe(second.world(), "second.a");
    MakeProbe(first.world(), "first.b");
    EXPECT_EQ(Names(first.world()), (List{"first.a", "first.b"}));
    EXPECT_EQ(Names(second.world()), (List{"second.a"}));
    first.Step();
    second.Step();
    EXPECT_EQ(Walk(second.world()), (List{"second.a"}));
}

TEST(ComponentRegistry, WalksSurviveChangesMadeDuringThem) {
    TestWorld tw;
    World& w = tw.world();
    Probe* a = MakeProbe(w, "a");
    Probe* b = MakeProbe(w, "b");
    Probe* c = MakeProbe(w, "c");
    Probe* d = MakeProbe(w, "d");
    Probe* e = MakeProbe(w, "e");

    // a disables c (skipped) and lists f (next walk); b turns d's object off;
    // e, already visited, is destroyed at the end of the frame.
    a->onVisit = [&](Probe&) {
        c->SetEnabled(false);
        MakeProbe(w, "f");
    };
    b->onVisit = [&](Probe&) {
        d->object().SetActive(false);
        Destroy(e->object());
    };
    EXPECT_EQ(Walk(w), (List{"a", "b", "e"}));
    EXPECT_EQ(Names(w), (List{"a", "b", "e", "f"}));

    a->onVisit = b->onVisit = nullptr;
    tw.Step();
    EXPECT_EQ(Walk(w), (List{"a", "b", "f"}));

    // Leaving and coming back within one walk: listed once, at the end.
    a->onVisit = [&](Probe& self) {
        self.SetEnabled(false);
        self.SetEnabled(true);
    };
    EXPECT_EQ(Walk(w), (List{"a", "b", "f"}));
    EXPECT_EQ(Names(w), (List{"b", "f", "a"}));

    // A walk inside a walk: the inner one sees the removal the outer one made.
    List inner;
    b->onVisit = [&](Probe&) {
        a->SetEnabled(false);
        inner = Names(w);
    };
    a->onVisit = nullptr;
    EXPECT_EQ(Walk(w), (List{"b", "f"}));
    EXPECT_EQ(inner, (List{"b", "f"}));
}

TEST(ComponentRegistry, ComponentsDestroyedWithTheirSceneLeave) {
    TestWorld tw;
    World& w = tw.world();
    w.scenes().CreateScene("home"); // the active scene, where MakeProbe puts its objects
    Scene* level =
        tw.LoadJson(R"({"objects": [{"name": "x", "children": [{"name": "y"}]}]})", "level.json");
    ASSERT_NE(level, nullptr);
    MakeProbe(w, "kept");
    SceneObject* x = level->GetRootObjects().front();
    x->AddBehaviour<Probe>();
    x->GetChild(0)->AddBehaviour<SubProbe>();
    EXPECT_EQ(Names(w), (List{"kept", "x", "y"}));

    Probe* kept = w.components().First<Probe>();
    kept->onVisit = [&](Probe&) { w.scenes().UnloadSceneAsync(level); };
    EXPECT_EQ(Walk(w), (List{"kept", "x", "y"}));
    tw.Step();
    EXPECT_EQ(Names(w), (List{"kept"}));
}

} // namespace
