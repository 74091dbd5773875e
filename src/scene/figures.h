#pragma once
// Procedural people: a figure of about fifty boxes posed from a handful of
// numbers, the look that varies it, and the detailed head of the player.
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

// The numbers a figure is posed from. The drawing fills one for each person
// from its own record (the player's Character, a pedestrian, a scripted
// figure), leaving what that record lacks at 0.
struct FigurePose {
    float walkPhase = 0;     // rad
    float stride = 0;        // 0..1
    float forwardLean = 0;   // rad
    float sideLean = 0;      // rad
    float armsRaised = 0;    // 0..1
    uint8_t swimming = 0;
    float squash = 0;        // 0..1
    float rightArmRaise = 0; // 0..1
    float shovePose = 0;     // 1 at the shove, falling to 0
    float attackPose = 0;    // 1 at the punch, falling to 0
    float handsUp = 0;       // 0..1
    uint8_t officer = 0;
    uint8_t guard = 0;
    float aim = 0;           // 0..1
    float climbPose = 0;     // 0..1 crouches and raises the arms, as on a rope or a ledge
    float crouch = 0;        // 0..1 crouches alone: hips down and knees bent, the arms left as they are
    float landingTimer = 0;  // s
    float headingRate = 0;   // rad/s
    float airTime = 0;       // s
};

// The look of one drawn person; colours are linear RGB.
struct Appearance {
    Vec3 shirt;
    Vec3 jacket;
    Vec3 trousers;
    Vec3 shoes;
    Vec3 hair;
    Vec3 skin;
    int32_t hairStyle = 0;  // 0 short, 1 fringe and long back, 2 bun
    uint8_t shorts = 0;     // bare shins, white socks, short sleeves
    uint8_t sleeveless = 0;
    uint8_t print = 0;      // dots on the shirt, short sleeves
    uint8_t glasses = 0;
    int32_t headwear = 0;   // 0 none, 1 cap, 2 brimmed hat
    Vec3 headwearColour{1.0f, 1.0f, 1.0f};
    Vec3 accent{1.0f, 1.0f, 1.0f};
    uint8_t player = 0;     // the player: detailed head, no hair or headwear
};

// The punch curve of an attack pose: 0 at rest, down to -0.55 in the wind-up,
// 1 at the full strike, back to 0 in the recovery.
float punchCurve(float attackPose);

// Appends one figure standing on body (the feet point with the heading);
// time drives only the idle breathing.
void emitCharacterInstances(InstanceList& list, Mat4 body, const FigurePose& pose, const Appearance& look,
                            float time);
// Appends the detailed head centred on head.
void emitHead(InstanceList& list, const Mat4& head);
// A varied look from a seed, the clothing colour as its shirt; the same seed
// always gives the same look.
Appearance pedestrianLook(Vec3 clothing, uint32_t seed);

struct Game;
// The pose numbers of pedestrian slot from its record.
FigurePose pedestrianPose(const Game& game, int slot);

}
