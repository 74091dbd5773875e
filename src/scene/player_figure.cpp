// The player as drawn each frame: a thrown body, the limp body of a free
// fall, a figure of beams while climbing onto a roof or into a car, or the
// procedural figure on foot with the extras of the hook fence climb, the walk
// off the airliner, swimming, power flight and the cargo bag.
#include <cmath>

#include "core/game.h"
#include "gameplay/sequence_paths.h"
#include "people/people.h"
#include "scene/figures.h"
#include "scene/scene_drawing.h"
#include "vehicles/aircraft.h"

namespace dv {

namespace {

constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 playerShirt{0.155f, 0.089f, 0.255f};
constexpr Vec3 defaultTrousers{0.07f, 0.127f, 0.16f};
constexpr Vec3 playerSkin{0.5f, 0.28f, 0.16f};
constexpr Vec3 shoeColour{0.036f, 0.043f, 0.04f};
constexpr float climbSeconds = 1.58f;
constexpr int clothMaterial = 8;

float ss(float x) { return smoothstep(0.0f, 1.0f, x); }

// The pose numbers the on-foot figure takes from the player's record.
FigurePose playerPose(const Character& c) {
    FigurePose pose;
    pose.walkPhase = c.walkPhase;
    pose.stride = c.walkAmount;
    pose.forwardLean = c.lean;
    pose.sideLean = c.sway;
    pose.swimming = c.swimming;
    pose.shovePose = c.shovePhase;
    pose.attackPose = c.punchPhase;
    pose.handsUp = c.handsUpBlend;
    pose.aim = c.aimBlend;
    pose.climbPose = c.climbPose;
    // Crouching on foot bends the body only: the arms stay free to aim.
    pose.crouch = c.crouch;
    pose.landingTimer = c.landingTimer;
    pose.headingRate = c.turnRate;
    pose.airTime = c.airTime;
    return pose;
}

// The horizontal way from the climb's start to its end; the body's heading
// when the two stand one above the other.
Vec3 climbDirection(const EnterCandidate& c, float heading) {
    const Vec3 d{c.path[3].x - c.start.x, 0.0f, c.path[3].z - c.start.z};
    const float l = length(d);
    return l > 1e-4f ? d / l : yawDirection(heading);
}

// The figure of beams around the body while climbing onto a roof or into a car.
void climbFigure(const Game& game, InstanceList& list, float alpha, float climbTime) {
    const Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    const EnterCandidate& c = game.climb.candidate;
    const float a = climbTime / climbSeconds;
    const Vec3 P = mix(t.previousPosition, t.position, alpha);
    const Vec3 d = climbDirection(c, t.heading);
    const Vec3 n{-d.z, 0.0f, d.x};
    const float up = ss((a - 0.27f) / 0.39f);
    const float out = ss((a - 0.78f) / 0.22f);
    const float lift = c.ontoRoof ? (1.0f - out) * up : up;
    const float sink = c.ontoRoof ? 0.0f : 0.25f * out;
    const Vec3 H{P.x, P.y + 0.86f - 0.46f * lift - sink, P.z};
    const Vec3 S = H + d * (0.36f * lift) + Vec3{0.0f, 0.53f - 0.24f * lift, 0.0f};
    emitBeam(list, H, S, 0.38f, playerShirt, clothMaterial);
    emitHead(list, rotate(translate(Mat4(1.0f), S + Vec3{0.0f, 0.12f, 0.0f}), -std::atan2(d.x, -d.z), yAxis));
    const float reach = ss((a - 0.2f) / 0.19f) * (1.0f - out);
    const float swing = (1.0f - up) * std::sin(35.0f * a) * 0.14f + 0.22f * up;
    const float knee = 0.16f + 0.16f * up;
    const Mat4 identity(1.0f);
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 Q = S + n * (0.23f * s) + Vec3{0.0f, -0.09f, 0.0f};
        // The first hand target is the right hand's.
        const Vec3 T = s > 0 ? c.hands[0] : c.hands[1];
        const Vec3 v = T - Q;
        const float m = std::min(0.59f / std::max(length(v), 0.001f), 1.0f);
        const Vec3 W = (Q + Vec3{0.0f, -0.51f, 0.0f} + d * 0.13f) * (1.0f - reach) + (Q + v * m) * reach;
        const Vec3 E = W * 0.54f + Q * 0.46f + n * (0.11f * s) + Vec3{0.0f, -0.11f, 0.0f};
        emitBeam(list, Q, E, 0.14f, playerShirt, clothMaterial);
        emitBeam(list, E, W, 0.12f, playerShirt, clothMaterial);
        emitPart(list, translate(identity, W), {}, {0.12f, 0.11f, 0.11f}, playerSkin, 9);
        const Vec3 F = P + n * (0.13f * s) + d * (s * swing) + Vec3{0.0f, 0.06f, 0.0f};
        const Vec3 J = H + n * (0.12f * s);
        const Vec3 K = (J + F) * 0.5f + d * knee;
        emitBeam(list, J, K, 0.17f, defaultTrousers, clothMaterial);
        emitBeam(list, K, F, 0.13f, defaultTrousers, clothMaterial);
        emitPart(list, translate(identity, F), {}, {0.16f, 0.12f, 0.22f}, shoeColour, 7);
    }
}

// The hook fence climb: the pose of each phase, the rope to the hook and,
// once over, the rope left hanging on the near side.
void wallClimbExtras(const Game& game, InstanceList& list, FigurePose& pose) {
    const ScriptedSequence& s = game.sequence;
    const float t = s.stateTime;
    const float C = s.climbTime;
    const bool pulling = t < 0.6f;
    const bool climbing = !pulling && t < 0.6f + C;
    const bool over = !pulling && !climbing && t < 1.3f + C;
    const bool after = t >= 1.3f + C;
    pose.walkPhase = (climbing ? 9.5f : 7.1f) * t;
    pose.stride = over ? 0.45f : 0.65f;
    pose.climbPose = pulling ? 0.35f : 0.75f;
    const Vec3 player = game.entities.transform(game.entities.playerCharacterId)->position;
    const Vec3 hand = player + Vec3{0.0f, over ? 1.05f : 1.62f, 0.0f};
    const Vec3 first = s.climbPath.front();
    const Vec3 last = s.climbPath.back();
    const Vec3 hook = pulling ? mix(hand, last, smoothstep(0.0f, 0.6f, t)) : last;
    if (!over) emitCable(list, hand, hook);
    if (after)
        emitCable(list, last, {first.x, last.y - std::min(6.0f, last.y - (first.y + 0.3f)), first.z});
    emitPart(list, translate(Mat4(1.0f), hook), {}, {0.22f, 0.14f, 0.22f}, {0.52f, 0.55f, 0.58f}, 4);
}

// Down the airliner's stairs to the gate, facing +x.
Mat4 disembarkMatrix(const ScriptedSequence& s, FigurePose& pose) {
    const float t = s.stateTime;
    const Vec3 gate = airportGatePoint(s.returnFlight != 0);
    const Vec3 door = gate + Vec3{-8.8f, aircraftType(airlinerType).gearHeight, 0.0f};
    const float u = clamp(t / 2.25f, 0.0f, 1.0f);
    pose.walkPhase = 8.2f * t;
    pose.stride = 0.64f;
    const Vec3 at = mix(door, gate, u) + Vec3{0.0f, 0.07f * std::abs(std::sin(38.0f * u)), 0.0f};
    return rotate(translate(Mat4(1.0f), at), -0.5f * pi, yAxis);
}

// The body lies forward in the water, lower when out of breath.
Mat4 swimmingMatrix(Mat4 m, const Character& c, const FigurePose& pose) {
    const float F = c.breath <= 0.0f ? 1.0f : 0.3f;
    m = translate(m, {0.0f, 0.65f, 0.0f});
    const float pitch = (1.0f - 0.55f * F * smoothstep(0.0f, 0.25f, 1.0f - c.breath)) * mix(0.52f, 1.21f, pose.stride);
    m = rotate(m, -pitch, xAxis);
    return rotate(m, 0.2f * pose.stride * std::sin(pose.walkPhase), yAxis);
}

struct BagPiece {
    Vec3 centre;
    Vec3 size;
    Vec3 colour;
};
constexpr BagPiece cargoBag[] = {
    {{0.0f, 1.16f, 0.2f}, {0.41f, 0.49f, 0.26f}, {0.27f, 0.19f, 0.12f}},
    {{0.0f, 1.15f, 0.33f}, {0.3f, 0.22f, 0.055f}, {0.43f, 0.31f, 0.2f}},
    {{-0.15f, 1.2f, -0.115f}, {0.062f, 0.42f, 0.08f}, {0.16f, 0.13f, 0.1f}},
    {{0.15f, 1.2f, -0.115f}, {0.062f, 0.42f, 0.08f}, {0.16f, 0.13f, 0.1f}},
};

void onFoot(const Game& game, InstanceList& list, float alpha) {
    const uint32_t id = game.entities.playerCharacterId;
    const Character& c = *game.entities.character(id);
    const ScriptedSequence& s = game.sequence;
    FigurePose pose = playerPose(c);
    // The guard uniform draws the player in guard colours.
    pose.guard = s.uniformOn;
    Mat4 m = followedVehicleMatrix(game, id, alpha);
    if (s.state == SequenceState::WallClimb) wallClimbExtras(game, list, pose);
    if (s.state == SequenceState::Disembarking) m = disembarkMatrix(s, pose);
    if (pose.swimming) m = swimmingMatrix(m, c, pose);
    Appearance look;
    look.shirt = playerShirt;
    look.jacket = {0.84f, 0.8f, 0.65f};
    look.trousers = defaultTrousers;
    look.shoes = {0.88f, 0.88f, 0.86f};
    look.skin = playerSkin;
    look.player = 1;
    if (game.airborneMode == AirborneMode::PowerFlight) {
        look.shirt = {0.23f, 0.1f, 0.42f};
        look.jacket = {0.48f, 0.89f, 0.92f};
        m = rotate(m, -0.53f, xAxis);
    }
    emitCharacterInstances(list, m, pose, look, game.clock);
    // The bag hangs on the body frame, so the figure's crouch and squash leave it be.
    if (s.carryingCargo)
        for (const BagPiece& piece : cargoBag) emitPart(list, m, piece.centre, piece.size, piece.colour, clothMaterial);
}

// Sequence states in which the player walks in view: none, the ticket desk,
// the walk off the airliner and the fence climb.
bool drawnOnFoot(SequenceState state) {
    return state == SequenceState::None || state == SequenceState::TicketDesk ||
           state == SequenceState::Disembarking || state == SequenceState::WallClimb;
}

}

void emitPlayerFigure(const Game& game, InstanceList& list, float alpha, bool firstPerson, float climbTime) {
    if (game.playerRagdoll) {
        emitRagdollBody(game, list, alpha, *game.playerRagdoll, playerShirt, true);
        return;
    }
    if (game.airborneMode == AirborneMode::Freefall && game.airborneBody) {
        emitRagdollInstances(*game.airborneBody, list, alpha, playerShirt, defaultTrousers, 0.0f, {}, 0.0f, nullptr,
                             true);
        return;
    }
    if (game.climb.climbing) {
        climbFigure(game, list, alpha, climbTime);
        return;
    }
    if (firstPerson || game.isPlayerInVehicle() || game.pilotedAircraft >= 0 || !drawnOnFoot(game.sequence.state))
        return;
    onFoot(game, list, alpha);
}

}
