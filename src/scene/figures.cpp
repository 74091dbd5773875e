// Procedural people. A figure hangs its boxes on a few frames (hips, torso,
// chest, neck, and per side a two-bone leg and a two-bone arm) that the pose
// numbers bend; nothing is kept between frames.
#include "scene/figures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scene/scene_drawing.h"

namespace dv {

namespace {

// Limb joints pitch about x and roll about z in their parent's frame.
constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
// The two leg bones add up to 0.85 m, which is why emitLeg clamps the hip-to-foot distance at
// 0.849.
constexpr float thighLength = 0.43f;
constexpr float shinLength = 0.42f;

// Every palette is indexed by a bit field of pedestrianLook's hash, and its size must cover that
// field's modulus or mask: %6 here, %5 for trousers, hair and shorts, &3 for skin and shoes, &7
// for the bright colours.
constexpr std::array<Vec3, 6> jacketPalette = {{
    {0.75f, 0.75f, 0.72f}, {0.12f, 0.13f, 0.16f}, {0.55f, 0.13f, 0.1f},
    {0.8f, 0.7f, 0.4f}, {0.2f, 0.35f, 0.55f}, {0.35f, 0.4f, 0.3f},
}};
constexpr std::array<Vec3, 5> trousersPalette = {{
    {0.071f, 0.096f, 0.14f}, {0.05f, 0.05f, 0.055f}, {0.3f, 0.26f, 0.19f}, {0.11f, 0.15f, 0.21f}, {0.2f, 0.2f, 0.22f},
}};
constexpr std::array<Vec3, 5> hairPalette = {{
    {0.035f, 0.022f, 0.014f}, {0.09f, 0.055f, 0.028f}, {0.012f, 0.012f, 0.014f}, {0.4f, 0.28f, 0.12f},
    {0.3f, 0.3f, 0.3f},
}};
constexpr std::array<Vec3, 4> skinPalette = {{
    {0.5f, 0.28f, 0.16f}, {0.62f, 0.4f, 0.27f}, {0.3f, 0.17f, 0.1f}, {0.42f, 0.24f, 0.14f},
}};
constexpr std::array<Vec3, 4> shoesPalette = {{
    {0.036f, 0.043f, 0.04f}, {0.7f, 0.7f, 0.68f}, {0.2f, 0.1f, 0.05f}, {0.08f, 0.09f, 0.2f},
}};
// Read with &7 for shirt, accent and headwear colour, so all eight entries are reachable.
constexpr std::array<Vec3, 8> brightPalette = {{
    {0.85f, 0.2f, 0.42f}, {0.05f, 0.55f, 0.55f}, {0.92f, 0.55f, 0.18f}, {0.35f, 0.7f, 0.45f},
    {0.9f, 0.85f, 0.7f}, {0.25f, 0.45f, 0.85f}, {0.8f, 0.35f, 0.3f}, {0.55f, 0.4f, 0.8f},
}};
constexpr std::array<Vec3, 5> shortsPalette = {{
    {0.8f, 0.74f, 0.58f}, {0.12f, 0.25f, 0.45f}, {0.88f, 0.88f, 0.85f}, {0.3f, 0.45f, 0.3f}, {0.55f, 0.2f, 0.25f},
}};

// Clamped smoothstep of x over 0..1.
float ss(float x) {
    // The input is clamped before the cubic, so ss(-1) is 0, ss(0.5) is 0.5 and ss(2) is 1.
    float c = clamp(x, 0.0f, 1.0f);
    return c * c * (3.0f - 2.0f * c);
}

// The frame m moved to its local point p, keeping its axes.
Mat4 at(const Mat4& m, Vec3 p) { return translate(m, p); }

// The three cloth colours after any uniform has replaced the pedestrian's own.
struct FigureColours {
    Vec3 shirt;
    Vec3 jacket;
    Vec3 trousers;
};

FigureColours figureColours(const FigurePose& pose, const Appearance& look) {
    // Guard is tested before officer, so a pose with both flags dresses as a guard.
    if (pose.guard) return {{0.29f, 0.33f, 0.16f}, {0.26f, 0.23f, 0.15f}, {0.17f, 0.21f, 0.12f}};
    if (pose.officer) return {{0.03f, 0.045f, 0.105f}, {0.06f, 0.09f, 0.17f}, {0.022f, 0.026f, 0.05f}};
    return {look.shirt, look.jacket, look.trousers};
}

// The blends every part of one figure shares.
struct FigureFrame {
    // The figure's root after crouch and landing lower it and squash scales its y column; the legs
    // hang from it.
    Mat4 body;   // B, lowered and squashed
    Mat4 hips;   // H
    Mat4 chest;  // C
    // The weights from crouch to run lie in 0..1 after smoothstep; the letters name the short
    // locals that emitLeg and emitArm copy them into.
    float crouch = 0; // o
    float jump = 0;   // j
    float dip = 0;    // k
    float stride = 0; // w
    float run = 0;    // r
    float breath = 0; // b
    // A height in metres added to the hips and torso, not a weight.
    float bob = 0;
    // From punchCurve: negative values are the wind-up (down to -0.55) and positive values the
    // strike (up to 1).
    float punch = 0;  // F
    // A sine hump over the shove, 0 at both ends and 1 halfway through.
    float shove = 0;  // g
};

// The face points along local -z: nose, eyes and glasses sit at z near -0.11, and the hair's back
// panel at +0.105.
void emitHeadAndHair(InstanceList& list, const Mat4& neck, const FigureFrame& f, const FigurePose& pose,
                     const Appearance& look) {
    const Vec3 skin = look.skin;
    // The player gets the detailed emitHead; every other figure gets a box head with nose, ears,
    // eyes and optional glasses.
    if (look.player) {
        emitHead(list, at(neck, {0.0f, 0.19f, 0.0f}));
    } else {
        emitPart(list, neck, {0.0f, 0.19f, 0.0f}, {0.205f, 0.235f, 0.215f}, skin, 9);
        emitPart(list, neck, {0.0f, 0.18f, -0.112f}, {0.035f, 0.05f, 0.03f}, skin * 0.92f, 9);
        for (float s : {-1.0f, 1.0f})
            emitPart(list, neck, {0.106f * s, 0.18f, 0.0f}, {0.02f, 0.06f, 0.04f}, skin * 0.9f, 9);
        for (float s : {-1.0f, 1.0f})
            emitPart(list, neck, {0.045f * s, 0.205f, -0.108f}, {0.035f, 0.018f, 0.008f}, {0.03f, 0.03f, 0.035f}, 3);
        if (look.glasses) {
            emitPart(list, neck, {0.0f, 0.205f, -0.113f}, {0.19f, 0.045f, 0.012f}, {0.02f, 0.025f, 0.03f}, 5);
            for (float s : {-1.0f, 1.0f})
                emitPart(list, neck, {0.103f * s, 0.205f, -0.05f}, {0.008f, 0.012f, 0.12f}, {0.02f, 0.02f, 0.02f}, 4);
        }
    }
    // Officers return early, so they never get the hair or headwear below.
    if (pose.officer) {
        // The player's own head carries no cap or badge; the duty belt stays.
        if (!look.player) {
            emitPart(list, neck, {0.0f, 0.325f, 0.0f}, {0.25f, 0.07f, 0.26f}, {0.025f, 0.035f, 0.08f}, 8);
            emitPart(list, neck, {0.0f, 0.3f, -0.15f}, {0.23f, 0.025f, 0.1f}, {0.012f, 0.012f, 0.015f}, 7);
            emitPart(list, f.chest, {-0.09f, 0.18f, -0.14f}, {0.07f, 0.06f, 0.02f}, {0.8f, 0.66f, 0.2f}, 4);
        }
        // The belt is drawn for every officer, the player included.
        emitPart(list, f.hips, {0.0f, 0.105f, 0.0f}, {0.45f, 0.06f, 0.29f}, {0.015f, 0.015f, 0.018f}, 7);
        return;
    }
    // The player's head from emitHead already carries its own hair boxes.
    if (look.player) return;
    const Vec3 hair = look.hair;
    emitPart(list, neck, {0.0f, 0.315f, 0.01f}, {0.215f, 0.05f, 0.225f}, hair, 8);
    emitPart(list, neck, {0.0f, 0.24f, 0.105f}, {0.215f, 0.17f, 0.03f}, hair, 8);
    for (float s : {-1.0f, 1.0f}) emitPart(list, neck, {0.104f * s, 0.26f, 0.03f}, {0.02f, 0.09f, 0.16f}, hair, 8);
    // Style 0 keeps only the base hair. Style 1 adds a front fringe and a longer back panel, and
    // style 2 adds one box high at the back.
    if (look.hairStyle == 1) {
        emitPart(list, neck, {0.0f, 0.27f, -0.1f}, {0.2f, 0.05f, 0.03f}, hair, 8);
        emitPart(list, neck, {0.0f, 0.12f, 0.12f}, {0.17f, 0.2f, 0.04f}, hair, 8);
    } else if (look.hairStyle == 2) {
        emitPart(list, neck, {0.0f, 0.3f, 0.13f}, {0.09f, 0.09f, 0.08f}, hair, 8);
    }
    // Headwear 1 adds a crown and a darker peak out front. Headwear 2 adds a crown, a 0.44 m wide
    // flat brim and a band in the accent colour.
    if (look.headwear == 1) {
        emitPart(list, neck, {0.0f, 0.335f, 0.005f}, {0.225f, 0.07f, 0.235f}, look.headwearColour, 8);
        emitPart(list, neck, {0.0f, 0.315f, -0.15f}, {0.2f, 0.018f, 0.12f}, look.headwearColour * 0.8f, 8);
    } else if (look.headwear == 2) {
        emitPart(list, neck, {0.0f, 0.345f, 0.0f}, {0.21f, 0.08f, 0.22f}, look.headwearColour, 8);
        emitPart(list, neck, {0.0f, 0.31f, 0.0f}, {0.44f, 0.014f, 0.44f}, look.headwearColour, 8);
        emitPart(list, neck, {0.0f, 0.325f, 0.0f}, {0.215f, 0.025f, 0.225f}, look.accent, 8);
    }
}

// Two-bone inverse kinematics. A foot target (u forward, v down from the hip) follows the walk
// cycle, and the law of cosines turns its distance into a knee bend. The left leg (s < 0) runs
// half a cycle behind, so the legs alternate.
void emitLeg(InstanceList& list, const FigureFrame& f, const FigurePose& pose, const Appearance& look,
             const FigureColours& colours, float s) {
    const float w = f.stride, r = f.run, j = f.jump, o = f.crouch;
    float y0 = 0.83f + 0.48f * f.bob;
    float stepLength = 0.3f + 0.17f * r;
    float lift = 0.15f + 0.17f * r;
    float phi = pose.walkPhase + (s < 0.0f ? pi : 0.0f);
    // While airborne the target moves to a fixed tuck: 0.05 m for the right foot and -0.15 m for
    // the left.
    float u = -std::cos(phi) * stepLength * w * (1.0f - j) + (0.1f * s - 0.05f) * j;
    // The foot lifts only in the half of the cycle where -sin(phi) is positive, on top of a steady
    // 0.073 m. A landing dip raises both feet by 0.4 of the dip.
    float v = y0 - ((std::max(-std::sin(phi), 0.0f) * lift * w + 0.073f) * (1.0f - j) + (0.04f * s + 0.3f) * j) -
              0.4f * f.dip;
    // A leg never straightens fully (the knee would snap) nor folds shut.
    float d = clamp(std::sqrt(u * u + v * v), 0.12f, 0.849f);
    // With d = 0.6: (0.36 - 0.1849 - 0.1764) / 0.3612 ≈ -0.0036, so kappa ≈ 1.574 rad, close to a
    // right angle. At d = 0.849, kappa is near 0 and the leg is almost straight.
    float cosKnee = (d * d - thighLength * thighLength - shinLength * shinLength) / (2.0f * thighLength * shinLength);
    float kappa = std::acos(clamp(cosKnee, -1.0f, 1.0f));
    float beta = std::atan2(shinLength * std::sin(kappa), shinLength * std::cos(kappa) + thighLength);
    // Beta is the thigh's angle off the hip-to-foot line, and delta is that line's angle from
    // straight down. Their sum pitches the thigh onto the target.
    float delta = std::atan2(-u, v);
    // Crouch fades the solved angles toward a fixed 1.57 rad knee and an almost upright hip.
    float kneeBend = kappa * (1.0f - o) + 1.57f * o;
    float hipPitch = (beta + delta) * (1.0f - o) + 0.05f * o;

    Mat4 thigh = rotate(at(f.body, {0.11f * s, y0, 0.0f}), hipPitch, xAxis);
    Mat4 knee = rotate(at(thigh, {0.0f, -thighLength, 0.0f}), -kneeBend, xAxis);
    // The foot's pitch cancels the hip and knee rotations, which add up to zero, so the sole stays
    // level with the body frame.
    Mat4 foot = rotate(at(knee, {0.0f, -shinLength, 0.0f}), kneeBend - hipPitch, xAxis);

    const Vec3 trousers = colours.trousers;
    emitPart(list, thigh, {0.0f, -0.215f, 0.0f}, {0.165f, 0.43f, 0.175f}, trousers, 8);
    // With shorts the shin shows skin, with a cuff at the knee and a light sock at the ankle.
    // Officers always get full trousers.
    if (!look.shorts || pose.officer) {
        emitPart(list, knee, {0.0f, -0.21f, 0.0f}, {0.145f, 0.42f, 0.145f}, trousers, 8);
        emitPart(list, knee, {0.0f, -0.39f, 0.0f}, {0.145f, 0.05f, 0.16f}, trousers * 0.8f, 8);
    } else {
        emitPart(list, knee, {0.0f, -0.21f, 0.0f}, {0.11f, 0.42f, 0.12f}, look.skin, 9);
        emitPart(list, knee, {0.0f, -0.02f, 0.0f}, {0.17f, 0.06f, 0.18f}, trousers, 8);
        emitPart(list, knee, {0.0f, -0.38f, 0.0f}, {0.115f, 0.06f, 0.125f}, {0.85f, 0.85f, 0.82f}, 8);
    }
    // Shoe, sole and toe cap; the toe sits at -z, toward the face.
    emitPart(list, foot, {0.0f, 0.005f, -0.05f}, {0.15f, 0.11f, 0.27f}, look.shoes, 7);
    emitPart(list, foot, {0.0f, -0.06f, -0.05f}, {0.155f, 0.03f, 0.28f}, {0.62f, 0.61f, 0.57f}, 7);
    emitPart(list, foot, {0.0f, 0.03f, -0.17f}, {0.13f, 0.05f, 0.04f}, {0.589f, 0.5795f, 0.5415f}, 7);
}

// Layered blends. hands-up e scales down everything else through v = 1 - e; within the rest, climb
// z takes over; outside the climb, aim a takes over. Only the right arm carries raise and the
// punch, and only the left carries the guard while attacking.
void emitArm(InstanceList& list, const FigureFrame& f, const FigurePose& pose, const Appearance& look,
             const FigureColours& colours, float s) {
    const float w = f.stride, r = f.run, j = f.jump;
    const bool left = s < 0.0f;
    float e = pose.handsUp;
    float v = 1.0f - e;
    float z = v * pose.climbPose;
    float eBlend = 1.0f - z;
    float a = eBlend * pose.aim * v;
    float raise = left ? 0.0f : pose.rightArmRaise;
    float guard = left && pose.attackPose > 0.0f ? 0.8f : 0.0f;
    float windUp = left ? 0.0f : std::max(-f.punch, 0.0f);
    float extension = left ? 0.0f : std::max(f.punch, 0.0f);
    float push = std::max(extension, f.shove);
    float phi = pose.walkPhase + (left ? pi : 0.0f);
    // Raise damps the walking swing, and running widens it from 0.51 to 0.86 rad at full stride.
    float swing = -std::sin(phi) * (0.35f * r + 0.51f) * w * (1.0f - raise);

    float pitch, extra, roll, elbow;
    if (pose.swimming) {
        // A swimming stroke replaces walking: the arm sweeps forward with stride w, and the elbow
        // bends more as the stroke phase eta falls.
        float sigma = std::sin(phi), c = std::cos(phi), eta = 0.5f * sigma + 0.5f;
        pitch = (0.25f * sigma + 0.65f) * (1.0f - w);
        extra = (2.57f * eta + 0.35f) * w;
        roll = (0.51f - 0.37f * w + 0.2f * c) * s;
        elbow = (1.0f - eta) * 0.65f + 0.6f;
    } else {
        // y = 1 - push lets a strike or shove take the shoulder to a fixed 1.42 rad and nearly
        // straighten the elbow.
        float raised = pose.armsRaised, y = 1.0f - push;
        pitch = (0.9f * raised + swing + 0.55f * raise + 1.1f * guard - 0.5f * windUp) * y + 1.42f * push;
        extra = 0.55f * j;
        roll = (0.3f * raised + 0.11f + 0.04f * j) * s * y - 0.1f * s * f.shove;
        elbow = (0.95f * r + 0.24f + 0.7f * raised + 2.05f * raise + 1.6f * guard + 1.2f * windUp) * y + 0.08f * push;
    }
    // Climbing sends the shoulder toward 2.85 rad overhead. Aiming sets fixed angles per side:
    // left 1.3 pitch with a little elbow, right 1.5 pitch and straight.
    float shoulderPitch = (eBlend * (pitch + extra) + 2.85f * z) * (1.0f - a) + (left ? 1.3f : 1.5f) * a;
    float shoulderRoll = (0.32f * s * z + eBlend * roll) * (1.0f - a) - (left ? 0.42f : 0.06f) * s * a;
    float elbowBend = (eBlend * elbow + 0.35f * z) * (1.0f - a) + (left ? 0.25f * a : 0.0f);

    Mat4 shoulder = at(f.chest, {0.265f * s, 0.27f + 0.008f * f.breath, 0.0f});
    // Hands up adds fixed angles on top of the v-scaled pose: -0.46 shoulder pitch, an inward
    // roll, 0.62 elbow bend and a forearm roll.
    Mat4 upper = rotate(rotate(shoulder, shoulderPitch * v - 0.46f * e, xAxis), -0.16f * s * e + v * shoulderRoll,
                        zAxis);
    Mat4 fore = rotate(rotate(at(upper, {0.0f, -0.275f, 0.0f}), elbowBend * v + 0.62f * e, xAxis), -0.55f * s * e,
                       zAxis);

    const bool officer = pose.officer;
    // Short sleeves come with shorts or print outfits; the upper sleeve shrinks to 0.2 m and skin
    // shows below it.
    const bool shortSleeves = (look.shorts || look.print) && !officer;
    const bool sleeveless = look.sleeveless && !officer;
    const Vec3 skin = look.skin;
    if (!look.sleeveless || officer)
        emitPart(list, upper, {0.0f, -0.1f, 0.0f}, {0.135f, (look.shorts || look.print) ? 0.2f : 0.29f, 0.145f},
                 colours.shirt, 8);
    if (shortSleeves) emitPart(list, upper, {0.0f, -0.21f, 0.0f}, {0.11f, 0.13f, 0.115f}, skin, 9);
    if (sleeveless) {
        emitPart(list, upper, {0.0f, -0.03f, 0.0f}, {0.14f, 0.07f, 0.15f}, colours.shirt, 8);
        emitPart(list, upper, {0.0f, -0.15f, 0.0f}, {0.11f, 0.27f, 0.115f}, skin, 9);
    }
    if (shortSleeves || sleeveless) {
        emitPart(list, fore, {0.0f, -0.1f, 0.0f}, {0.1f, 0.23f, 0.105f}, skin, 9);
        emitPart(list, fore, {0.0f, -0.19f, 0.0f}, {0.11f, 0.025f, 0.115f}, look.accent * 0.6f + Vec3{0.05f, 0.05f, 0.05f},
                 4);
    } else {
        emitPart(list, fore, {0.0f, -0.1f, 0.0f}, {0.115f, 0.23f, 0.125f}, colours.shirt, 8);
        emitPart(list, fore, {0.0f, -0.205f, 0.0f}, {0.125f, 0.03f, 0.135f}, colours.jacket, 8);
    }
    // A clenched or pushing hand is shorter.
    emitPart(list, fore, {0.0f, -0.27f, -0.005f}, {0.085f, 0.1f - 0.025f * std::max(guard, push), 0.11f}, skin, 9);
    emitPart(list, fore, {-0.045f * s, -0.25f, -0.035f}, {0.03f, 0.06f, 0.035f}, skin * 0.95f, 9);
    const Vec3 gunMetal{0.018f, 0.019f, 0.021f};
    // The gun goes in the right hand while aiming above 0.05 and hands not mostly up. Otherwise an
    // officer gets a holstered gun on the hips, emitted once, from the right-arm call.
    if (!left && pose.aim > 0.05f && e < 0.5f) {
        emitPart(list, fore, {0.0f, -0.34f, -0.015f}, {0.05f, 0.21f, 0.075f}, gunMetal, 4);
        emitPart(list, fore, {0.0f, -0.27f, 0.055f}, {0.045f, 0.06f, 0.11f}, gunMetal, 7);
    } else if (!left && officer && e < 0.5f) {
        emitPart(list, f.hips, {0.24f, 0.05f, 0.0f}, {0.07f, 0.16f, 0.11f}, gunMetal, 7);
    }
    // Past 0.6 hands up, each forearm gets a metal-coloured band.
    if (e > 0.6f) emitPart(list, fore, {0.0f, -0.2f, 0.0f}, {0.135f, 0.035f, 0.145f}, {0.55f, 0.57f, 0.6f}, 4);
}

}

// The attack timer counts down from 1, so u = 1 - p runs forward. Up to 0.2 the fist draws back to
// -0.55, from 0.2 to 0.42 it swings out to 1, and after that it eases back to 0. For example, p =
// 0.69 gives u = 0.31, f = 0.5 and 0.5 - 0.275 = 0.225. p of 0 or below returns 0, and p above 1
// also yields 0 through the clamp in ss.
float punchCurve(float p) {
    if (p <= 0.0f) return 0.0f;
    float u = 1.0f - p;
    if (u < 0.2f) return -0.55f * ss(u / 0.2f);
    if (u < 0.42f) {
        float f = ss((u - 0.2f) / 0.22f);
        return f - 0.55f * (1.0f - f);
    }
    return 1.0f - ss((u - 0.42f) / 0.58f);
}

void emitCharacterInstances(InstanceList& list, Mat4 body, const FigurePose& pose, const Appearance& look,
                            float time) {
    FigureFrame f;
    // t = 1 - crouch scales jump, dip and squash, so a crouched or climbing figure neither tucks
    // nor dips.
    f.crouch = ss(std::max(pose.climbPose, pose.crouch));
    float t = 1.0f - f.crouch;
    // The jump tuck rises from 0.05 s to 0.25 s of air time.
    f.jump = ss((pose.airTime - 0.05f) / 0.2f) * t;
    // The landing dip is a sine hump over the timer's first second: 0 at 0, 0.16 at 0.5, and back
    // to about 0 from 1 on.
    f.dip = std::sin(std::min(pose.landingTimer, 1.0f) * pi) * 0.16f * t;
    body = translate(body, {0.0f, -(0.36f * f.crouch + 0.55f * f.dip), 0.0f});
    // Scaling column 1 compresses every part above along the body's up axis, by up to 35%.
    body.setColumn(1, body.column(1) * (1.0f - 0.35f * pose.squash * t));
    f.body = body;

    f.stride = pose.stride;
    // Run weight rises over strides 0.62 to 0.95, and move over 0.02 to 0.15; breathing shows only
    // while nearly still.
    f.run = ss((f.stride - 0.62f) / 0.33f);
    float move = ss((f.stride - 0.02f) / 0.13f);
    f.breath = std::sin(2.2f * time) * (1.0f - move);
    // Peak bob at stride 1 and full run: 0.049 + 0.03 + 0.012 = 0.091 m.
    f.bob = (std::abs(std::sin(pose.walkPhase)) * (0.049f + 0.03f * f.run) + 0.012f) * f.stride;
    // Leaning into a turn grows with heading rate and stride, capped at 0.2 rad; the hips take 0.4
    // of it.
    float turnLean = clamp(-0.055f * pose.headingRate * f.stride, -0.2f, 0.2f);
    f.punch = punchCurve(pose.attackPose);
    f.shove = pose.shovePose > 0.0f ? std::sin((1.0f - pose.shovePose) * pi) : 0.0f;

    f.hips = rotate(at(body, {0.0f, 0.87f + f.bob, 0.0f}), 0.4f * turnLean, zAxis);
    Mat4 torso = at(body, {0.0f, 0.94f + f.bob, 0.0f});
    torso = rotate(torso, 0.26f * f.shove + pose.forwardLean + 0.12f * std::max(f.punch, 0.0f) + 0.1f * f.jump, xAxis);
    torso = rotate(torso, turnLean + pose.sideLean, zAxis);
    // A strike twists the torso about y, and the negative wind-up twists it the other way.
    torso = rotate(torso, -0.38f * f.punch, {0.0f, 1.0f, 0.0f});
    f.chest = at(torso, {0.0f, 0.2f + 0.006f * f.breath, 0.0f});
    Mat4 neck = rotate(at(f.chest, {0.0f, 0.34f, 0.0f}), 0.05f * f.jump - 0.06f * pose.forwardLean, xAxis);

    const FigureColours colours = figureColours(pose, look);
    const Vec3 shirt = colours.shirt;
    emitPart(list, f.hips, {}, {0.37f, 0.22f, 0.23f}, colours.trousers, 8);
    emitPart(list, f.hips, {0.0f, 0.105f, 0.0f}, {0.38f, 0.05f, 0.24f}, {0.05f, 0.035f, 0.025f}, 7);
    emitPart(list, f.hips, {0.0f, 0.105f, -0.122f}, {0.07f, 0.045f, 0.01f}, {0.55f, 0.5f, 0.35f}, 4);
    emitPart(list, torso, {0.0f, 0.09f, 0.0f}, {0.36f, 0.2f, 0.23f}, colours.jacket, 8);
    emitPart(list, f.chest, {0.0f, 0.15f, 0.0f}, {0.43f, 0.32f, 0.27f}, shirt, 8);
    emitPart(list, f.chest, {0.0f, 0.14f, -0.137f}, {0.13f, 0.3f, 0.012f}, colours.jacket, 8);
    emitPart(list, torso, {0.0f, 0.07f, -0.118f}, {0.4f, 0.18f, 0.012f}, shirt * 0.85f, 8);
    emitPart(list, f.chest, {0.0f, 0.31f, 0.0f}, {0.26f, 0.06f, 0.24f}, shirt * 0.8f, 8);
    // The player's extra panels: a side stripe, a small badge on the front and a pack on the back.
    if (look.player) {
        emitPart(list, f.chest, {-0.21f, 0.19f, -0.092f}, {0.031f, 0.3f, 0.075f}, {0.16f, 0.76f, 0.7f}, 8);
        emitPart(list, f.chest, {0.13f, 0.195f, -0.142f}, {0.075f, 0.05f, 0.012f}, {0.89f, 0.65f, 0.21f}, 4);
        emitPart(list, torso, {0.14f, 0.11f, 0.117f}, {0.11f, 0.24f, 0.052f}, {0.1f, 0.12f, 0.18f}, 8);
    }
    // Print dots sit on both faces of the chest (z = ±0.138); officers show no print.
    if (look.print && !pose.officer) {
        constexpr std::array<Vec3, 5> dots = {{
            {-0.14f, 0.06f, -0.138f}, {0.14f, 0.2f, -0.138f}, {-0.1f, 0.26f, 0.138f}, {0.12f, 0.02f, 0.138f},
            {0.02f, 0.16f, 0.138f},
        }};
        for (Vec3 d : dots) emitPart(list, f.chest, d, {0.07f, 0.07f, 0.01f}, look.accent, 8);
        emitPart(list, torso, {0.1f, 0.1f, -0.122f}, {0.07f, 0.06f, 0.01f}, look.accent, 8);
    }
    emitPart(list, neck, {0.0f, 0.04f, 0.0f}, {0.12f, 0.09f, 0.12f}, look.skin, 9);
    emitHeadAndHair(list, neck, f, pose, look);
    for (float s : {-1.0f, 1.0f}) {
        emitLeg(list, f, pose, look, colours, s);
        emitArm(list, f, pose, look, colours, s);
    }
}

void emitHead(InstanceList& list, const Mat4& m) {
    // Fixed colours throughout, so the player's skin and hair do not follow the Appearance; each
    // part names its own mesh slot.
    emitPart(list, m, {}, {0.222f, 0.255f, 0.214f}, {0.5f, 0.28f, 0.16f}, 9, 9);
    emitPart(list, m, {0.0f, -0.009f, -0.108f}, {0.034f, 0.05f, 0.03f}, {0.525f, 0.294f, 0.168f}, 9, 1);
    emitPart(list, m, {0.0f, -0.06f, -0.108f}, {0.057f, 0.007f, 0.008f}, {0.28f, 0.13f, 0.1f}, 9, 0);
    for (float s : {-1.0f, 1.0f}) {
        emitPart(list, m, {0.105f * s, -0.012f, 0.008f}, {0.026f, 0.056f, 0.039f}, {0.46f, 0.2576f, 0.1472f}, 9, 1);
        emitPart(list, m, {0.042f * s, 0.021f, -0.107f}, {0.04f, 0.014f, 0.01f}, {0.7f, 0.59f, 0.48f}, 3, 1);
        emitPart(list, m, {0.042f * s, 0.021f, -0.114f}, {0.013f, 0.014f, 0.006f}, {0.052f, 0.033f, 0.024f}, 3, 0);
        // A rotated piece turns about its own centre.
        emitPart(list, rotate(at(m, {0.043f * s, 0.044f, -0.102f}), 0.11f * s, zAxis), {}, {0.046f, 0.011f, 0.011f},
                 {0.073f, 0.042f, 0.03f}, 8, 0);
        emitPart(list, m, {0.099f * s, 0.056f, 0.025f}, {0.02f, 0.078f, 0.133f}, {0.03854f, 0.02378f, 0.01722f}, 8, 1);
    }
    emitPart(list, m, {0.0f, 0.06f, 0.079f}, {0.186f, 0.11f, 0.063f}, {0.047f, 0.029f, 0.021f}, 8, 1);
    emitPart(list, m, {0.0f, 0.112f, 0.0f}, {0.226f, 0.078f, 0.225f}, {0.047f, 0.029f, 0.021f}, 8, 1);
    emitPart(list, rotate(at(m, {-0.026f, 0.147f, -0.038f}), 0.18f, zAxis), {}, {0.166f, 0.054f, 0.138f},
             {0.05875f, 0.03625f, 0.02625f}, 8, 0);
    emitPart(list, m, {0.118f, -0.032f, -0.001f}, {0.011f, 0.014f, 0.012f}, {0.68f, 0.53f, 0.2f}, 4, 1);
}

// A pure function of the seed, so a pedestrian keeps the same look every frame. A multiply-add and
// an xor-shift multiply mix the seed, and shifted fields of h then pick each trait. Some fields
// overlap, so certain traits move together.
Appearance pedestrianLook(Vec3 clothing, uint32_t seed) {
    Appearance look;
    look.shirt = clothing;
    uint32_t x = seed * 0x9E3779B1u + 0x9E3779B9u;
    uint32_t h = (x >> 15) ^ x;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    look.jacket = jacketPalette[h % 6];
    look.trousers = trousersPalette[(h >> 4) % 5];
    look.hair = hairPalette[(h >> 8) % 5];
    look.skin = skinPalette[(h >> 12) & 3];
    look.shoes = shoesPalette[(h >> 16) & 3];
    look.hairStyle = int32_t((h >> 20) % 3);
    // Outfits 0-2 are print with shorts, 3-5 shorts, 6-7 sleeveless, and 8-9 keep the defaults.
    uint32_t outfit = (h >> 23) % 10;
    // Outfits 8 and 9 keep the pedestrian's own clothing colour as the shirt.
    if (outfit < 8) {
        look.shirt = brightPalette[(h >> 3) & 7];
        look.accent = brightPalette[(h >> 7) & 7];
        // When shirt and accent come out the same, the accent falls back to off-white so the print
        // stays visible.
        if (look.accent == look.shirt) look.accent = {0.92f, 0.9f, 0.85f};
        look.shorts = outfit < 6;
        look.sleeveless = outfit == 6 || outfit == 7;
        look.print = outfit < 3;
        if (outfit < 6) look.trousers = shortsPalette[(h >> 11) % 5];
        // A sleeveless top uses the shirt colour where a jacket would be, so the torso panel and
        // placket match it.
        if (look.sleeveless) look.jacket = look.shirt;
        // One in three of these outfits gets light shoes.
        if ((h >> 17) % 3 == 0) look.shoes = {0.9f, 0.9f, 0.88f};
    }
    // Two in three pedestrians wear glasses.
    look.glasses = (h >> 26) % 3 != 0;
    int32_t headwear = int32_t((h >> 28) & 3);
    // The two-bit field maps 3 to none, so half of all pedestrians have no headwear and a quarter
    // each get style 1 or 2.
    look.headwear = headwear == 3 ? 0 : headwear;
    // Bit 29 is the top bit of the headwear field, so headwear 2 always takes the fixed light
    // colour and headwear 1 always a bright palette colour.
    look.headwearColour = (h & (1u << 29)) ? Vec3{0.88f, 0.82f, 0.62f} : brightPalette[(h >> 5) & 7];
    return look;
}

}
