#pragma once
#include <limits>
#include <string_view>

namespace eng { class World; }

namespace game {

// The game's integer preferences ("rateUsCheck", "rated"), kept by the platform's store.
// Without a store every key reads 0 and writes are only traced.
struct Prefs {
    static int getInt(eng::World& world, std::string_view key);
    static void setInt(eng::World& world, std::string_view key, int value);
    // A stored counter one higher; at the largest int it stays there (a file edited by hand
    // can hold any int).
    static int counted(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
};

}  // namespace game
