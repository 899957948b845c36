/*
 * Tests copying objects with Instantiate and keeping them across a scene unload. A behaviour lists
 * its copied members in fields(); the copy receives those values, and references that point into
 * the copied hierarchy are turned to the matching parts of the copy. Holder has one member for
 * each kind of reference, and two members outside the list that show what is not carried over.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

enum class Mood { Calm, Angry };
} // namespace
// The unnamed namespace is closed around this line so that the macro expands at global scope. It
// precedes Holder, whose fields() visits a Mood.
VOLLEY_ENUM(Mood, {{"Calm", 0}, {"Angry", 1}});

namespace {

// A nested value with its own fields(), so the copy has to go one level down to find and remap
// `target`.
struct Slot {
    Ref<SceneObject> target;
    int weight = 0;
    void fields(FieldVisitor& v) {
        v("target", target);
        v("weight", weight);
    }
};

class Holder : public Behaviour {
public:
    int count = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    Ref<Holder> self;
    std::vector<Ref<SceneObject>> list;
    Slot slot;
    // Left out of fields() on purpose: the test sets it to 99 and expects the copy to hold the
    // default 0.
    int notAField = 0;
    bool created = false;

    void fields(FieldVisitor& v) override {
        v("count", count);
        v("label", label);
        v("mood", mood);
        v("inner", inner);
        v("outer", outer);
        v("self", self);
        v("list", list);
        v("slot", slot);
    }
    // Records whether `inner` was already set when the hook ran. On the original, AddBehaviour
    // runs this before the test assigns `inner`, so it stays false there. As `created` is not in
    // fields(), a true value on the copy can only come from the copy's own OnCreate.
    void OnCreate() override { created = inner.get() != nullptr; }
};

TEST(CloneTest, CopiesTheHierarchyAndRemapsReferencesInsideTheCopy) {
    TestWorld w;
    SceneObject* outside = w->CreateObject("outside");
    SceneObject* original = w->CreateObject("original");
    original->tag = "Enemy";
    original->SetLayer(3);
    SceneObject* child = w->CreateObject("child");
    child->SetParent(original);
    child->SetLocalPosition({0, 2, 0});
    SceneObject* hidden = w->CreateObject("hidden");
    hidden->SetParent(original);
    hidden->SetActive(false);
    Holder* h = original->AddBehaviour<Holder>();
    h->count = 7;
    h->label = "seven";
    h->mood = Mood::Angry;
    h->inner = child;
    h->outer = outside;
    h->self = h;
    // One reference inside the hierarchy, one outside and one null, which must keep their places
    // in the list.
    h->list = {child, outside, nullptr};
    h->slot = {child, 3};
    h->notAField = 99;

    SceneObject* copy = Instantiate(*original, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name, "original");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    ASSERT_EQ(copy->childCount(), 2);
    SceneObject* copiedChild = copy->GetChild(0);
    EXPECT_NE(copiedChild, child);
    EXPECT_FALSE(copy->GetChild(1)->activeSelf());
    // The copy's root is placed at (5, 0, 0) and the child keeps its local offset (0, 2, 0), so
    // its world position is (5, 2, 0).
    EXPECT_NEAR(copiedChild->position().x, 5, 1e-5);
    EXPECT_NEAR(copiedChild->position().y, 2, 1e-5);
    EXPECT_NE(copy->GetInstanceID(), original->GetInstanceID());

    Holder* c = copy->GetBehaviour<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->created) << "fields are set before the copy's OnCreate";
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->label, "seven");
    EXPECT_EQ(c->mood, Mood::Angry);
    EXPECT_EQ(c->inner.get(), copiedChild);
    EXPECT_EQ(c->outer.get(), outside) << "references outside the copy stay";
    EXPECT_EQ(c->self.get(), c);
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].get(), copiedChild);
    EXPECT_EQ(c->list[1].get(), outside);
    EXPECT_EQ(c->list[2], nullptr);
    EXPECT_EQ(c->slot.target.get(), copiedChild);
    EXPECT_EQ(c->slot.weight, 3);
    EXPECT_EQ(c->notAField, 0) << "only designer-set fields are copied";
    EXPECT_EQ(h->inner.get(), child) << "the original is untouched";
}

TEST(CloneTest, InstantiatingABehaviourReturnsItsCounterpart) {
    TestWorld w;
    SceneObject* t = w->CreateObject("t");
    // A plain Behaviour comes before the Holder, so returning the first behaviour of the copied
    // object would be wrong.
    t->AddBehaviour<Behaviour>();
    Holder* h = t->AddBehaviour<Holder>();
    h->count = 2;
    SceneObject* parent = w->CreateObject("parent");
    // Copies the whole object that owns `h`, puts the copy under `parent`, and returns the Holder
    // on the copy.
    Holder* c = Instantiate(*h, parent);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, h);
    EXPECT_EQ(c->count, 2);
    EXPECT_EQ(c->object().parent(), parent);
}

TEST(CloneTest, ObjectsKeptAcrossLoadsSurviveTheirSceneUnload) {
    TestWorld w;
    Scene* s = w->scenes().CreateScene("level");
    // Has to precede the CreateObject calls, so that both objects belong to the scene that is
    // unloaded.
    w->scenes().SetActiveScene(s);
    SceneObject* kept = w->CreateObject("kept");
    SceneObject* lost = w->CreateObject("lost");
    // Handles are taken because `lost` may not be dereferenced after the unload; the handle can
    // still be asked.
    Ref<SceneObject> keptRef(kept), lostRef(lost);
    DontDestroyOnLoad(*kept);
    w->scenes().UnloadSceneAsync(s);
    // The unload is asynchronous; its result is checked after a frame has run.
    w.Step(1);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(kept->activeInHierarchy());
    EXPECT_FALSE(lostRef);
}

} // namespace
