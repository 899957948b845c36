// The player's settings in the save tree.
#pragma once

#include "kit/StoredValue.h"

struct SettingsData {
    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> VibrationEnabled{true};
    StoredValue<bool> MusicEnabled{true};

    // Calls f(name, value) for each member in document order.
    template <class Self, class F> static void Members(Self& self, F&& f) {
        f("SoundEnabled", self.SoundEnabled);
        f("VibrationEnabled", self.VibrationEnabled);
        f("MusicEnabled", self.MusicEnabled);
    }
};
