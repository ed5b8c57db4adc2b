#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/vec.h"

namespace testsupport {

// Positions compare within a tolerance; a failure prints both points.
inline testing::AssertionResult near(eng::Vec3 got, eng::Vec3 want, float tol = 1e-3f) {
    if (std::abs(got.x - want.x) <= tol && std::abs(got.y - want.y) <= tol && std::abs(got.z - want.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace testsupport
