// The save system: holds the save tree for the whole run, reads it from the
// key-value store on creation and writes it back, throttled by a cool-down of
// `saveDelay` seconds so that a burst of changes costs one write.
#pragma once

#include "kit/MonoSingleton.h"
#include "kit/SaveLoadData.h"

#include <memory>

class SaveLoadSystem : public MonoSingleton<SaveLoadSystem> {
public:
    static constexpr const char* DataKey = "Data";
    // Where a stored document that cannot be read is kept, replacing an older one.
    static constexpr const char* UnreadableKey = "Data.unreadable";

    // Seconds before a write that failed (a full disk) is tried again.
    static constexpr float kRetrySeconds = 1;

    float saveDelay = 0;   // designer-set: the cool-down after each write, seconds
    float delay = 0;       // what is left of the running cool-down; 0 when none runs
    bool needSave = false; // a save was asked for during the cool-down and is owed

    // The tree, present from creation on.
    SaveLoadData* Data() const { return data_.get(); }
    // Throttled: writes now, or marks the save owed while a cool-down runs.
    void Save();
    // Writes now, whatever the cool-down, and restarts it.
    void ForceSave() { SaveData(); }
    void SaveData();

    void fields(FieldVisitor& v) override { v("saveDelay", saveDelay); }

protected:
    void OnCreate() override;
    // Stops the cool-down and writes a save still owed, so no change is lost.
    void OnDisable() override;

private:
    void Load();
    // Writes the tree; a failed write stays owed and is tried again after kRetrySeconds.
    void Write();
    Routine CoolDown();

    std::unique_ptr<SaveLoadData> data_;
    RoutineHandle coolDown_;
};
