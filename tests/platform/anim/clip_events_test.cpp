/*
 * Checks which clip events an Animator delivers, how often and to whom. As the world steps, the
 * animator's clip time passes event times; an AlertObservers event goes to the receivers on the
 * animated object, and an event with another function name goes to a handler added under that
 * name. The observers only record what they hear, so a test compares whole lists and thereby also
 * order and repeats.
 */
#include "AnimTestSupport.h"

#include <vector>

namespace {

class Observer : public Behaviour, public AnimationEventReceiver {
public:
    std::vector<std::string> heard;
    void AlertObservers(const std::string& message) override { heard.push_back(message); }
};

// Takes no events. It sits beside the observers as a behaviour the delivery has to pass over, and
// serves as the owner of a handler.
class Plain : public Behaviour {};

const char* kLoop = R"({
  "clips": {"Loop": {"length": 1, "loop": true, "events": [
    {"time": 0.3, "function": "AlertObservers", "message": "A"},
    {"time": 0.4, "function": "AlertObservers", "message": "B"}]}},
  "states": [{"name": "Loop", "clip": "Loop"}]
})";

// Its events lie on the very ends of the clip, at time 0 and at its full length, where an event is
// most easily missed or sent twice.
const char* kOnce = R"({
  "parameters": [{"name": "IsDead", "type": "bool"}],
  "clips": {
    "Stand": {"length": 1, "loop": true},
    "Die": {"length": 0.5, "events": [
      {"time": 0, "function": "Started", "message": "go"},
      {"time": 0.5, "function": "AlertObservers", "message": "IsDead"}]}},
  "states": [
    {"name": "Stand", "clip": "Stand"},
    {"name": "Die", "clip": "Die"}],
  "anyState": [{"to": "Die", "conditions": [{"parameter": "IsDead", "mode": "true"}]}]
})";

class ClipEventsTest : public ::testing::Test {
protected:
    // Two observers on the figure show that delivery does not stop at the first, and one on the
    // child shows that it does not go down the hierarchy.
    Animator* Make(const char* json) {
        figure = w->CreateObject("Figure");
        observer = figure->AddBehaviour<Observer>();
        second = figure->AddBehaviour<Observer>();
        figure->AddBehaviour<Plain>();
        SceneObject* child = w->CreateObject("Child");
        child->SetParent(figure, false);
        onChild = child->AddBehaviour<Observer>();
        Animator* a = figure->AddBehaviour<Animator>();
        a->SetController(ParseOrFail(json));
        return a;
    }
    using Heard = std::vector<std::string>;

    AnimWorld w;
    SceneObject* figure = nullptr;
    Observer* observer = nullptr;
    Observer* second = nullptr;
    Observer* onChild = nullptr;
};

struct PassCase {
    float speed; // animator speed; the world steps 0.125 s
    int frames;
    // The full list expected after the given frames; empty means that nothing may be heard.
    std::vector<std::string> heard;
};

class ClipEventPassTest : public ClipEventsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ClipEventPassTest, EachEventFiresOncePerPassInOrder) {
    Animator* a = Make(kLoop);
    a->speed = GetParam().speed;
    w.Step(GetParam().frames);
    EXPECT_EQ(observer->heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEventPassTest,
    ::testing::Values(PassCase{1, 2, {}},                    // 0.25 s: before both
                      PassCase{1, 3, {"A"}},                 // 0.375 s
                      PassCase{1, 8, {"A", "B"}},            // one loop
                      PassCase{1, 16, {"A", "B", "A", "B"}}, // each loop again
                      PassCase{4, 1, {"A", "B"}},            // one step of 0.5 s crosses both
                      PassCase{16, 1, {"A", "B", "A", "B"}}, // one step of two loops
                      PassCase{0, 20, {}}));                 // a still clip fires nothing

TEST_F(ClipEventsTest, AlertObserversReachesEveryReceiverOfTheAnimatedObjectOnly) {
    Make(kLoop);
    w.Step(8);
    EXPECT_EQ(observer->heard, (Heard{"A", "B"}));
    EXPECT_EQ(second->heard, (Heard{"A", "B"}));
    EXPECT_TRUE(onChild->heard.empty());
}

TEST_F(ClipEventsTest, DeathClipSendsIsDeadOnceAtItsEnd) {
    Animator* a = Make(kOnce);
    std::vector<std::string> started;
    a->AddEventHandler("Started", [&](const std::string& m) { started.push_back(m); });
    w.Step(2);
    EXPECT_TRUE(started.empty());
    a->SetBool("IsDead", true);
    w.Step(); // enters Die; its first step passes time 0
    // By now the clip has moved from 0 to 0.125 s: the event at time 0 has fired, the one at 0.5 s
    // has not.
    w.Step();
    EXPECT_EQ(started, (Heard{"go"}));
    EXPECT_TRUE(observer->heard.empty());
    w.Step(3); // 0.5 s into Die
    EXPECT_EQ(observer->heard, (Heard{"IsDead"}));
    // The finished clip rests at its end time, which is also the time of the event; resting there
    // must not send it again.
    w.Step(20);
    EXPECT_EQ(observer->heard, (Heard{"IsDead"}));
    EXPECT_EQ(started, (Heard{"go"}));
}

TEST_F(ClipEventsTest, HandlersOfDestroyedOwnersAreDropped) {
    Animator* a = Make(kOnce);
    Plain* owner = figure->GetBehaviour<Plain>();
    int calls = 0;
    // The last argument ties the handler to its owner's life. The handler captures the local
    // counter by reference, so the counter has to outlive the steps below.
    a->AddEventHandler(
        "Started", [&](const std::string&) { ++calls; }, owner);
    w->Destroy(*owner);
    // The destruction is given a step to finish before the clip is played.
    w.Step();
    a->Play("Die");
    w.Step(2);
    EXPECT_EQ(calls, 0);
    // With its handler dropped, the event has no taker, and that is logged instead of passing
    // silently.
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "nothing takes the clip event \"Started\""));
}

TEST_F(ClipEventsTest, ReceiverMayDisableTheAnimatorFromAnEvent) {
    class Stopper : public Behaviour, public AnimationEventReceiver {
    public:
        int calls = 0;
        void AlertObservers(const std::string&) override {
            ++calls;
            // Switches off the animated object while its events are still being delivered. The
            // other three events of this step must be dropped, and the later steps must add none.
            object().SetActive(false);
        }
    };
    SceneObject* o = w->CreateObject("Stopper");
    Stopper* s = o->AddBehaviour<Stopper>();
    Animator* a = o->AddBehaviour<Animator>();
    a->SetController(ParseOrFail(kLoop));
    a->speed = 16; // two loops per step: four events, only the first is delivered
    w.Step(3);
    EXPECT_EQ(s->calls, 1);
}

} // namespace
