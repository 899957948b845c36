/*
 * Measures a win against what the level began with and animates the result. Loading a level stores
 * the coin total and arrow supply; Show() settles and records the stars from them, then OnUpdate()
 * moves coins and stars by one shared fraction until Hide() or another load stops it.
 */
#include "ui/WinUI.h"

#include "archery/ArrowManager.h"
#include "flow/GameC.h"
#include "kit/PlayerProgress.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "ui/LevelStars.h"
#include "ui/UiFormat.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::UI {

namespace {
// Without save data the total reads as 0.
int CoinsNow() {
    SaveLoadData* data = SLS::Data();
    return data ? data->Game.Coins.Value() : 0;
}
} // namespace

void WinUI::fields(FieldVisitor& v) {
    BaseEndScreenUI::fields(v);
    v("continueButton", continueButton);
    v("effects", effects);
    v("stars", stars);
    v("coinsText", coinsText);
    v("coinsFormat", coinsFormat);
    v("countUpTime", countUpTime);
}

void WinUI::Init() {
    BaseEndScreenUI::Init();
    if (Button* button = continueButton.get())
        button->onClick.Add([this] { OnContinueButtonClicked(); }, this);
    else
        Log::Error("WinUI on '" + object().name + "': no continueButton", this);
    // Loads before this subscription set no baseline; both values then stay 0.
    if (GameC* game = GameC::Instance())
        game->OnLevelLoaded.Add([this](int) { OnLevelLoaded(); }, this);
}

void WinUI::OnLevelLoaded() {
    coinsAtStart_ = CoinsNow();
    const ArrowManager* supply = ArrowManager::instance.get();
    arrowsGiven_ = supply ? supply->arrowsAmount : 0;
    counting_ = false;
}

int WinUI::levelCoins() const {
    // A total below the baseline counts as 0: from 120 at the start, 150 gives 30 and 100 gives 0.
    return std::max(0, CoinsNow() - coinsAtStart_);
}

void WinUI::Show() {
    BaseEndScreenUI::Show();
    SetButtonInteractible(continueButton.get(), true);
    for (const Ref<ParticleSystem>& effect : effects)
        if (ParticleSystem* ps = effect.get()) ps->Play();
    Audio::PlayEffect(SoundEffect::Win);

    const ArrowManager* supply = ArrowManager::instance.get();
    starsEarned_ = StarsForWin(supply ? supply->arrowsAmount : 0, arrowsGiven_);
    if (StarsUI* row = stars.get()) row->SetCount(0);
    // Recorded before the animation, so leaving early keeps the stars, and before NextLevel() can
    // be called from the button.
    if (SaveLoadData* data = SLS::Data())
        PlayerProgress::RecordWin(data->Game, data->Game.Level.Value(), starsEarned_);
    countElapsed_ = 0;
    counting_ = true;
    SetCoins(0);
}

void WinUI::OnUpdate() {
    if (!counting_) return;
    countElapsed_ += Time::deltaTime();
    // The target follows the coins: deaths still running when the level was won pay later.
    const float k = countUpTime > 0 ? Mathf::Clamp01(countElapsed_ / countUpTime) : 1.0f;
    // Rounds to nearest: 25 coins at half time show 13. Counting goes on at full time, so late
    // coins still appear.
    SetCoins(static_cast<int>(std::lround(float(levelCoins()) * k)));
    // The stars fill one by one over the same time, the last one as the count ends.
    if (StarsUI* row = stars.get())
        row->SetCount(static_cast<int>(float(starsEarned_) * k + 1e-3f));
}

void WinUI::SetCoins(int shown) {
    if (Text* text = coinsText.get()) text->SetText(FormatComposite(coinsFormat, {shown}));
}

void WinUI::Hide() {
    BaseEndScreenUI::Hide();
    SetButtonInteractible(continueButton.get(), false);
    counting_ = false;
}

void WinUI::OnContinueButtonClicked() {
    // Hiding comes first, so the button is already off when the next level is requested.
    Hide();
    if (GameC* game = GameC::Instance()) game->NextLevel();
}

} // namespace Kestrel::UI
