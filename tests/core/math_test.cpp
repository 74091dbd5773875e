/*
 * Checks the math helpers against values that can be worked by hand: angle blending and yaw
 * directions, smoothstep clamping, the column-major matrix builders, the affine inverse, and
 * quaternion products, conversions and slerp. The two expectNear overloads compare vectors
 * component by component and matrices across all 16 entries, with a default tolerance of 1e-5.
 */
#include <gtest/gtest.h>

#include "core/math.h"
#include "core/transform.h"

using namespace dv;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const Mat4& a, const Mat4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "index " << i;
}

}

TEST(Math, AngleHelpersTurnTheShortWay) {
    // 3 and -3 radians lie about 0.283 rad apart across pi, so the halfway blend is 3 + 0.1416,
    // near pi rather than 0.
    EXPECT_NEAR(lerpAngle(3.0f, -3.0f, 0.5f), 3.1416f, 1e-3f);
    expectNear(yawDirection(0), {0, 0, -1});
    expectNear(yawDirection(pi / 2), {1, 0, 0});
    Transform t{{10, 0, 0}, {0, 0, 0}, 0, 0};
    // The blend runs from previousPosition at the origin to position at x = 10, so a quarter tick
    // gives 2.5.
    expectNear(lerpTickPosition(t, 0.25f), {2.5f, 0, 0});
}

TEST(Math, SmoothstepClampsOutsideTheEdges) {
    EXPECT_EQ(smoothstep(0, 1, 2), 1.0f);
    EXPECT_EQ(smoothstep(0, 1, -1), 0.0f);
    EXPECT_EQ(smoothstep(0, 1, 0.5f), 0.5f);
}

TEST(Math, MatrixBuildersFollowColumnMajorLayout) {
    Mat4 t = translate(Mat4(1), {1, 2, 3});
    // In column-major layout the translation sits in elements 12, 13 and 14.
    EXPECT_EQ(t[12], 1);
    EXPECT_EQ(t[13], 2);
    EXPECT_EQ(t[14], 3);
    expectNear(lookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0}), Mat4(1));
    // A quarter turn about y takes +x to -z.
    Mat4 r = rotate(Mat4(1), pi / 2, {0, 2, 0});
    expectNear(transformPoint(r, {1, 0, 0}), {0, 0, -1});
    // scale multiplies on the right, so the point is scaled first, to (2, 3, 4), and then
    // translated by (1, 2, 3), giving (3, 5, 7).
    Mat4 s = scale(t, {2, 3, 4});
    expectNear(transformPoint(s, {1, 1, 1}), {3, 5, 7});
}

TEST(Math, InverseUndoesAnAffineTransform) {
    Mat4 m = scale(rotate(translate(Mat4(1), {5, -2, 7}), 0.7f, {1, 2, 3}), {2, 0.5f, 3});
    expectNear(m * inverse(m), Mat4(1), 1e-4f);
    Vec3 p{1.5f, -4, 2};
    expectNear(transformPoint(inverse(m), transformPoint(m, p)), p, 1e-4f);
}

TEST(Math, QuaternionsAgreeWithMatrices) {
    float h = 0.6f;
    // A turn of h about y as a unit quaternion in (x, y, z, w) order.
    Quat q{0, std::sin(h / 2), 0, std::cos(h / 2)};
    Vec3 v{1, 2, 3};
    expectNear(q * v, transformPoint(toMat4(q), v));
    expectNear(q * v, transformPoint(rotate(Mat4(1), h, {0, 1, 0}), v));
    Quat id = q * inverse(q);
    EXPECT_NEAR(id.w, 1, 1e-6f);
    EXPECT_NEAR(id.y, 0, 1e-6f);
    // Hamilton order: b applies first.
    Quat a{std::sin(0.4f), 0, 0, std::cos(0.4f)};
    expectNear((a * q) * v, a * (q * v));
}

TEST(Math, MatrixRotationGivesBackItsQuaternion) {
    // Each branch of the extraction: small turns, and half turns about x, y and z.
    const Quat cases[] = {{0.1f, 0.2f, 0.3f, 0.927362f}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                          {0.6f, -0.48f, 0.64f, 0}};
    for (Quat q : cases) {
        // The translation must not disturb extraction of the rotation part.
        Mat4 m = translate(Mat4(1), {5, -2, 7}) * toMat4(q);
        Quat r = toQuat(m);
        // q and -q are the same rotation.
        float sign = (r.x * q.x + r.y * q.y + r.z * q.z + r.w * q.w) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * r.x, q.x, 1e-4f);
        EXPECT_NEAR(sign * r.y, q.y, 1e-4f);
        EXPECT_NEAR(sign * r.z, q.z, 1e-4f);
        EXPECT_NEAR(sign * r.w, q.w, 1e-4f);
    }
}

TEST(Math, SlerpTakesTheShorterArcAndKeepsEqualInputs) {
    Quat a{0, 0, 0, 1};
    // Equal inputs must come back exactly, checked with EXPECT_EQ rather than a tolerance.
    EXPECT_EQ(slerp(a, a, 0.3f).w, 1.0f);
    // dot(a, b) = -0.5: the blend goes toward -b.
    Quat b{0, std::sqrt(0.75f), 0, -0.5f};
    // At t = 1 the result is -b, so w = 0.5 and y = -sqrt(0.75).
    Quat mid = slerp(a, b, 1.0f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.y, -std::sqrt(0.75f), 1e-5f);
}
