/*
 * Feeds animator controllers, clips and scenes written as JSON to the loader, then checks the
 * reported error or the resulting motion. The table of broken inputs runs through one
 * parameterised body, which parses each text and compares file, pointer and message. The later
 * tests put files in the scratch asset folder first, because the loader finds clip and controller
 * files by their path relative to it. They follow an error out of a clip file, an Animator whose
 * controller file is absent, and a scene whose Animator moves a child object.
 */
#include "AnimTestSupport.h"

namespace {

// One broken document and the error it must give. `pointer` is compared whole, `message` as a
// substring. Pointers count array elements from 0, so "/states/1/name" is the name of the second
// state, and an empty pointer stands for the whole document.
struct BrokenCase {
    const char* json;
    const char* pointer;
    const char* message; // a part of the message
};

// Adds nothing to the base class; it gives the suite a name to instantiate and GetParam() its
// type.
class BrokenControllerTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenControllerTest, NamesFilePointerAndWhatWasExpected) {
    LoadError error;
    // The JSON goes in as text. The path is the name the error must carry back in `error.file`, so
    // the test needs no file of that name.
    auto c = ParseAnimatorController(GetParam().json, "animations/broken.controller.json",
                                     ScratchAssets(), error);
    // These are EXPECTs, not ASSERTs, so a case that goes wrong shows every mismatch in one run.
    EXPECT_FALSE(c);
    EXPECT_EQ(error.file, "animations/broken.controller.json");
    EXPECT_EQ(error.pointer, GetParam().pointer);
    // find() returns npos when the part is absent. The whole error is printed then, since the bare
    // comparison would only show two numbers.
    EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.ToString();
}

// Macros rather than constants, because the compiler joins only adjacent string literals. `R"({)"
// CLIP_A R"(, "states": [)" STATE_A R"(]})"` becomes one document with a clip "A" and a state that
// plays it.
#define STATE_A R"({"name": "A", "clip": "A"})"
#define CLIP_A R"("clips": {"A": {"length": 1}})"

// Where an input breaks more than one rule, the row also pins which error is reported. `{"stats":
// []}` lacks "states" too, yet the unknown member is named; "exitTme" is named before the
// transition is faulted for having no exit time. A required member that is absent is reported at
// the object that should hold it, as with "value" at /anyState/0/conditions/0, but a clip without
// a length is reported at /clips/A/length. Key times 1 and 0.5 blame the second key, keys/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenControllerTest,
    ::testing::Values(
        BrokenCase{"{ not json", "", "not valid JSON"},
        BrokenCase{"[]", "", "expected an object, found an array"},
        BrokenCase{R"({"parameters": []})", "", "missing member \"states\""},
        BrokenCase{R"({"states": []})", "/states", "non-empty array"},
        BrokenCase{R"({"stats": []})", "/stats", "unknown member \"stats\""},
        BrokenCase{
            R"({"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
            "/parameters/0/type", "\"bool\", \"int\", \"float\" or \"trigger\""},
        BrokenCase{
            R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
            "/parameters/0/default", "expected a whole number, found a number"},
        BrokenCase{R"({"states": [{"name": "A", "clip": "Nope"}]})", "/states/0/clip",
                   "no clip named \"Nope\""},
        BrokenCase{R"({)" CLIP_A R"(, "states": [{"name": "A", "clip": "A", "speed": "fast"}]})",
                   "/states/0/speed", "expected a number, found a string"},
        BrokenCase{R"({)" CLIP_A R"(, "states": [)" STATE_A R"(, )" STATE_A R"(]})",
                   "/states/1/name", "a second state \"A\""},
        BrokenCase{R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                   "/states/0/transitions/0/to", "no state named \"B\""},
        BrokenCase{R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTme": 1}]}]})",
                   "/states/0/transitions/0/exitTme", "unknown member \"exitTme\""},
        BrokenCase{R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                   "/states/0/transitions/0", "needs conditions or an \"exitTime\""},
        BrokenCase{
            R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Q", "mode": "true"}]}]}]})",
            "/states/0/transitions/0/conditions/0/parameter", "no parameter named \"Q\""},
        BrokenCase{R"({"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}],
                      "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "greater"}]}]})",
                   "/anyState/0/conditions/0/mode", "\"true\" or \"false\""},
        BrokenCase{R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}],
                      "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "equals"}]}]})",
                   "/anyState/0/conditions/0", "missing member \"value\""},
        BrokenCase{
            R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A", "speedParameter": "P"}]})",
            "/states/0/speedParameter", "no float parameter named \"P\""},
        BrokenCase{
            R"({"clips": {"A": {"curves": [{"path": "", "property": "position", "keys": [[0, 1, 2]]}]}},
                      "states": [)" STATE_A R"(]})",
            "/clips/A/curves/0/keys/0", "expected a key [time, x, y, z]"},
        BrokenCase{
            R"({"clips": {"A": {"curves": [{"path": "", "property": "position", "keys": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]}},
                      "states": [)" STATE_A R"(]})",
            "/clips/A/curves/0/keys/1", "increasing"},
        BrokenCase{
            R"({"clips": {"A": {"curves": [{"path": "", "property": "colour", "keys": [[0, 0, 0, 0]]}]}},
                      "states": [)" STATE_A R"(]})",
            "/clips/A/curves/0/property", "\"position\", \"rotation\" or \"scale\""},
        BrokenCase{R"({"clips": {"A": {"events": [{"time": 0.5}]}}, "states": [)" STATE_A R"(]})",
                   "/clips/A/events/0", "needs \"time\" and \"function\""},
        BrokenCase{R"({"clips": {"A": {}}, "states": [)" STATE_A R"(]})", "/clips/A/length",
                   "clip length > 0"},
        BrokenCase{R"({"clips": {"A": "animations/none.clip.json"}, "states": [)" STATE_A R"(]})",
                   "/clips/A", "cannot read the clip file"},
        BrokenCase{R"({)" CLIP_A R"(, "states": [)" STATE_A R"(], "defaultState": "Z"})",
                   "/defaultState", "no state named \"Z\""}));

