// Sound recipes as content authors might mistype them: parsing reports, never converts a
// bad value, and whatever it accepts synthesises in bounded time and memory.
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    eng::ParsedRecipe parsed = eng::parseRecipe(j);
    if (!parsed.recipe) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    // A low rate keeps each input fast; the code path is the same at 44.1 kHz.
    eng::Clip clip = eng::synthesize(*parsed.recipe, 2000);
    if (clip.samples.size() > size_t(61 * 2000)) std::abort();
    return 0;
}
