/*
 * Checks that an explicit true or false becomes the answer.
 */
#include "engine/platform/reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, OverrideDecides) {
    EXPECT_TRUE(eng::internetReachable(true));
    EXPECT_FALSE(eng::internetReachable(false));
}

}  // namespace
