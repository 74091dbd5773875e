// Procedural figures: the punch curve, the crouched climb pose, the plain
// crouch, the leg's reach, the colours and pieces that depend on who is
// drawn, and the varied looks of pedestrians.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "scene/figures.h"
#include "support/math_expect.h"

using namespace dv;

namespace {

// Pieces of a plain figure (no print, glasses, headwear or player pieces,
// short hair): 8 trunk, neck, 6 head, 4 hair, then per side 6 leg and 5 arm.
constexpr size_t leftThighPiece = 19;
constexpr size_t leftSleevePiece = 25;
constexpr size_t rightThighPiece = 30;
constexpr size_t plainPieces = 41;

Appearance plainLook() {
    Appearance a;
    a.shirt = {0.1f, 0.2f, 0.3f};
    a.jacket = {0.2f, 0.2f, 0.2f};
    a.trousers = {0.3f, 0.1f, 0.1f};
    a.shoes = {0.4f, 0.3f, 0.2f};
    a.hair = {0.11f, 0.12f, 0.13f};
    a.skin = {0.6f, 0.5f, 0.4f};
    return a;
}

InstanceList figure(const FigurePose& pose, const Appearance& look = plainLook()) {
    InstanceList list;
    emitCharacterInstances(list, Mat4(1.0f), pose, look, 0.0f);
    return list;
}

Vec3 unitColumn(const Instance& i, int c) {
    return normalize(Vec3{i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]});
}
Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }
Vec3 tint(const Instance& i) { return {i.tint.x, i.tint.y, i.tint.z}; }

// The knee bend of the leg whose thigh is piece t (the shin follows it).
float kneeBend(const InstanceList& list, size_t t) {
    return std::acos(clamp(dot(unitColumn(list[t], 1), unitColumn(list[t + 1], 1)), -1.0f, 1.0f));
}

size_t countTinted(const InstanceList& list, Vec3 colour, int material) {
    size_t n = 0;
    for (const Instance& i : list)
        if (tint(i) == colour && i.tint.w == float(material)) ++n;
    return n;
}

}

TEST(Figures, PunchCurve) {
    const struct {
        float pose, curve;
    } cases[] = {{0.0f, 0.0f}, {1e-6f, 0.0f}, {1.0f, 0.0f}, {0.8f, -0.55f}, {0.58f, 1.0f}, {-0.5f, 0.0f}};
    for (auto c : cases) EXPECT_NEAR(punchCurve(c.pose), c.curve, 1e-4f) << "pose " << c.pose;
}

TEST(Figures, ClimbPoseCrouchesAndRaisesTheArms) {
    FigurePose standing;
    FigurePose climbing;
    climbing.climbPose = 1;
    climbing.stride = 1;
    climbing.walkPhase = 0.7f;
    InstanceList a = figure(standing), b = figure(climbing);
    ASSERT_EQ(a.size(), plainPieces);
    ASSERT_EQ(b.size(), plainPieces);
    // The hips drop by the crouch, whatever the stride's bob would add.
    EXPECT_NEAR(centre(b[0]).y, 0.87f - 0.36f + (std::abs(std::sin(0.7f)) * 0.079f + 0.012f), 1e-4f);
    EXPECT_NEAR(centre(a[0]).y, 0.87f, 1e-5f);
    for (size_t t : {leftThighPiece, rightThighPiece}) EXPECT_NEAR(kneeBend(b, t), 1.57f, 1e-3f);
    // The upper arm's pitch about x, read from its long axis.
    Vec3 arm = unitColumn(b[leftSleevePiece], 1);
    EXPECT_NEAR(std::atan2(arm.z, arm.y), 2.85f, 1e-3f);
    // Hands up wins over the climb.
    climbing.handsUp = 1;
    Vec3 up = unitColumn(figure(climbing)[leftSleevePiece], 1);
    EXPECT_NEAR(std::atan2(up.z, up.y), -0.46f, 1e-3f);
}

// A crouch bends the hips and knees as far as the climb pose does, but the
// arms and the pistol keep the standing aim, only lower.
TEST(Figures, CrouchLowersTheBodyButNotTheArms) {
    FigurePose standing;
    standing.aim = 1;
    standing.stride = 1;
    standing.walkPhase = 0.7f;
    FigurePose crouched = standing, climbing = standing;
    crouched.crouch = 1;
    climbing.climbPose = 1;
    InstanceList a = figure(standing), b = figure(crouched), c = figure(climbing);
    // The right arm carries the pistol and its grip.
    ASSERT_EQ(a.size(), plainPieces + 2);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_NEAR(centre(b[0]).y, centre(c[0]).y, 1e-5f);
    EXPECT_NEAR(centre(b[0]).y, centre(a[0]).y - 0.36f, 1e-5f);
    for (size_t t : {leftThighPiece, rightThighPiece}) EXPECT_NEAR(kneeBend(b, t), 1.57f, 1e-3f);
    // Each arm follows its leg: five pieces on the left, seven on the right.
    for (size_t i = 0; i < a.size(); ++i) {
        const bool arm = (i >= leftSleevePiece && i < leftSleevePiece + 5) || i >= rightThighPiece + 6;
        if (!arm) continue;
        SCOPED_TRACE(i);
        for (int col : {0, 1, 2}) expectNear(unitColumn(b[i], col), unitColumn(a[i], col));
        expectNear(centre(b[i]), centre(a[i]) - Vec3{0.0f, 0.36f, 0.0f});
    }
}

