/*
 * Exercises the standalone emitters: a beam or cable is checked to be one box centred on its span,
 * and a fallen body's get-up blend and heading are checked against the timer and which way the
 * body lies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "people/ragdoll.h"
#include "scene/scene_drawing.h"
#include "support/math_expect.h"

using namespace dv;

namespace {

// Reads column c of the column-major model matrix; columns 0 to 2 are the box's scaled axes, so
// their lengths are its extents.
Vec3 column(const Instance& i, int c) { return {i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]}; }

}

// A beam's long axis overshoots the span by 0.035 and uses the given thickness, a cable matches
// the span exactly at 0.034; both use material 8, and a span of under 1 mm (beam) or at most 8 cm
// (cable) emits nothing.
TEST(Emitters, BeamsAndCablesSpanTheirEnds) {
    struct Case {
        Vec3 start, end;
        bool cable;
        size_t instances;
    };
    // The first span is (3, 4, 0), 5 long, so the beam's y column must be 5.035 long.
    const Case cases[] = {
        {{1, 2, 3}, {4, 6, 3}, false, 1},
        {{0, 0, 0}, {0, 5, 0}, false, 1},       // straight up: another reference axis
        {{0, 0, 0}, {0.0009f, 0, 0}, false, 0}, // shorter than 1 mm
        {{1, 1, 1}, {1, 1, 3}, true, 1},
        {{0, 0, 0}, {0, -2, 0}, true, 1},
        {{0, 0, 0}, {0.08f, 0, 0}, true, 0},    // 8 cm or less: no rope
    };
    for (const Case& c : cases) {
        InstanceList list;
        if (c.cable)
            emitCable(list, c.start, c.end);
        else
            emitBeam(list, c.start, c.end, 0.2f, {1, 0, 0}, 8);
        ASSERT_EQ(list.size(), c.instances);
        if (list.empty()) continue;
        const Instance& i = list[0];
        float length = distance(c.start, c.end);
        // Centred between the ends, its y axis along the span, the other two
        // across it at the thickness.
        expectNear({i.model[12], i.model[13], i.model[14]}, (c.start + c.end) * 0.5f);
        // Scaling the span vector keeps the direction and only stretches it, so one check covers
        // both direction and length.
        float along = c.cable ? length : length + 0.035f;
        expectNear(column(i, 1), (c.end - c.start) * (along / length), 1e-5f);
        float thickness = c.cable ? 0.034f : 0.2f;
        EXPECT_NEAR(dv::length(column(i, 0)), thickness, 1e-6f);
        EXPECT_NEAR(dv::length(column(i, 2)), thickness, 1e-6f);
        EXPECT_NEAR(dot(column(i, 0), column(i, 1)), 0.0f, 1e-5f);
        EXPECT_NEAR(dot(column(i, 2), column(i, 1)), 0.0f, 1e-5f);
        EXPECT_EQ(i.tint.w, 8.0f);
        if (c.cable) expectNear({i.tint.x, i.tint.y, i.tint.z}, {0.73f, 0.57f, 0.29f});
    }
}

// The table fits a start at 0.05 s face up or 0.12 s face down, and a full blend by 0.99 s, eased
// in between; a negative timer gives no blend.
TEST(Emitters, AFallenBodyStandsUpSmoothly) {
    struct Case {
        float timer;
        bool faceDown;
        float blend;
    };
    // Smoothstep on 0 to 1, e.g. 0.5 gives 0.5 and 0.25 gives 0.15625.
    auto ease = [](float x) { return x * x * (3.0f - 2.0f * x); };
    const Case cases[] = {
        {-1.0f, false, 0.0f},
        {0.05f, false, 0.0f},
        {0.12f, true, 0.0f},
        {0.52f, false, ease(0.47f / 0.94f)},
        {0.52f, true, ease(0.4f / 0.87f)},
        {0.99f, false, 1.0f},
        {3.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        RagdollBody body;
        body.getUpTimer = c.timer;
        body.faceDown = c.faceDown ? 1 : 0;
        body.heading = 0.3f;
        GetUpBlend g = ragdollGetUpBlend(body);
        EXPECT_NEAR(g.blend, c.blend, 1e-6f) << c.timer << " " << c.faceDown;
        // A body on its back stands up facing the other way.
        EXPECT_NEAR(g.heading, c.faceDown ? 0.3f : 0.3f + pi, 1e-6f);
    }
}
