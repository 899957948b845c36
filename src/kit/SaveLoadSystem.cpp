/*
 * Loads the save tree on creation and writes it back as one JSON text under DataKey. Save either
 * writes through SaveData or, while delay is above 0, only sets needSave; the CoolDown routine
 * counts delay down and writes what is owed. With a saveDelay of 2, saves at 0, 0.5 and 1 second
 * cost two writes: one at once, one at about 2.
 */
#include "kit/SaveLoadSystem.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

void stored_value_detail::RequestSave() {
    if (SaveLoadSystem* system = SaveLoadSystem::Instance()) system->Save();
}

void SaveLoadSystem::OnCreate() {
    MonoSingleton::OnCreate();
    Load();
    DontDestroyOnLoad(object());
}

void SaveLoadSystem::Load() {
    data_ = std::make_unique<SaveLoadData>();
    KeyValueStore* store = world().GetSystem<KeyValueStore>();
    if (!store) {
        Log::Error("SaveLoadSystem: no key-value store; progress starts from the defaults and "
                   "is not kept",
                   this);
        return;
    }
    // A document stored as another SQL type (a blob, a number) is kept aside, not overwritten.
    if (KeyValueStore::ValueType type = store->TypeOf(DataKey);
        type != KeyValueStore::ValueType::None && type != KeyValueStore::ValueType::Text) {
        if (store->MoveKey(DataKey, UnreadableKey))
            Log::Error(std::string("SaveLoadSystem: the stored data document is ") +
                           KeyValueStore::TypeName(type) + ", not text; kept it under \"" +
                           UnreadableKey + "\" and started from the defaults",
                       this);
        return;
    }
    std::string text = store->GetString(DataKey, "");
    if (text.empty()) return;
    std::string error;
    if (data_->ReadJson(text, &error)) return;
    // Copied aside first, since the next save replaces the text under DataKey.
    store->SetString(UnreadableKey, text);
    Log::Error("SaveLoadSystem: the stored data document is " + error + "; kept it under \"" +
                   UnreadableKey + "\" and started from the defaults",
               this);
}

void SaveLoadSystem::Save() {
    if (delay > 0) {
        needSave = true;
        return;
    }
    SaveData();
}

void SaveLoadSystem::SaveData() {
    if (!data_) return;
    Write();
    // After Write, needSave means the write failed, so the shorter or longer retry wait replaces
    // saveDelay.
    delay = needSave ? kRetrySeconds : saveDelay;
    // A running CoolDown reads delay each frame and so picks up the new value; a second routine
    // would count it down twice as fast.
    if (delay <= 0 || coolDown_.running()) return;
    if (object().activeInHierarchy())
        coolDown_ = StartRoutine(CoolDown());
    else
        delay = 0; // no cool-down can run on an inactive object
}

void SaveLoadSystem::Write() {
    KeyValueStore* store = world().GetSystem<KeyValueStore>();
    // Without a store nothing is owed, so no retry is scheduled.
    needSave = store && !store->SetString(DataKey, data_->ToJson());
}

Routine SaveLoadSystem::CoolDown() {
    for (;;) {
        while (delay > 0) {
            co_await NextFrame();
            delay -= Time::deltaTime();
        }
        delay = 0;
        // Ends only when no save came in during the wait and the last write succeeded.
        if (!needSave) co_return;
        Write();
        delay = needSave ? kRetrySeconds : saveDelay;
    }
}

void SaveLoadSystem::OnDisable() {
    StopRoutine(coolDown_);
    // The routine that counts delay down is stopped, so a leftover value would make every later
    // Save wait.
    delay = 0;
    if (needSave && data_) Write();
}
