/*
 * Parses noise profiles from inline JSON and checks their samples against closed-form sines, then
 * steps a world of virtual cameras to see the same waves in each camera's state. The parsing tests
 * also pin the error text, which names the file, the place inside it and what was expected there.
 * The camera tests share one profile between several cameras, so a difference between them can
 * come only from their gains.
 */
#include "VcamTestSupport.h"

#include <cmath>

namespace {

// A failed parse is recorded but does not end the test, and null comes back; a caller that
// dereferences the result needs its own ASSERT.
std::shared_ptr<const NoiseProfile> Parse(const std::string& json) {
    LoadError error;
    auto p = ParseNoiseProfile(json, "inline.json", error);
    EXPECT_TRUE(p) << error.ToString();
    return p;
}

// The phase of 90 degrees turns each sine into a cosine, so x is cos(2πt) and the z angle is
// 10·cos(2πt) degrees, both at their peak at t = 0.
const char* kSine = R"({"position": {"x": [{"amplitude": 1, "frequency": 1, "phase": 90}]},
                        "rotation": {"z": [{"amplitude": 10, "frequency": 1, "phase": 90}]}})";

} // namespace

TEST(NoiseProfile, SumsItsLayersPerChannel) {
    auto p = Parse(R"({"position": {"y": [{"amplitude": 2, "frequency": 0.5},
                                          {"amplitude": 1, "frequency": 2, "phase": 90}]}})");
    ASSERT_TRUE(p);
    // The first layer gives no phase in the JSON, so the expected curve takes whatever phase the
    // parsed profile holds, converted from degrees to radians.
    double phase0 = p->position[1][0].phase * M_PI / 180;
    for (double t : {0.0, 0.3, 1.7}) {
        Vector3 s = p->SamplePosition(t);
        // Frequency 0.5 gives 2π · 0.5 · t = πt, and frequency 2 gives 4πt, with its phase of 90
        // making it a cosine.
        EXPECT_NEAR(s.y, 2 * std::sin(M_PI * t + phase0) + std::cos(4 * M_PI * t), 1e-5);
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(p->SampleRotation(t), Vector3());
    }
}

TEST(NoiseProfile, BadFilesGiveTheFileThePlaceAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"scale": {}})", "/scale: unknown key"},
        {R"({"position": {"w": []}})", "/position/w: unknown axis"},
        {R"({"position": {"x": 3}})", "/position/x: expected an array"},
        {R"({"rotation": {"y": [{"amplitude": "big"}]}})", "/rotation/y/0/amplitude: expected a"},
        {R"({"rotation": {"y": [{"amp": 1}]}})", "/rotation/y/0/amp: unknown key"},
    };
    for (const Case& c : cases) {
        LoadError error;
        EXPECT_FALSE(ParseNoiseProfile(c.json, "bad.json", error)) << c.json;
        EXPECT_NE(error.ToString().find(c.where), std::string::npos) << error.ToString();
        EXPECT_EQ(error.file, "bad.json");
    }
}

TEST(NoiseProfile, TheShippedProfilesLoadAndAMissingOneIsAnError) {
    TestWorld w;
    for (const char* path : {"noise/landing.json", "noise/flying.json"}) {
        LoadError error;
        auto p = LoadNoiseProfile(path, w->assetsDir(), error);
        ASSERT_TRUE(p) << error.ToString();
        // At time 0 a sine without a phase is zero whatever its amplitude, so the sample is taken
        // later.
        EXPECT_NE(p->SamplePosition(0.37), Vector3()) << path;
    }
    LoadError error;
    EXPECT_FALSE(LoadNoiseProfile("noise/none.json", w->assetsDir(), error));
    EXPECT_EQ(error.ToString(),
              "noise/none.json: /: cannot read the noise profile: cannot open: No such file or "
              "directory");
}

TEST(VirtualCamera, NoiseAmplitudeFollowsTheGainAndStopsAtZero) {
    VcamWorld w(0.1);
    auto profile = Parse(kSine);
    VirtualCamera* one = w.Add("One", {0, 0, 0}, 10);
    VirtualCamera* two = w.Add("Two", {0, 0, 0}, 5);
    VirtualCamera* off = w.Add("Off", {0, 0, 0}, 5);
    one->noise.profile = two->noise.profile = off->noise.profile = profile;
    two->noise.amplitudeGain = 2;
    off->noise.amplitudeGain = 0;
    for (int i = 0; i < 4; ++i) {
        w.Step();
        // The first step already moves the noise on by one delta, so frame 0 is compared at t =
        // 0.1, where the cosine is about 0.809.
        float t = 0.1f * (i + 1);
        EXPECT_NEAR(one->State().position.x, std::cos(2 * M_PI * t), 1e-4);
        EXPECT_NEAR(two->State().position.x, 2 * one->State().position.x, 1e-4);
        // Euler angles read back from 0 up to 360. At t = 0.3 the roll is 20·cos(0.6π) = -6.18,
        // expected as 353.82; at t = 0.1 fmod brings 376.18 back to 16.18.
        EXPECT_NEAR(two->State().rotation.eulerAngles().z,
                    std::fmod(360 + 20 * std::cos(2 * M_PI * t), 360.0), 1e-2);
        EXPECT_EQ(off->State().position, Vector3());
        EXPECT_EQ(off->State().rotation, Quaternion::identity());
        EXPECT_EQ(one->object().position(), Vector3()) << "noise never moves the object itself";
        ExpectNear(w.CameraPosition(), one->State().position, 1e-5f);
    }
    one->noise.amplitudeGain = 0;
    w.Step();
    EXPECT_EQ(w.CameraPosition(), Vector3()) << "gain 0 silences the shown camera";
}

TEST(VirtualCamera, FrequencyGainSetsHowFastTheNoiseRuns) {
    VcamWorld w(0.05);
    auto profile = Parse(kSine);
    VirtualCamera* slow = w.Add("Slow", {0, 0, 0}, 10);
    VirtualCamera* fast = w.Add("Fast", {0, 0, 0}, 5);
    slow->noise.profile = fast->noise.profile = profile;
    fast->noise.frequencyGain = 2;
    // Three steps make 0.15 s, which a frequency gain of 2 turns into 0.30 s of noise time.
    w.Step(3);
    EXPECT_NEAR(slow->State().position.x, std::cos(2 * M_PI * 0.15), 1e-4);
    EXPECT_NEAR(fast->State().position.x, std::cos(2 * M_PI * 0.30), 1e-4);
    fast->noise.frequencyGain = 0;
    // The held value is about -0.309. If the gain multiplied the whole elapsed time, a gain of 0
    // would jump back to cos(0) = 1, so it has to scale each step's advance.
    float held = fast->State().position.x;
    w.Step(2);
    EXPECT_NEAR(fast->State().position.x, held, 1e-5) << "frequency gain 0 freezes the noise";
}

TEST(VirtualCamera, ABadProfilePathIsLoggedAndTheCameraStillWorks) {
    VcamWorld w;
    Scene* s = w.LoadJson(R"({"objects": [{"name": "Rig", "position": [1, 2, 3],
        "behaviours": [{"type": "VirtualCamera", "noise": {"profile": "noise/missing.json"}}]}]})");
    // A missing profile must not fail the scene load; it shows up only in the log.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "noise/missing.json: /: cannot read"));
    w.Step();
    ExpectNear(w.CameraPosition(), {1, 2, 3});
}
