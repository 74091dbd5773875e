// The scripted people: the passengers walking up to the airliner while the
// player boards a flight, and the crowd that bounces at the beach fair.
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/sequence_paths.h"
#include "scene/figures.h"
#include "scene/scene_drawing.h"

namespace dv {

namespace {

// Turning every figure a quarter turn about this axis (0.5·pi) sets which way the passengers and
// the crowd face.
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr int passengerCount = 17;
constexpr Vec3 crowdCentre{973.0f, 0.0f, 1745.0f};
constexpr float crowdRange = 145.0f;     // m from the player, strictly closer
constexpr float crowdDetailRange = 64.0f; // m; farther, two boxes a person
constexpr int crowdSize = 30;

// A look with every outfit choice left plain; the caller sets the colours.
Appearance plainLook() {
    Appearance look;
    look.hair = {0.11f, 0.065f, 0.04f};
    return look;
}

}

// Draws nothing outside the Boarding state. Passenger i disappears once stateTime passes 0.21·i +
// 1.95 s, so they vanish one by one 0.21 s apart: passenger 0 at 1.95 s, passenger 16 at 5.31 s.
void emitBoardingPassengers(const Game& game, InstanceList& list) {
    const ScriptedSequence& s = game.sequence;
    if (s.state != SequenceState::Boarding) return;
    for (int i = 0; i < passengerCount; ++i) {
        const float fi = float(i);
        // Already aboard.
        if (s.stateTime > 0.21f * fi + 1.95f) continue;
        const Mat4 m = rotate(translate(Mat4(1.0f), boardingPassengerPoint(s, i)), 0.5f * pi, yAxis);
        FigurePose pose;
        // The 0.31 per-index phase offset keeps the passengers from stepping in unison.
        pose.walkPhase = 7.0f * game.clock + 0.31f * fi;
        // Until stateTime reaches 0.21·i the passenger barely moves its legs (0.04). After that it
        // walks with a 0.58 stride, so each one walks for 1.95 s before it vanishes.
        pose.stride = s.stateTime > 0.21f * fi ? 0.58f : 0.04f;
        Appearance look = plainLook();
        // Each shirt channel comes from a different residue of i. For i = 5 the channels are 1, 2
        // and 1, giving {0.41, 0.56, 0.50}.
        look.shirt = {float(i & 3) * 0.12f + 0.29f, float(i % 3) * 0.14f + 0.28f, float(i & 1) * 0.08f + 0.42f};
        look.jacket = look.shirt * 0.74f;
        look.trousers = {0.19f, 0.26f, 0.34f};
        look.shoes = {0.15f, 0.15f, 0.17f};
        look.skin = i % 3 == 0 ? Vec3{0.38f, 0.22f, 0.15f} : Vec3{0.65f, 0.43f, 0.29f};
        emitCharacterInstances(list, m, pose, look, game.clock);
    }
}

// Draws nothing when the player has no transform or is not strictly within crowdRange. The negated
// test also returns when the distance is NaN.
void emitCrowd(const Game& game, InstanceList& list) {
    const Transform* playerPose = game.playerTransform();
    if (!playerPose) return;
    const Vec3 player = playerPose->position;
    if (!(distance(player, crowdCentre) < crowdRange)) return;
    for (int i = 0; i < crowdSize; ++i) {
        // The 30 people stand in 5 columns of 6 rows. Columns are 2.35 m apart, from crowdCentre.x
        // − 9.5 to − 0.1. Rows are 2.25 m apart, centred on crowdCentre.z.
        const int column = i / 6, row = i % 6;
        const float x = crowdCentre.x + 2.35f * float(column) - 9.5f;
        const float z0 = crowdCentre.z + 2.25f * (float(row) - 2.5f);
        // i & 3 splits the crowd into four groups that bounce 0.38 apart in phase.
        const float t = 12.99f * game.clock + 0.38f * float(i & 3);
        // The hop rises up to 0.36 m above the ground. The ground is sampled at the grid point,
        // not at the swayed z.
        const float y = groundHeight({x, 0.0f, z0}) + 0.36f * std::abs(std::sin(0.5f * t));
        const Vec3 at{x, y, z0 + 0.31f * std::sin(float(i) + t)};
        const Mat4 m = rotate(translate(Mat4(1.0f), at), 0.29f * std::sin(0.46f * t) - 0.5f * pi, yAxis);
        // Beyond crowdDetailRange a person is two flat boxes, a body and a head, instead of a
        // posed character.
        if (distance(at, player) > crowdDetailRange) {
            emitPart(list, m, {0.0f, 0.71f, 0.0f}, {0.35f, 1.36f, 0.24f}, {0.54f, 0.28f, 0.53f}, 8);
            emitPart(list, m, {0.0f, 1.51f, 0.0f}, {0.23f, 0.25f, 0.23f}, {0.61f, 0.36f, 0.23f}, 9);
            continue;
        }
        FigurePose pose;
        pose.walkPhase = t;
        pose.stride = 0.48f;
        // climbPose swings between 0.2 and 0.74.
        pose.climbPose = 0.2f + 0.54f * std::abs(std::sin(0.51f * t));
        Appearance look = plainLook();
        look.shirt = {float(i % 5) * 0.14f + 0.28f, float(i % 3) * 0.19f + 0.26f, float(i & 3) * 0.13f + 0.39f};
        look.jacket = look.shirt * 0.76f;
        look.trousers = {0.15f, 0.22f + 0.03f * float(i & 3), 0.29f};
        look.shoes = {0.67f, 0.65f, 0.59f};
        look.hair = {0.15f, 0.088f, 0.047f};
        // Every fourth person (i & 3 == 0) gets the darker skin.
        look.skin = (i & 3) == 0 ? Vec3{0.32f, 0.19f, 0.12f} : Vec3{0.62f, 0.42f, 0.26f};
        emitCharacterInstances(list, m, pose, look, game.clock);
    }
}

}