TEST(Figures, LegNeverStraightensFully) {
    // A full running stride at phase 0 reaches 0.9 m for the right foot: more
    // than the leg, so the reach is held at 0.849 m and the knee stays bent.
    FigurePose pose;
    pose.stride = 1;
    const float reach = 0.849f;
    const float expected = std::acos((reach * reach - 0.43f * 0.43f - 0.42f * 0.42f) / (2.0f * 0.43f * 0.42f));
    EXPECT_NEAR(kneeBend(figure(pose), rightThighPiece), expected, 1e-3f);
    EXPECT_GT(expected, 0.09f);
}

TEST(Figures, UniformsOverrideClothesButNotSkinOrShoes) {
    const Vec3 guardShirt{0.29f, 0.33f, 0.16f}, officerShirt{0.03f, 0.045f, 0.105f};
    const struct {
        uint8_t officer, guard;
        Vec3 shirt;
    } cases[] = {{0, 0, plainLook().shirt}, {1, 0, officerShirt}, {0, 1, guardShirt}, {1, 1, guardShirt}};
    for (auto c : cases) {
        FigurePose pose;
        pose.officer = c.officer;
        pose.guard = c.guard;
        InstanceList list = figure(pose);
        expectNear(tint(list[4]), c.shirt); // the chest
        EXPECT_GT(countTinted(list, plainLook().skin, 9), 0u);
        EXPECT_EQ(countTinted(list, plainLook().shoes, 7), 2u);
        if (c.officer || c.guard) {
            EXPECT_EQ(countTinted(list, plainLook().shirt, 8), 0u);
        }
    }
}

TEST(Figures, ThePlayerShowsNoHairHeadwearOrGlasses) {
    Appearance look = plainLook();
    look.player = 1;
    look.glasses = 1;
    look.hairStyle = 2;
    look.headwear = 2;
    look.headwearColour = {0.91f, 0.01f, 0.02f};
    for (uint8_t officer : {0, 1}) {
        FigurePose pose;
        pose.officer = officer;
        InstanceList list = figure(pose, look);
        EXPECT_EQ(countTinted(list, look.hair, 8), 0u);
        EXPECT_EQ(countTinted(list, look.headwearColour, 8), 0u);
        EXPECT_EQ(countTinted(list, {0.02f, 0.025f, 0.03f}, 5), 0u);     // glasses
        EXPECT_EQ(countTinted(list, {0.025f, 0.035f, 0.08f}, 8), 0u);    // officer's cap
        EXPECT_EQ(countTinted(list, {0.8f, 0.66f, 0.2f}, 4), 0u);        // badge
        InstanceList head;
        emitHead(head, Mat4(1.0f));
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const Instance& i) { return i.meshSlot == 9; }), 1);
        EXPECT_EQ(list.size(), plainPieces - 10 + 3 + head.size() + (officer ? 2u : 0u));
    }
}

TEST(Figures, HandcuffsPistolAndHolster) {
    const Vec3 cuff{0.55f, 0.57f, 0.6f}, gun{0.018f, 0.019f, 0.021f};
    const struct {
        float handsUp, aim;
        uint8_t officer;
        size_t cuffs, pistols, holsters;
    } cases[] = {
        {0.61f, 0, 0, 2, 0, 0}, {0.6f, 0, 0, 0, 0, 0},  {0, 0.06f, 0, 0, 1, 0}, {0, 0.05f, 0, 0, 0, 0},
        {0.5f, 1, 0, 0, 0, 0},  {0.49f, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1},     {0, 1, 1, 0, 1, 0},
        {0.7f, 0, 1, 2, 0, 0},
    };
    for (auto c : cases) {
        FigurePose pose;
        pose.handsUp = c.handsUp;
        pose.aim = c.aim;
        pose.officer = c.officer;
        InstanceList list = figure(pose);
        SCOPED_TRACE(testing::Message() << "hands up " << c.handsUp << " aim " << c.aim << " officer " << int(c.officer));
        EXPECT_EQ(countTinted(list, cuff, 4), c.cuffs);
        EXPECT_EQ(countTinted(list, gun, 4), c.pistols);
        EXPECT_EQ(countTinted(list, gun, 7), c.pistols + c.holsters);
        // The pistol is in the right hand.
        for (const Instance& i : list)
            if (tint(i) == gun && i.tint.w == 4.0f) {
                EXPECT_GT(centre(i).x, 0.0f);
            }
    }
}

TEST(Figures, PedestrianLooksAreStableAndVaried) {
    const Vec3 clothing{0.123f, 0.456f, 0.789f}; // in no palette
    std::set<int> headwear;
    int ownShirts = 0, noHeadwear = 0;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        Appearance a = pedestrianLook(clothing, seed), b = pedestrianLook(clothing, seed);
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << seed;
        headwear.insert(a.headwear);
        noHeadwear += a.headwear == 0;
        if (a.shirt == clothing) {
            // Outfits 8 and 9: the clothing colour stays, the rest is plain.
            ++ownShirts;
            EXPECT_FALSE(a.shorts || a.sleeveless || a.print) << seed;
            EXPECT_FALSE(a.jacket == clothing) << seed;
            expectNear(a.accent, {1, 1, 1});
        }
    }
    EXPECT_EQ(headwear, (std::set<int>{0, 1, 2}));
    // Headwear bits 0 and 3 both mean none: about half the people.
    EXPECT_NEAR(noHeadwear / 2000.0, 0.5, 0.05);
    EXPECT_NEAR(ownShirts / 2000.0, 0.2, 0.04);
}
