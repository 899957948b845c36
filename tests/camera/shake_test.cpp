/*
 * Exercises two separate shakes. One drives the noise gains of a virtual camera: a timed shake
 * sets them at once and fades the amplitude frame by frame, while a flight shake sets steady gains
 * with another profile. The other moves its object's local position while enabled, then puts it
 * back and disables itself. The tests pick the frame time, so elapsed time follows from the number
 * of steps.
 */
#include "camera/CamRigShake.h"
#include "camera/CameraLandingShake.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A virtual camera and the shake component on one object, in a world whose frames last dt seconds.
// The virtual camera is added first, since the component reports an error if it finds none on its
// object when added.
struct ShakeRig {
    explicit ShakeRig(double dt = 0.1) : w(1, dt) {
        SceneObject* o = w->CreateObject("Rig");
        vcam = o->AddBehaviour<VirtualCamera>();
        rig = o->AddBehaviour<CamRigShake>();
    }
    TestWorld w;
    VirtualCamera* vcam = nullptr;
    CamRigShake* rig = nullptr;
};

} // namespace

TEST(CamRigShake, RegistersAndLoadsTheShippedProfiles) {
    ShakeRig r;
    EXPECT_EQ(CamRigShake::instance().get(), r.rig);
    ASSERT_TRUE(r.rig->LandingShakeProfile);
    ASSERT_TRUE(r.rig->FlyingShakeProfile);
    EXPECT_NE(r.rig->LandingShakeProfile, r.rig->FlyingShakeProfile);
}

TEST(CamRigShake, TimedShakeFadesLinearlyToExactlyZeroAndKeepsTheFrequency) {
    ShakeRig r(0.1);
    r.rig->ShakeCamera(7, 1.8f);
    EXPECT_EQ(r.vcam->noise.profile, r.rig->LandingShakeProfile);
    EXPECT_FLOAT_EQ(r.vcam->noise.amplitudeGain, 7) << "full amplitude at once";
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 5);

    float elapsed = 0, previous = 7;
    int frames = 0;
    // The frame cap keeps a fade that never reaches zero from hanging the test.
    while (r.vcam->noise.amplitudeGain > 0 && frames < 100) {
        r.w.Step();
        elapsed += 0.1f;
        ++frames;
        float a = r.vcam->noise.amplitudeGain;
        EXPECT_LT(a, previous);
        // Amplitude is the start value times the share of time left: after 9 frames, 0.9 of 1.8
        // seconds, 7 has fallen to 3.5.
        if (a > 0) EXPECT_NEAR(a, 7 * (1 - elapsed / 1.8f), 1e-3f);
        previous = a;
        if (frames == 9) EXPECT_NEAR(a, 3.5f, 1e-3f) << "half-way";
    }
    EXPECT_EQ(r.vcam->noise.amplitudeGain, 0.0f) << "exactly 0, not a tiny rest";
    // 1.8 s at 0.1 s a frame is 18 frames; adding up rounded frame times may leave a sliver that
    // takes one more.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 19) << "0 in the frame the timer runs out";
    r.w.Step(5);
    EXPECT_EQ(r.vcam->noise.amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 5);
}

TEST(CamRigShake, FlyShakeDuringATimedShakeSwitchesTheProfileButTheFadeGoesOn) {
    ShakeRig r(0.1);
    r.rig->ShakeCamera(4, 1);
    r.w.Step(5);
    // Comes at 0.5 s, when the fade is half done. The flight shake does not cancel the timer, so
    // the next step writes 4 * 0.4 = 1.6 from the old shake.
    r.rig->FlyShake();
    EXPECT_EQ(r.vcam->noise.profile, r.rig->FlyingShakeProfile);
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 1);
    r.w.Step();
    EXPECT_NEAR(r.vcam->noise.amplitudeGain, 4 * 0.4f, 1e-3f) << "still the timed fade";
    // These steps carry the clock from 0.6 s past the 1 s end.
    r.w.Step(6);
    EXPECT_EQ(r.vcam->noise.amplitudeGain, 0.0f) << "the flight noise ends silent";
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 1);
}

TEST(CamRigShake, FlyShakeAloneIsSteady) {
    ShakeRig r;
    r.rig->FlyShake();
    r.w.Step(30);
    EXPECT_EQ(r.vcam->noise.profile, r.rig->FlyingShakeProfile);
    EXPECT_FLOAT_EQ(r.vcam->noise.amplitudeGain, 1);
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 1);
}

TEST(CamRigShake, ASecondShakeRestartsTheFade) {
    ShakeRig r(0.1);
    r.rig->ShakeCamera(7, 1.8f);
    r.w.Step(9);
    // The new shake brings its own start value and full duration: five frames later it is at half
    // of 2. The 0.9 s left of the first shake must not leak in.
    r.rig->ShakeCamera(2, 1);
    EXPECT_FLOAT_EQ(r.vcam->noise.amplitudeGain, 2);
    r.w.Step(5);
    EXPECT_NEAR(r.vcam->noise.amplitudeGain, 1, 1e-3f);
    r.w.Step(5);
    EXPECT_EQ(r.vcam->noise.amplitudeGain, 0.0f);
}

