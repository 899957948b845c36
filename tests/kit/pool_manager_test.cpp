/*
 * Drives PoolManager directly: CreatePool clones a template into inactive copies under a holder
 * object, ReuseObject hands them out in a ring, and ReturnToPool or a delayed Destroy puts them
 * back under the holder. The fixture writes the templates to a temporary folder, loads a scene
 * with one manager and keeps the arrow template for the tests. Pools belong to a template object,
 * not to its name, and a request never creates a copy: it yields a live one, if need be one still
 * in use, or null.
 */
#include "kit/PoolManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A pooled behaviour that counts how often the pool hands it out again.
class CountingPoolObject : public PoolObject {
public:
    int reuses = 0;
    // The base version still runs, so the copy behaves as a plain PoolObject and the override just
    // adds the count.
    void OnObjectReuse() override {
        PoolObject::OnObjectReuse();
        ++reuses;
    }
};

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BehaviourTypes::Register<CountingPoolObject>("CountingPoolObject");
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("volley_pool_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        // The position and the child are there so that a clone which loses local values or part of
        // the hierarchy is noticed.
        std::ofstream(dir / "templates" / "arrow.json") << R"({
            "name": "Arrow", "position": [1, 2, 3],
            "behaviours": [{"type": "CountingPoolObject"}], "children": [{"name": "Tip"}]})";
        // Shares the name "Arrow" with the first template on purpose, to show that pools are told
        // apart by something other than the name.
        std::ofstream(dir / "templates" / "other_arrow.json")
            << R"({"name": "Arrow", "behaviours": [{"type": "PoolObject"}]})";
        std::ofstream(dir / "templates" / "plain.json") << R"({"name": "Plain"})";
        w = std::make_unique<TestWorld>(1, 0.1, dir.string());
        ASSERT_TRUE(w->LoadJson(R"({"objects": [
            {"name": "Pools", "position": [0, -5, 0], "behaviours": [{"type": "PoolManager"}]}]})"));
        // Instance() finds the manager once the scene above has created it, so this cannot move
        // up.
        manager = PoolManager::Instance();
        ASSERT_NE(manager, nullptr);
        arrow = Template("templates/arrow.json");
    }
    void TearDown() override {
        w.reset();
        std::filesystem::remove_all(dir);
    }
    SceneObject* Template(const std::string& path) {
        SceneObject* t = (*w)->scenes().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    SceneObject* Holder(int index = 0) { return manager->object().GetChild(index); }
    // Each call moves the ring on by one, so the number of calls in a test decides which copy
    // comes next.
    CountingPoolObject* Reuse(Vector3 at) {
        return manager->ReuseObject(*arrow->GetBehaviour<CountingPoolObject>(), at,
                                    Quaternion::identity());
    }

    std::filesystem::path dir;
    std::unique_ptr<TestWorld> w;
    PoolManager* manager = nullptr;
    SceneObject* arrow = nullptr;
};

TEST_F(PoolManagerTest, CreatePoolClonesInactiveCopiesUnderANamedHolder) {
    manager->CreatePool(*arrow, 3);
    ASSERT_EQ(manager->object().childCount(), 1);
    SceneObject* holder = Holder();
    EXPECT_EQ(holder->name, "Arrow pool");
    ASSERT_EQ(holder->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = holder->GetChild(i);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->childCount(), 1) << "the whole template is cloned";
        // The template's y is 2 and the manager stands at y -5. Had the copy kept its world
        // position when parented, its local y would no longer be 2.
        EXPECT_NEAR(copy->localPosition().y, 2, 1e-5) << "local values kept when parented";
        EXPECT_EQ(copy->GetBehaviour<PoolObject>()->poolParent.get(), holder);
    }
    // The key is the instance id of the template object, so the same template must be passed again
    // to reach this pool.
    ASSERT_EQ(manager->poolDictionary.count(arrow->GetInstanceID()), 1u);
    EXPECT_TRUE(manager->poolDictionary[arrow->GetInstanceID()].front().hasPoolObjectComponent);
}

TEST_F(PoolManagerTest, FourRequestsFromAPoolOfThreeHandOutTheFirstAgain) {
    manager->CreatePool(*arrow, 3);
    std::vector<CountingPoolObject*> got;
    // Requests 0, 1 and 2 take the three copies in turn; request 3 finds the ring back at the
    // first one and moves it from x 0 to x 3. That copy has then been reused twice, the others
    // once.
    for (int i = 0; i < 4; ++i)
        got.push_back(Reuse({float(i), 0, 10}));
    for (auto* g : got)
        ASSERT_NE(g, nullptr);
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]);
    EXPECT_TRUE(got[0]->object().activeSelf());
    EXPECT_NEAR(got[0]->object().position().x, 3, 1e-5) << "moved to the fourth position";
    EXPECT_NEAR(got[0]->object().position().z, 10, 1e-5);
    EXPECT_EQ(got[0]->reuses, 2);
    EXPECT_EQ(got[1]->reuses, 1);
}

TEST_F(PoolManagerTest, SecondPoolForTheSameTemplateAddsNothingAndNamesMayRepeat) {
    manager->CreatePool(*arrow, 5);
    manager->CreatePool(*arrow, 10);
    ASSERT_EQ(manager->object().childCount(), 1);
    EXPECT_EQ(Holder()->childCount(), 5);

    SceneObject* other = Template("templates/other_arrow.json");
    manager->CreatePool(*other, 2);
    ASSERT_EQ(manager->object().childCount(), 2);
    EXPECT_EQ(Holder(1)->name, "Arrow pool");
    EXPECT_EQ(Holder(1)->childCount(), 2);
    EXPECT_EQ(manager->poolDictionary.size(), 2u);
}

