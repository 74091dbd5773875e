/*
 * Checks emitPropInstances, which appends a prop's boxes to an InstanceList as model matrices,
 * each with a mesh slot and a tint whose w carries the material. Props are built directly with
 * propAt, without a game. The tests cover the box count per kind, kinds outside the table drawing
 * nothing, and how alpha blends the previous and current pose, including quaternions of opposite
 * sign.
 */
#include <gtest/gtest.h>

#include "props/destruction.h"

namespace dv {
namespace {

// Sets the previous pose equal to the current one, so the drawing does not depend on alpha.
Prop propAt(uint8_t kind, Vec3 position, Quat orientation) {
    Prop p;
    p.kind = kind;
    p.active = 1;
    p.position = p.previousPosition = position;
    p.orientation = p.previousOrientation = orientation;
    return p;
}

InstanceList draw(const Prop& p, float alpha) {
    InstanceList list;
    emitPropInstances(list, p, alpha);
    return list;
}

// Compares all 16 matrix entries within tolerance, so a tolerance of 0 demands exact equality,
// along with mesh slot and material.
void expectSameInstances(const InstanceList& a, const InstanceList& b, float tolerance, const char* name) {
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(a[i].model[k], b[i].model[k], tolerance) << name << " box " << i;
        EXPECT_EQ(a[i].meshSlot, b[i].meshSlot) << name;
        EXPECT_EQ(a[i].tint.w, b[i].tint.w) << name;
    }
}

TEST(PropDrawing, EachKindDrawsItsBoxes) {
    struct Case {
        uint8_t kind;
        size_t boxes;
        uint8_t lastMesh;
    };
    // propKindCount and 255 lie outside the kind table and must yield an empty list.
    const Case cases[] = {{PropCone, 4, 0},     {PropCrate, 3, 0},   {PropDrum, 4, 0},     {PropLitterBin, 2, 0},
                          {PropTyre, 2, 0},     {PropSkip, 4, 0},    {PropBarrier, 6, 0},  {PropLampPost, 3, 0},
                          {PropBirch, 3, 5},    {PropPine, 4, 6},    {PropOak, 4, 5},      {propKindCount, 0, 0},
                          {255, 0, 0}};
    for (const Case& c : cases) {
        InstanceList list = draw(propAt(c.kind, {1, 2, 3}, {}), 1);
        ASSERT_EQ(list.size(), c.boxes) << int(c.kind);
        if (list.empty()) continue;
        EXPECT_EQ(list.back().meshSlot, c.lastMesh) << int(c.kind);
        // The first box is the body: of the kind's own material, centred near the prop.
        EXPECT_EQ(list[0].tint.w, c.kind == PropCone ? 7.0f : float(propKind(c.kind).material)) << int(c.kind);
        // The translation sits in model[12..14], as model[12] matching x = 1 below shows; the
        // body's y stays within 0.31 of the prop's 2.
        EXPECT_NEAR(list[0].model[13], 2, 0.31f) << int(c.kind);
    }
    // The crate's body is its full box, in the kind's colour.
    const Instance body = draw(propAt(PropCrate, {1, 2, 3}, {}), 0.5f)[0];
    // With no rotation the diagonal holds the box's size, 0.84 = 2 × 0.42; alpha 0.5 changes
    // nothing because both poses match.
    EXPECT_FLOAT_EQ(body.model[0], 0.84f);
    EXPECT_FLOAT_EQ(body.model[5], 0.84f);
    EXPECT_EQ(body.model[12], 1.0f);
    EXPECT_EQ(body.tint.x, propKind(PropCrate).colour.x);
}

TEST(PropDrawing, AlphaPlacesThePropBetweenItsLastTwoTicks) {
    const Quat before{0, std::sin(0.2f), 0, std::cos(0.2f)};
    // Turns 0.7 rad about the unit axis (0.6, 0.8, 0), a different axis from before's pure yaw.
    const Quat after{std::sin(0.35f) * 0.6f, std::sin(0.35f) * 0.8f, 0, std::cos(0.35f)};
    Prop moving = propAt(PropBarrier, {10, 1, -4}, after);
    moving.previousPosition = {8, 0.5f, -3};
    moving.previousOrientation = before;
    // The end poses come out exactly.
    expectSameInstances(draw(moving, 0), draw(propAt(PropBarrier, {8, 0.5f, -3}, before), 0), 0, "alpha 0");
    expectSameInstances(draw(moving, 1), draw(propAt(PropBarrier, {10, 1, -4}, after), 1), 0, "alpha 1");
    // Halfway the position is the mean and the turn halfway along the arc.
    Prop turning = propAt(PropBarrier, {10, 1, -4}, {0, std::sin(0.5f), 0, std::cos(0.5f)});
    turning.previousPosition = {8, 0.5f, -3};
    turning.previousOrientation = before;
    // Yaws with half angles 0.2 and 0.5 meet halfway at 0.35, and positions (8, 0.5, -3) and (10,
    // 1, -4) average to (9, 0.75, -3.5).
    expectSameInstances(draw(turning, 0.5f),
                        draw(propAt(PropBarrier, {9, 0.75f, -3.5f}, {0, std::sin(0.35f), 0, std::cos(0.35f)}), 0),
                        1e-5f, "alpha 0.5");
}

TEST(PropDrawing, OppositeQuaternionsDrawTheSameRotationWithoutAFlip) {
    // A unit quaternion, since y² = 1 − 0.04 − 0.09 − 0.25; its negation is the same rotation,
    // with a dot product of -1.
    const Quat q{0.2f, std::sqrt(1 - 0.04f - 0.09f - 0.25f), 0.3f, 0.5f};
    Prop p = propAt(PropPine, {0, 5, 0}, q);
    p.previousOrientation = {-q.x, -q.y, -q.z, -q.w};
    const InstanceList still = draw(propAt(PropPine, {0, 5, 0}, q), 0);
    // Each alpha must match the unmoved pose, so the blend has to take the short way rather than
    // turn through a full circle between q and -q.
    for (float alpha : {0.0f, 0.25f, 0.5f, 1.0f}) expectSameInstances(draw(p, alpha), still, 1e-5f, "dot -1");
}

}
}
