// The win screen: a continue button that leads to the next level, and
// celebratory effects played each time the screen is shown. It counts the
// level's coins up from 0, following coins still paid while it shows, and
// fills the stars the level earned (see LevelStars.h) one by one over the same
// time; the level's best stars are kept in the save.
#pragma once

#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BaseEndScreenUI.h"
#include "ui/StarsUI.h"

#include <string>
#include <vector>

namespace Kestrel::UI {

class WinUI : public BaseEndScreenUI {
public:
    Ref<Button> continueButton;               // designer-set
    std::vector<Ref<ParticleSystem>> effects; // designer-set, played in list order
    Ref<StarsUI> stars;                       // designer-set (optional): the earned stars
    Ref<Text> coinsText;                      // designer-set (optional): the level's coins
    std::string coinsFormat = "+{0}";         // designer-set: {0} is the coins counted so far
    float countUpTime = 1.0f;                 // designer-set: seconds from 0 to the level's coins

    void fields(FieldVisitor& v) override;

    // Fades in, makes the button pressable, plays the effects and the win sound,
    // keeps the stars won and starts the count of coins and stars from 0.
    void Show() override;
    // Fades out; the button stops taking presses at once.
    void Hide() override;

    // What the screen shows for the level being played.
    int starsEarned() const { return starsEarned_; }
    int levelCoins() const;

protected:
    void Init() override;
    void OnUpdate() override;

private:
    void OnContinueButtonClicked();
    // The coins and the arrow supply a level starts with.
    void OnLevelLoaded();
    void SetCoins(int shown);

    int coinsAtStart_ = 0;
    int arrowsGiven_ = 0;
    int starsEarned_ = 0;
    float countElapsed_ = 0;
    bool counting_ = false;
};

} // namespace Kestrel::UI