TEST(CamRigShake, AShakeOfTimeZeroNeverFades) {
    ShakeRig r;
    r.rig->ShakeCamera(3, 0);
    // Zero means no timer rather than an instant end, so the amplitude holds until StopShaking
    // clears both gains.
    r.w.Step(50);
    EXPECT_FLOAT_EQ(r.vcam->noise.amplitudeGain, 3);
    EXPECT_FLOAT_EQ(r.vcam->noise.frequencyGain, 5);
    r.rig->StopShaking();
    EXPECT_EQ(r.vcam->noise.amplitudeGain, 0.0f);
    EXPECT_EQ(r.vcam->noise.frequencyGain, 0.0f);
}

TEST(CamRigShake, StopShakingDuringATimedShakeIsOverriddenByTheFade) {
    // The fade keeps writing the amplitude until its timer runs out, as designed:
    // a stop in mid-shake only silences the frequency.
    ShakeRig r(0.1);
    r.rig->ShakeCamera(6, 1);
    r.w.Step(2);
    r.rig->StopShaking();
    r.w.Step();
    // Three frames in all have passed, 0.3 of 1 s, so the fade writes 6 * 0.7 = 4.2 over the
    // stopped amplitude.
    EXPECT_NEAR(r.vcam->noise.amplitudeGain, 6 * 0.7f, 1e-3f);
    EXPECT_EQ(r.vcam->noise.frequencyGain, 0.0f);
}

TEST(CamRigShake, WithoutAVirtualCameraItLogsAndKeepsGoing) {
    TestWorld w;
    auto* rig = w->CreateObject("Bare")->AddBehaviour<CamRigShake>();
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "no VirtualCamera on the object"));
    rig->ShakeCamera(1, 1);
    rig->FlyShake();
    rig->StopShaking();
    w.Step(20);
}

TEST(CameraLandingShake, JittersInXAndYOnlyWithinRangeThenRestoresAndDisables) {
    TestWorld w(7, 0.1);
    SceneObject* o = w->CreateObject("Cam");
    o->SetLocalPosition({1, 2, 3});
    auto* shake = o->AddBehaviour<CameraLandingShake>();
    // Switched off while the fields are set, so that the enabling below starts a shake with these
    // values.
    shake->SetEnabled(false);
    shake->shakeTime = 0.5f;
    shake->shakeRange = 0.2f;

    shake->SetEnabled(true);
    int moved = 0, frames = 0;
    while (shake->enabled() && frames < 20) {
        // The first pass reads the position before any step, because enabling already moves the
        // object.
        Vector3 p = o->localPosition();
        EXPECT_FLOAT_EQ(p.z, 3) << "depth is never shaken";
        Vector3 d = p - Vector3(1, 2, 3);
        EXPECT_LE(d.magnitude(), 0.2f + 1e-5f);
        // A random offset could happen to be zero, so displaced frames are counted and checked
        // against a minimum after the loop.
        if (d.sqrMagnitude() > 0) ++moved;
        w.Step();
        ++frames;
    }
    // Enabled before the first frame, the first step counts no time: 0.5 s is 5 or 6 frames.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
    EXPECT_GE(moved, 4);
    EXPECT_EQ(o->localPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(shake->enabled());

    // The place to return to must be taken at each enabling: the end position is (5, 5, 5), not
    // the (1, 2, 3) of the first shake.
    o->SetLocalPosition({5, 5, 5});
    shake->SetEnabled(true);
    EXPECT_NE(o->localPosition(), Vector3(5, 5, 5)) << "enabling again shakes again";
    w.Step(5);
    EXPECT_FALSE(shake->enabled()) << "frame time now counts from the first step";
    EXPECT_EQ(o->localPosition(), Vector3(5, 5, 5));
}

TEST(CameraLandingShake, ShakeTimeZeroRestoresAndDisablesAtOnceWithoutMoving) {
    TestWorld w;
    Scene* s = w.LoadJson(R"({"objects": [{"name": "Cam", "position": [0, 1, 0],
        "behaviours": [{"type": "CameraLandingShake", "shakeTime": 0, "shakeRange": 5}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* o = s->GetRootObjects()[0];
    // Checked without a step: with no time to shake, the component has to finish while the scene
    // loads, despite its range of 5.
    EXPECT_EQ(o->localPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(o->GetBehaviour<CameraLandingShake>()->enabled());
}

TEST(CameraLandingShake, DisabledInMidShakeGoesBackToItsPlace) {
    TestWorld w(3, 0.1);
    SceneObject* o = w->CreateObject("Cam");
    auto* shake = o->AddBehaviour<CameraLandingShake>();
    shake->SetEnabled(false);
    shake->shakeTime = 5;
    shake->shakeRange = 1;
    shake->SetEnabled(true);
    w.Step(3);
    // Only 0.3 of the 5 seconds have passed, so it is the disabling, not the timer, that must
    // restore the position.
    shake->SetEnabled(false);
    EXPECT_EQ(o->localPosition(), Vector3());
    w.Step(3);
    EXPECT_EQ(o->localPosition(), Vector3()) << "the routine is over";
}
