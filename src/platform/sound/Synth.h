#pragma once
// Renders a synthesis recipe to 16-bit PCM. Deterministic: the same recipe
// gives the same samples on every machine (noise comes from the recipe's seed).
#include "platform/sound/PcmData.h"
#include "platform/sound/SoundRecipe.h"

namespace plat {

constexpr int kSynthRate = 44100;

/** Raise whenever a change here renders any recipe differently: cached sounds of older versions then miss. */
constexpr int kSynthVersion = 2;

/** Frames the rendered sound will have (known without rendering). */
size_t recipeFrames(const SoundRecipe& recipe, int sampleRate = kSynthRate);

PcmData renderRecipe(const SoundRecipe& recipe, int sampleRate = kSynthRate);

} // namespace plat
