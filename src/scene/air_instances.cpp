// What moves in the air and around the island's compound, drawn each frame:
// the airliners of the scripted flights, the compound's liftable gates, the
// base's searchlights, missiles and shells in flight, the twelve aircraft
// with their wreckage, the airliner that circles the map, then the fair's
// Ferris wheel and the boats at sea.
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/compound.h"
#include "gameplay/sequence_paths.h"
#include "people/sentinel.h"
#include "scene/air_steps.h"
#include "scene/scene_drawing.h"
#include "vehicles/aircraft.h"

namespace dv {

namespace {

constexpr float gateRange = 1040.0f;           // m
constexpr float searchlightRange = 310.0f;     // m
constexpr float missileRange = 740.0f;         // m
constexpr float pieceRange = 900.0f;           // m
constexpr float aircraftRange = 1600.0f;       // m
constexpr float nearAircraft = 175.0f;         // m, strictly closer: full detail
constexpr float ladderRange = 30.0f;           // m, strictly closer
constexpr float circlingRange = 2600.0f;       // m, strictly closer
constexpr float parkedAirlinerRange = 940.0f;  // m
constexpr float gateLift = 8.65f;              // m an open gate stands raised
constexpr float gearOutHeight = 18.0f;         // m; lower, the wheels are down
constexpr float travelGearHeight = 11.4f;      // m; lower, the travel airliner's wheels are down
constexpr int circlingSlot = 9;
constexpr int travelSlot = 37;

constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
const Mat4 identity(1.0f);

// Within range; a distance that is no number is never within.
bool within(float d, float range) { return d <= range; }

bool inFlight(SequenceState s) {
    return s == SequenceState::Takeoff || s == SequenceState::Cruise || s == SequenceState::Landing;
}

// One airliner of the travel sequence while a flight runs; otherwise, in
// career mode, one parked at each airport.
void travelAirliners(const Game& game, InstanceList& list, Vec3 player) {
    if (!game.career.enabled) return;
    const SequenceState s = game.sequence.state;
    if (s != SequenceState::None && s != SequenceState::TicketDesk && s != SequenceState::PartyShuttle &&
        s != SequenceState::WallClimb) {
        emitTravelAirliner(list, game, player, game.sequence);
        return;
    }
    ScriptedSequence parked{};
    emitTravelAirliner(list, game, player, parked);
    parked.returnFlight = 1;
    emitTravelAirliner(list, game, player, parked);
}

void compoundGates(const Game& game, InstanceList& list, Vec3 player) {
    for (size_t i = 0; i < gateTable.size(); ++i) {
        const GateSpec& g = gateTable[i];
        if (!within(distance(g.position, player), gateRange)) continue;
        const float lift = game.sequence.gateTimers[i] > 0.0f ? gateLift : 0.0f;
        const float H = g.height;
        auto across = [&](float thickness, float height) {
            return g.alongX ? Vec3{g.width, height, thickness} : Vec3{thickness, height, g.width};
        };
        list.push_back(makeInstance(g.position + Vec3{0.0f, H / 2 + lift, 0.0f}, across(1.04f, H),
                                    {0.17f, 0.25f, 0.27f}, 4, identity));
        // A low amber stripe, then two grey ones.
        for (float s : {0.65f, 0.42f * H, 0.8f * H}) {
            const Vec3 colour = s < 1.0f ? Vec3{0.83f, 0.6f, 0.2f} : Vec3{0.32f, 0.42f, 0.44f};
            list.push_back(makeInstance(g.position + Vec3{0.0f, s + lift, 0.0f}, across(1.1f, 0.11f), colour, 3, identity));
        }
    }
}

void baseSearchlights(const Game& game, InstanceList& list, Vec3 player) {
    const Vec3 lamp = game.career.camerasDisabled         ? Vec3{0.14f, 0.22f, 0.24f}
                      : game.sentinelBase.alarmTimer > 0.0f ? Vec3{3.0f, 0.27f, 0.16f}
                                                            : Vec3{0.21f, 1.8f, 2.0f};
    for (size_t i = 0; i < searchlights.size(); ++i) {
        const Searchlight& l = searchlights[i];
        const Vec3 head{l.x, l.height, l.z};
        if (!within(distance(head, player), searchlightRange)) continue;
        list.push_back(makeInstance({l.x, l.height / 2, l.z}, {0.14f, l.height, 0.14f}, {0.08f, 0.13f, 0.15f}, 4,
                                    identity));
        const Mat4 f = rotate(translate(identity, head), -searchlightYaw(int(i), game.clock), yAxis);
        emitPart(list, f, {0.0f, 0.07f, 0.05f}, {0.44f, 0.3f, 0.67f}, {0.31f, 0.37f, 0.37f}, 4);
        emitPart(list, f, {0.0f, 0.07f, -0.31f}, {0.28f, 0.17f, 0.08f}, {0.08f, 0.13f, 0.15f}, 5);
        emitPart(list, f, {0.17f, 0.16f, -0.31f}, {0.1f, 0.075f, 0.045f}, lamp, 6);
    }
}

// Missiles and tank shells alike, nose along their flight; one at rest
// points along -z.
void projectiles(const Game& game, InstanceList& list, float alpha, Vec3 player) {
    for (const Missile& m : game.sentinelBase.missileSlots) {
        if (!(m.life > 0.0f) || !within(distance(m.position, player), missileRange)) continue;
        const float speed = length(m.velocity);
        const Vec3 d = speed > 0.0f ? m.velocity / speed : Vec3{0.0f, 0.0f, -1.0f};
        Mat4 f = translate(identity, mix(m.previousPosition, m.position, alpha));
        f = rotate(f, -std::atan2(d.x, -d.z), yAxis);
        f = rotate(f, std::asin(clamp(d.y, -1.0f, 1.0f)), xAxis);
        emitPart(list, f, {}, {0.19f, 0.19f, 1.21f}, {0.7f, 0.76f, 0.72f}, 4);
        const Vec3 flame = m.hostile ? Vec3{4.0f, 0.53f, 0.22f} : Vec3{2.0f, 2.2f, 3.0f};
        emitPart(list, f, {0.0f, 0.0f, 0.79f}, {0.2f, 0.2f, 0.47f}, flame, 6);
    }
}

// Mesh of a break-up piece by its shape: cones, a wheel, glass, else a box.
uint8_t pieceMesh(uint8_t shape) { return shape >= 1 && shape <= 4 ? uint8_t(shape + 1) : 1; }

void wreckage(InstanceList& list, const Aircraft& a, float alpha, Vec3 player) {
    for (const AircraftPiece& p : a.pieces) {
        if (!p.active || !within(distance(p.position, player), pieceRange)) continue;
        Mat4 f = translate(identity, mix(p.previousPosition, p.position, alpha));
        f = rotate(f, -lerpAngle(p.previousYaw, p.yaw, alpha), yAxis);
        f = rotate(f, lerpAngle(p.previousPitch, p.pitch, alpha), xAxis);
        f = rotate(f, lerpAngle(p.previousRoll, p.roll, alpha), zAxis);
        emitPart(list, f, {}, p.size, p.colour, p.shape == 4 ? 5 : 3, pieceMesh(p.shape));
        // The torn end of a fuselage half.
        if (p.heavy)
            emitPart(list, f, {0.0f, 0.0f, 0.49f * p.size.z}, p.size * Vec3{0.78f, 0.74f, 0.043f},
                     {0.055f, 0.043f, 0.032f}, 4);
    }
}

Mat4 aircraftMatrix(const Aircraft& a, float alpha) {
    Mat4 m = translate(identity, mix(a.previousPosition, a.position, alpha));
    m = rotate(m, -lerpAngle(a.previousHeading, a.heading, alpha), yAxis);
    m = rotate(m, lerpAngle(a.previousPitch, a.pitch, alpha), xAxis);
    return rotate(m, -lerpAngle(a.previousRoll, a.roll, alpha), zAxis);
}

// The pilot's view: a coaming, a screen and three gauges.
void cockpit(InstanceList& list, const Mat4& m, const Aircraft& a) {
    const float e = -(0.24f * aircraftType(a.type).length + 0.78f);
    emitPart(list, m, {0.0f, 0.19f, e}, {1.57f, 0.22f, 0.56f}, {0.065f, 0.086f, 0.09f}, 4);
    emitPart(list, m, {0.0f, 0.31f, e - 0.075f}, {1.02f, 0.056f, 0.27f}, {0.093f, 0.25f, 0.25f}, 5);
    for (float x : {-0.32f, 0.0f, 0.32f})
        emitPart(list, m, {x, 0.345f, e}, {0.14f, 0.026f, 0.095f}, {0.28f, 1.0f, 0.69f}, 6);
}

// The steps up to a hangar jet's cockpit on both sides.
void boardingLadder(InstanceList& list, const Mat4& m, const Aircraft& a) {
    const AircraftType& row = aircraftType(a.type);
    for (float s : {-1.0f, 1.0f})
        for (int k = 0; k < 3; ++k) {
            const float step = float(k);
            emitPart(list, m, {(1.55f - 0.22f * step) * s, 0.31f * step + 0.26f - row.gearHeight, -0.17f * row.length},
                     {0.36f, 0.1f, 0.67f}, {0.16f, 0.49f, 0.47f}, 4);
        }
}

void fleet(const Game& game, InstanceList& list, float alpha, bool firstPerson, Vec3 player) {
    for (int i = 0; i < aircraftCount; ++i) {
        const Aircraft& a = game.aircraft[size_t(i)];
        if (!a.active) continue;
        wreckage(list, a, alpha, player);
        const float U = distance(a.position, player);
        if (a.wrecked || !within(U, aircraftRange)) continue;
        const Mat4 m = aircraftMatrix(a, alpha);
        const bool piloted = i == game.pilotedAircraft;
        if (firstPerson && piloted) {
            cockpit(list, m, a);
        } else {
            const Vec3 q = mix(a.previousPosition, a.position, alpha);
            const bool gearDown = a.landed || q.y - groundHeight({q.x, q.y + 40.0f, q.z}) < gearOutHeight;
            emitAircraftModel(list, m, a.type, a.colour, a.leftWing, a.rightWing, a.throttle,
                              mix(a.previousPropellerPhase, a.propellerPhase, alpha), gearDown, game.clock, i,
                              U < nearAircraft, a.pitchCommand, a.noseWheelAngle);
        }
        if ((i == 5 || i == 6) && !piloted && a.landed && length(a.velocity) < 2.0f && U < ladderRange)
            boardingLadder(list, m, a);
    }
}

// An airliner on a wide ellipse over the map, about 349 s a lap, banked
// into its turn.
void circlingAirliner(const Game& game, InstanceList& list, Vec3 player) {
    const float a = 0.018f * game.clock;
    const Vec3 c{1500.0f * std::cos(a) + 200.0f, 60.0f * std::sin(3.0f * a) + 520.0f, 1350.0f * std::sin(a) - 500.0f};
    if (!(distance(c, player) < circlingRange)) return;
    const Vec3 d = normalize(Vec3{-1500.0f * std::sin(a), 0.0f, 1350.0f * std::cos(a)});
    Mat4 m = rotate(translate(identity, c), -std::atan2(d.x, -d.z), yAxis);
    m = rotate(m, -0.32f, zAxis);
    emitAircraftModel(list, m, 2, {0.95f, 0.42f, 0.66f}, true, true, 0.7f, 0.0f, false, game.clock, circlingSlot,
                      false, 0.0f, 0.0f);
}

}

void emitTravelAirliner(InstanceList& list, const Game& game, Vec3 player, const ScriptedSequence& sequence) {
    const AirlinerPose pose = airlinerPathPoint(sequence);
    const Vec3 y = pose.position;
    const SequenceState s = sequence.state;
    const bool parked = s == SequenceState::None || s == SequenceState::TicketDesk;
    if (parked && !within(distance(y, player), parkedAirlinerRange)) return;
    const Mat4 m = rotate(rotate(translate(identity, y), -pose.heading, yAxis), pose.pitch, xAxis);
    const float throttle = (s == SequenceState::Takeoff || s == SequenceState::Landing) ? 0.77f : 0.0f;
    emitAircraftModel(list, m, 2, {0.39f, 0.57f, 0.62f}, true, true, throttle, 0.0f, y.y < travelGearHeight,
                      game.clock, travelSlot, true, 0.0f, 0.0f);
    if (inFlight(s)) return;
    // The stairs run along x down from the door to the apron, 15 m toward
    // -z of the airliner's centre, whatever its heading.
    for (int i = 0; i < 9; ++i) {
        const float m9 = (float(i) + 0.5f) / 9.0f;
        const float k = (1.0f - m9) * y.y;
        const float x = y.x + 3.25f + 7.2f * m9;
        list.push_back(makeInstance({x, k / 2, y.z - 15.0f}, {0.85f, k, 1.65f}, {0.23f, 0.31f, 0.35f}, 4, identity));
        list.push_back(
            makeInstance({x, k + 0.015f, y.z - 15.0f}, {0.85f, 0.04f, 1.65f}, {0.63f, 0.68f, 0.65f}, 4, identity));
    }
}

void emitAirAndPropInstances(const Game& game, InstanceList& list, float alpha, bool firstPerson) {
    const Transform* pose = game.playerTransform();
    const Vec3 player = pose ? pose->position : Vec3{};
    travelAirliners(game, list, player);
    compoundGates(game, list, player);
    baseSearchlights(game, list, player);
    projectiles(game, list, alpha, player);
    fleet(game, list, alpha, firstPerson, player);
    circlingAirliner(game, list, player);
    emitFerrisWheel(list, game.clock, player);
    emitRouteBoats(list, game.clock, player);
}

}
