// The game's background music: a light loop of a few bars (pad, bass, plucked
// arpeggio and a soft beat) made by the same synthesiser as the effects, the
// same samples on every run. Its end runs into its start, so it loops without
// a seam.
#pragma once

#include "platform/audio/SoundEffect.h"

SoundClip SynthesizeMusic(int sampleRate);
