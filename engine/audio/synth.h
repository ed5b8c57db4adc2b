#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_recipe.h"

namespace eng {

// Renders a recipe to PCM. The same recipe always gives the same samples (noise comes from
// a fixed-seed generator), and a soft limiter keeps loud mixes below full scale.
Clip synthesize(const SoundRecipe& recipe, int rate = 44100);

}  // namespace eng
