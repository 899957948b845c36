/*
 * Each praise restarts one scale animation on this object, while the text found on creation only
 * receives the word; a coroutine starts the shrinking.
 */
#include "arena/Perfects.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

void Perfects::fields(FieldVisitor& v) {
    v("perfectTextObj", perfectTextObj);
}

void Perfects::OnCreate() {
    instance.Claim(*this);
    if (SceneObject* textObj = perfectTextObj.get()) perfectText = textObj->GetBehaviour<Text>();
    if (!perfectText)
        Log::Error("Perfects on '" + object().name + "': perfectTextObj carries no Text", this);
}

void Perfects::ShowPerfect() {
    Log::Info("Show Perfect");
    if (Text* text = perfectText.get(); text && !_perfectWords.empty())
        text->SetText(_perfectWords[Random::Range(0, static_cast<int>(_perfectWords.size()))]);
    SceneObject& o = object();
    // The old tween must go first, or it would keep writing the scale reset below.
    Tweens::Kill(o);
    o.SetLocalScale(Vector3::zero());
    Tweens::Scale(o, 1, 1).SetEase(Ease::OutElastic);
    StartRoutine(ReloadPerfect());
    Audio::PlayEffect(SoundEffect::Praise);
}

Routine Perfects::ReloadPerfect() {
    // Just longer than the 1 s growth: the word is full at 1.00, shrinks from 1.01 and is gone
    // near 2.01.
    co_await Wait(1.01f);
    Tweens::Scale(object(), 0, 1).SetEase(Ease::InOutCirc);
}