TEST_F(PoolManagerTest, ReuseWithoutALiveInstanceGivesNone) {
    EXPECT_EQ(Reuse({}), nullptr) << "no pool for the template";
    EXPECT_TRUE(manager->object().childCount() == 0) << "no pool made on demand";

    manager->CreatePool(*arrow, 0);
    EXPECT_EQ(Reuse({}), nullptr) << "an empty pool";
    EXPECT_EQ(manager->ReuseObject(Ref<PoolObject>(), {}, Quaternion::identity()), nullptr)
        << "an empty template handle";
}

TEST_F(PoolManagerTest, DestroyedInstancesAreSkippedAndAFullyDeadPoolGivesNone) {
    manager->CreatePool(*arrow, 3);
    SceneObject* holder = Holder();
    SceneObject* first = holder->GetChild(0);
    SceneObject* third = holder->GetChild(2);
    Destroy(*first);
    // The step lets the destruction take effect. The ring then passes over the dead first copy, so
    // the next two requests give the second and the third.
    w->Step();
    CountingPoolObject* a = Reuse({});
    ASSERT_NE(a, nullptr);
    EXPECT_NE(&a->object(), first);
    EXPECT_EQ(&Reuse({})->object(), third);

    // Counting down keeps the remaining indexes valid even if a child leaves the list at once.
    for (int i = holder->childCount() - 1; i >= 0; --i)
        Destroy(*holder->GetChild(i));
    w->Step();
    EXPECT_EQ(Reuse({}), nullptr);
    // A ring of dead copies must not be searched without end, nor be left by the first search in a
    // state that breaks the next.
    EXPECT_EQ(Reuse({}), nullptr) << "asking again still ends";
}

TEST_F(PoolManagerTest, InstanceWithoutPoolObjectIsPlacedButGivesNone) {
    SceneObject* plain = Template("templates/plain.json");
    manager->CreatePool(*plain, 1);
    // Plain carries no PoolObject that could be passed to ReuseObject, so the test works on the
    // pool's entry itself. It is taken by reference, so that the calls below act on the stored
    // instance.
    PoolManager::ObjectInstance& inst = manager->poolDictionary[plain->GetInstanceID()].front();
    EXPECT_FALSE(inst.hasPoolObjectComponent);
    EXPECT_EQ(inst.GetPoolObject(), nullptr);
    inst.Reuse({4, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(inst.gameObject->activeSelf());
    EXPECT_NEAR(inst.gameObject->position().x, 4, 1e-5);
}

TEST_F(PoolManagerTest, ReusedInstanceKeepsItsUsersParentUntilReturned) {
    manager->CreatePool(*arrow, 2);
    SceneObject* bow = (*w)->CreateObject("Bow");
    bow->SetPosition({0, 0, 7});
    CountingPoolObject* a = Reuse({0, 0, 8});
    a->object().SetParent(bow);
    // With two copies, this request takes the other one and the next takes `a`, which is still
    // parented to the bow.
    Reuse({});
    Reuse({}); // the ring comes round to `a` again
    EXPECT_EQ(a->object().parent(), bow) << "reuse does not re-parent";
    a->ReturnToPool();
    EXPECT_EQ(a->object().parent(), Holder());
    // The last reuse put `a` at world z 0 while the bow stands at z 7, a local z of -7. Keeping
    // that local value under the holder would move the arrow; keeping the world value leaves it at
    // 0.
    EXPECT_NEAR(a->object().position().z, 0, 1e-5) << "world placement kept on return";
}

TEST_F(PoolManagerTest, DelayedReturnHappensOncePerUse) {
    manager->CreatePool(*arrow, 1);
    SceneObject* bow = (*w)->CreateObject("Bow");
    CountingPoolObject* a = Reuse({});
    a->object().SetParent(bow);
    a->Destroy(1.0f);
    EXPECT_TRUE(a->destroyActivated);
    w->StepSeconds(0.5);
    a->Destroy(0.1f); // ignored: one return is already pending
    // Now at 0.9 s. Had the second call counted, the copy would have gone back at about 0.6 s; the
    // first call is due at 1 s, and the next step goes past it.
    w->StepSeconds(0.4);
    EXPECT_TRUE(a->object().activeSelf()) << "the second call started nothing";
    EXPECT_EQ(a->object().parent(), bow);
    w->StepSeconds(0.2);
    EXPECT_FALSE(a->object().activeSelf()) << "returned 1 s after the first call";
    EXPECT_EQ(a->object().parent(), Holder());
    EXPECT_TRUE(a->destroyActivated) << "stays set until the next reuse";

    // The pool has a single copy, so the request must give `a` again, and with it a cleared flag
    // that lets the next Destroy(t) start a new return.
    ASSERT_EQ(Reuse({}), a);
    EXPECT_FALSE(a->destroyActivated);
    a->object().SetParent(bow);
    a->Destroy(0.2f);
    w->StepSeconds(0.3);
    EXPECT_FALSE(a->object().activeSelf()) << "after reuse Destroy(t) works again";
    EXPECT_EQ(a->object().parent(), Holder());
}

} // namespace
