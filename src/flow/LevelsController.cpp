/*
 * Sits between the game controller and the level provider. A start-loading event brings in the
 * player's level number, which is mapped to an existing level and passed to the provider; the
 * provider's loaded and failed events are passed back up. Mapping may also advance the saved
 * number when a level is skipped.
 */
#include "flow/LevelsController.h"

#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <string>

void LevelsController::OnCreate() {
    MonoSingleton::OnCreate();
    provider_ = object().GetBehaviour<ILevelProvider>();
    if (!provider_) {
        Log::Warning("Провайдер не выбран! Так это не работает", this);
        return;
    }
    // The interface pointer alone cannot tell that its object is gone; this reference to the same
    // object can, and levelProvider() tests it before handing out provider_.
    providerBehaviour_ = dynamic_cast<Behaviour*>(provider_);
    provider_->OnLevelLoaded.Add([this] { TriggerEvent(); }, this);
    provider_->OnLevelLoadFailed.Add([this](std::string error) { OnLevelLoadFailed.Invoke(error); },
                                     this);
}

void LevelsController::OnStart() {
    if (GameC* game = GameC::Instance())
        game->OnLevelStartLoading.Add([this](int level) { LoadLevel(level); }, this);
}

ILevelProvider* LevelsController::levelProvider() const {
    return providerBehaviour_ ? provider_ : nullptr;
}

int LevelsController::LevelsCount() const {
    ILevelProvider* provider = levelProvider();
    return provider ? provider->LevelsCount() : 0;
}

void LevelsController::LoadLevel(int levelNumber) {
    OnLevelLoadingStart.Invoke();
    ILevelProvider* provider = levelProvider();
    if (!provider) return;
    if (provider->LevelsCount() < 1) {
        Log::Error("LevelsController: the provider has no levels to load", this);
        return;
    }
    // The mapping runs after the check for an empty provider, so a load that cannot happen does
    // not move the saved number.
    provider->LoadLevel(GetLevelToLoad(levelNumber));
}

void LevelsController::Reload() {
    OnLevelLoadingStart.Invoke();
    if (ILevelProvider* provider = levelProvider()) provider->Reload();
}

// Keeps the save in step with the skip, while the skip for the load itself is made in LevelFor.
// That is why n is passed on unchanged: raising it here too would apply the skip in two places.
int LevelsController::GetLevelToLoad(int levelNumber) {
    int n = levelNumber;
    if (n < 1) {
        Log::Error("LevelsController: level number " + std::to_string(n) +
                       " is below 1; level 1 is loaded",
                   this);
        n = 1;
    }
    // On every pass after the first, the level that would fall on level 1 is skipped.
    if (SkippedLevelNumber(n, LevelsCount()))
        if (SaveLoadData* data = SLS::Data())
            data->Game.Level.SetValue(data->Game.Level.Value() + 1);
    return LevelFor(n);
}

int LevelsController::LevelFor(int levelNumber) const {
    const int count = LevelsCount();
    if (count < 1) return 0;
    // The editor keeps the offset below the level count; a hand-written scene may not.
    const int offset = std::clamp(levelOffset, 0, count - 1);
    int n = std::max(levelNumber, 1);
    // With 12 levels and no offset, 13 becomes 14, which plays level 2.
    if (SkippedLevelNumber(n, count)) ++n;
    if (n > count && offset >= 1) {
        // With 12 levels and an offset of 2, the cycle covers levels 3 to 12: 15 gives 13 % 10 = 3
        // and plays level 5, while 22 gives remainder 0 and plays level 12.
        int r = (n - offset) % (count - offset);
        return r != 0 ? offset + r : count;
    }
    // Remainder 0 stands for the last level: 24 of 12 plays level 12, not 0.
    int r = n % count;
    return r != 0 ? r : count;
}

void LevelsController::TriggerEvent() {
    OnLevelLoaded.Invoke();
}
