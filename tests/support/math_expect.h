#pragma once
// Near-equality checks of vectors and matrices for the tests.
#include <gtest/gtest.h>

#include "core/math.h"

inline void expectNear(dv::Vec3 a, dv::Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectNear(const dv::Mat4& a, const dv::Mat4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}
