#pragma once
#include <filesystem>

namespace eng { class World; }

namespace game {

// Plugs the desktop sandbox ad networks and the analytics file sink
// (`analytics.jsonl` in `dataDir`) into the ad manager and Analytics, for `world`.
// Installing again replaces what was installed before.
void installSandboxMonetisation(eng::World& world, const std::filesystem::path& dataDir);

// Unplugs everything again (tests): the ad and analytics calls then do nothing.
void resetMonetisation();

}  // namespace game
