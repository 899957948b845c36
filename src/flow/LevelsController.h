// Turns the player's level number into the level to load and hands the load to
// the level provider on the same scene object. After the last level, numbers
// cycle through the levels after the first `levelOffset` ones.
#pragma once

#include "flow/ILevelProvider.h"
#include "kit/MonoSingleton.h"
#include "platform/core/Event.h"

// On every pass through the levels after the first, the player's level number
// that would fall on level 1 again is skipped (with 12 levels: 13, 25, ...).
inline bool SkippedLevelNumber(int number, int levelCount) {
    return levelCount > 0 && number != 1 && number % levelCount == 1;
}

class LevelsController : public MonoSingleton<LevelsController> {
public:
    // Designer-set: leading levels played only on the first pass.
    int levelOffset = 0;
    Event<> OnLevelLoadingStart;
    Event<> OnLevelLoaded;
    // The loader's error, when the level's scene did not load.
    Event<std::string> OnLevelLoadFailed;

    // The provider found on creation, or nullptr (also once it is destroyed).
    ILevelProvider* levelProvider() const;
    // The provider's level count, 0 without a provider.
    int LevelsCount() const;

    // The level (1 to LevelsCount) that the player's level number `levelNumber`
    // plays, skips and cycles included; 0 without levels.
    int LevelFor(int levelNumber) const;

    void fields(FieldVisitor& v) override { v("levelOffset", levelOffset); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void LoadLevel(int levelNumber);
    void Reload();
    int GetLevelToLoad(int levelNumber);
    void TriggerEvent();

    ILevelProvider* provider_ = nullptr;
    Ref<Behaviour> providerBehaviour_;
};
