#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests run without a display or a sound card: SDL's offscreen video and dummy audio
    // drivers stand in, unless the caller chose others.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
