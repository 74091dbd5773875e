// A lying body drawn from its parts, and its blend into the standing figure.
#include <gtest/gtest.h>

#include <cmath>

#include "people/people.h"
#include "people/ragdoll_pose.h"
#include "scene/figures.h"
#include "support/math_expect.h"

using namespace dv;

namespace {

constexpr Vec3 shirt{0.2f, 0.3f, 0.4f}, trousers{0.1f, 0.1f, 0.2f};

// A body lying about in the air, its last two steps apart, so that the
// interpolation and the blend can be told from either pose.
Ragdoll lyingBody(float seed) {
    Ragdoll r;
    launchRagdoll(r, {3, -5, 7}, 0.4f, {}, {}, {3, -4, 7}, 0.5f, 1.3f);
    for (int i = 0; i < ragdollPartCount; ++i) {
        RagdollPart& p = r.parts[size_t(i)];
        p.previousPosition = p.position + Vec3{0.1f * seed, 0.05f * float(i), -0.2f};
        p.orientation = axisRotation(normalize(Vec3{1, seed, 0.5f}), 0.3f * float(i) + seed);
    }
    // Lying face up, whatever the seed: the key pose follows the upper chest.
    r.parts[UpperChest].orientation = axisRotation({1, 0, 0}, 1.2f);
    return r;
}

Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }

InstanceList draw(const Ragdoll& r, float alpha, float blend, bool player, Vec3 base = {3, -5, 7}, float heading = 0.9f) {
    InstanceList list;
    emitRagdollInstances(r, list, alpha, shirt, trousers, blend, base, heading, nullptr, player);
    return list;
}

// The box of part i: the extra boxes follow the upper chest, the head and the feet.
size_t partBox(int i) {
    size_t n = size_t(i);
    if (i > UpperChest) ++n;
    if (i > Head) ++n;
    if (i > LeftFoot) ++n;
    return n;
}

}

TEST(RagdollDrawing, LyingBodyIsItsInterpolatedParts) {
    const Ragdoll r = lyingBody(0.7f);
    InstanceList list = draw(r, 0.25f, 0.0f, false);
    ASSERT_EQ(list.size(), 21u);
    for (int i = 0; i < ragdollPartCount; ++i) {
        const RagdollPart& p = r.parts[size_t(i)];
        expectNear(centre(list[partBox(i)]), mix(p.previousPosition, p.position, 0.25f), 1e-4f);
    }
    InstanceList head;
    emitHead(head, Mat4(1.0f));
    EXPECT_EQ(draw(r, 0.25f, 0.0f, true).size(), 19u + head.size());
}

TEST(RagdollDrawing, StandsUpIntoTheRestPose) {
    const Vec3 base{3, -5, 7};
    const float heading = 0.9f;
    const Ragdoll a = lyingBody(0.2f), b = lyingBody(1.9f);
    // From 0.55 on the physics no longer shows.
    for (float blend : {0.55f, 0.8f, 1.0f}) {
        InstanceList la = draw(a, 0.5f, blend, false), lb = draw(b, 0.5f, blend, false);
        ASSERT_EQ(la.size(), lb.size());
        for (size_t i = 0; i < la.size(); ++i) expectNear(la[i].model, lb[i].model, 1e-4f);
    }
    // Fully up: every part at its rest place, turned to the heading, on the
    // base point; no ground is looked up without a game.
    InstanceList list = draw(a, 0.5f, 1.0f, false, base, heading);
    const Quat h = axisRotation({0, 1, 0}, -heading);
    for (int i = 0; i < ragdollPartCount; ++i)
        expectNear(centre(list[partBox(i)]), base + h * ragdollPartLayout[size_t(i)].restCentre, 1e-4f);
    // Part way, the drawing differs from both ends.
    InstanceList half = draw(a, 0.5f, 0.3f, false, base, heading);
    EXPECT_GT(distance(centre(half[0]), centre(list[0])), 0.01f);
    EXPECT_GT(distance(centre(half[0]), centre(draw(a, 0.5f, 0.0f, false)[0])), 0.01f);
}

TEST(RagdollDrawing, KeyPosesHangTogether) {
    // Each part of a key pose stays at its rest distance from its parent's joint.
    for (const GetUpKeyPose* pose : {&faceUpGetUpPose, &faceDownGetUpPose, &standingPose}) {
        std::array<Vec3, ragdollPartCount> p{};
        std::array<Quat, ragdollPartCount> q{};
        poseFromKeyPose(*pose, axisRotation({0, 1, 0}, 0.3f), {1, 2, 3}, p, q);
        for (int i = 1; i < ragdollPartCount; ++i) {
            const RagdollPartLayout& s = ragdollPartLayout[size_t(i)];
            const RagdollPartLayout& parent = ragdollPartLayout[size_t(s.parent)];
            Vec3 jointFromParent = p[size_t(s.parent)] + q[size_t(s.parent)] * (s.jointAnchor - parent.restCentre);
            Vec3 jointFromChild = p[size_t(i)] + q[size_t(i)] * (s.jointAnchor - s.restCentre);
            expectNear(jointFromParent, jointFromChild, 1e-4f);
        }
        // Seated and kneeling, the pelvis is lower than standing.
        EXPECT_LE(p[0].y, 2.0f + 0.8721f);
    }
}