TEST(ControllerFileTest, ErrorsInAClipFileNameThatFile) {
    std::string assets = ScratchAssets();
    // "loop" holds a string where a boolean is needed; the length is valid, so "loop" is the
    // member to be reported.
    WriteAsset(assets, "animations/bad_clip.clip.json", R"({"length": 1, "loop": "yes"})");
    LoadError error;
    auto c = ParseAnimatorController(
        R"({"clips": {"A": "animations/bad_clip.clip.json"}, "states": [{"name": "A", "clip": "A"}]})",
        "animations/uses_bad_clip.controller.json", assets, error);
    EXPECT_FALSE(c);
    // Comparing the full text fixes the layout "file: pointer: message". The pointer starts at the
    // root of the clip file, so it is /loop and not /clips/A/loop, and the file is the clip's
    // although the parser was given the controller's name.
    EXPECT_EQ(error.ToString(),
              "animations/bad_clip.clip.json: /loop: expected true or false, found a string");
}

TEST(ControllerFileTest, MissingControllerIsOneErrorAndTheAnimatorStandsStill) {
    AnimWorld w;
    SceneObject* o = w->CreateObject("Enemy");
    Animator* a = o->AddBehaviour<Animator>();
    // Assigned after AddBehaviour has returned, so the load has to read the path later than that;
    // the error checked below contains it.
    a->controller = "animations/missing.controller.json";
    w.Step();
    // None of these names can be known without a controller. The calls must leave the Animator
    // without a state and log no warning of their own.
    a->SetBool("IsDead", true);
    a->SetTrigger("Jump");
    a->Play("Die");
    // Three more frames would expose a load that is tried again, and logged again, each frame.
    w.Step(3);
    EXPECT_EQ(a->currentStateName(), "");
    int errors = 0, warnings = 0;
    for (const LogLine& line : Log::Lines()) {
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        errors += line.level == LogLevel::Error;
        warnings += line.level == LogLevel::Warning;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(warnings, 0);
    EXPECT_TRUE(w.LogContains(LogLevel::Error,
                              "Animator on 'Enemy': animations/missing.controller.json: "
                              "/: cannot read the controller file"));
}

TEST(ControllerFileTest, SceneFilesLoadAnimatorsWithControllerAndClipFiles) {
    AnimWorld w;
    // The curve lifts "Head" from y = 0 at time 0 to y = 4 at time 1. Its path names a child of
    // the object that carries the Animator.
    WriteAsset(ScratchAssets(), "animations/bob.clip.json", R"({"length": 1, "loop": true,
        "curves": [{"path": "Head", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 4, 0]]}]})");
    WriteAsset(ScratchAssets(), "animations/bob.controller.json", R"({
        "clips": {"Bob": "animations/bob.clip.json"}, "states": [{"name": "Bob", "clip": "Bob"}]})");
    Scene* scene = w.LoadJson(R"({"objects": [{"name": "Buoy", "children": [{"name": "Head"}],
        "behaviours": [{"type": "Animator", "controller": "animations/bob.controller.json", "speed": 2}]}]})");
    // ASSERT, because the lines below dereference the scene.
    ASSERT_NE(scene, nullptr);
    w.Step(1); // 0.125 s at speed 2
    SceneObject* head = scene->GetRootObjects()[0]->Find("Head");
    ASSERT_NE(head, nullptr);
    // 0.125 s at speed 2 is 0.25 s of clip time, a quarter of the way from 0 to 4, hence y = 1.
    EXPECT_NEAR(head->localPosition().y, 1, 1e-5);
}

} // namespace
