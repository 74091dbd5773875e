// The per-frame list of everything that moves, in a fixed order: vehicles,
// props, markers, the air and the fair, airborne visuals, traffic lights,
// the player and the scripted figures, pedestrians, then effects. Each kind
// is culled by its distance from the player at the current tick.
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "gameplay/gameplay.h"
#include "people/people.h"
#include "props/destruction.h"
#include "scene/scene_drawing.h"
#include "vehicles/body_pose.h"
#include "vehicles/traffic.h"

namespace dv {

namespace {

constexpr size_t reservedInstances = 1120;
constexpr float trafficRange = 200.0f;   // m
constexpr float pathRange = 165.0f;      // m
constexpr float policeRange = 190.0f;    // m
constexpr float propRange = 170.0f;      // m, strictly closer
constexpr float signalRange = 102.0f;    // m
constexpr float detailRange = 38.0f;     // m, strictly closer
constexpr float farPedestrian = 75.0f;   // m, beyond: two boxes
constexpr float junctionSpacing = 72.0f; // m

// Within range; a distance that is no number is never within.
bool within(float d, float range) { return d <= range; }

// The climb into or onto a vehicle, blended between the last two ticks.
float climbProgress(const Game& game, float alpha) {
    if (!game.climb.climbing) return 0.0f;
    return mix(game.climb.candidate.previousElapsed, game.climb.candidate.elapsed, alpha);
}

struct Build {
    const Game& game;
    InstanceList& list;
    InstanceGroups* groups;
    VehicleDrawContext context;
    Vec3 player; // at the current tick

    void mark(InstanceGroup g) const {
        if (groups) groups->end[size_t(g)] = uint32_t(list.size());
    }
    void vehicle(const Transform& pose, const Vehicle& v, float range, int slot, const PathVehicle* path) const {
        float d = distance(pose.position, player);
        if (!within(d, range)) return;
        emitVehicleInstances(context, vehicleBaseMatrix(pose, context.alpha), v, d < detailRange, slot, path);
    }
};

void vehicles(const Build& b) {
    const Game& game = b.game;
    uint32_t carId = game.entities.playerVehicleId;
    // The player's vehicle is always drawn, with detail.
    if (const Vehicle* car = game.entities.vehicle(carId))
        emitVehicleInstances(b.context, followedVehicleMatrix(game, carId, b.context.alpha), *car, true, 0, nullptr);
    b.mark(InstanceGroup::Player);
    for (int i = 0; i < trafficCarCount; ++i) {
        const TrafficCar& car = game.trafficCars[size_t(i)];
        b.vehicle(car.transform, car.vehicle, trafficRange, firstTrafficSlot + i, nullptr);
    }
    b.mark(InstanceGroup::Traffic);
    // Path vehicles and police units carry their own vehicle slots, so a
    // climb into one of them opens its door.
    for (int i = 0; i < pathVehicleCount; ++i) {
        const PathVehicle& p = game.pathVehicles[size_t(i)];
        if (p.active) b.vehicle(p.transform, p.vehicle, pathRange, firstPathSlot + i, &p);
    }
    b.mark(InstanceGroup::Path);
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& u = game.policeUnits[size_t(i)];
        if (u.active) b.vehicle(u.transform, u.vehicle, policeRange, firstPoliceSlot + i, nullptr);
    }
    b.mark(InstanceGroup::Police);
}

void props(const Build& b) {
    for (const Prop& prop : b.game.props)
        if (prop.active && distance(prop.position, b.player) < propRange)
            emitPropInstances(b.list, prop, b.context.alpha);
    b.mark(InstanceGroup::Props);
}

// Four signals at a junction: pole, head, red and green lamp per side, side
// -1 before +1, for travel along x then along z.
void junctionSignals(InstanceList& list, Vec3 junction, float clock) {
    const Mat4 identity(1.0f);
    const Vec3 dim{0.085f, 0.1f, 0.09f};
    for (Vec3 d : {Vec3{1.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}}) {
        bool green = isTrafficLightGreen(junction, d, clock);
        Vec3 right{-d.z, 0.0f, d.x};
        for (float s : {-1.0f, 1.0f}) {
            Vec3 base = junction - d * (7.8f * s) + right * (6.65f * s);
            base.y = 0.0f;
            Vec3 lamps = base - d * (0.15f * s);
            list.push_back(makeInstance(base + Vec3{0.0f, 1.5f, 0.0f}, {0.1f, 3.0f, 0.1f}, {0.12f, 0.15f, 0.14f}, 4,
                                        identity));
            list.push_back(makeInstance(base + Vec3{0.0f, 2.95f, 0.0f}, {0.27f, 0.43f, 0.27f}, {0.052f, 0.065f, 0.07f}, 4,
                                        identity));
            list.push_back(makeInstance(lamps + Vec3{0.0f, 3.05f, 0.0f}, {0.12f, 0.13f, 0.12f},
                                        green ? dim : Vec3{2.65f, 0.055f, 0.025f}, green ? 3 : 6, identity));
            list.push_back(makeInstance(lamps + Vec3{0.0f, 2.85f, 0.0f}, {0.12f, 0.13f, 0.12f},
                                        green ? Vec3{0.07f, 2.25f, 0.32f} : dim, green ? 6 : 3, identity));
        }
    }
}

// The nine junctions around the player that stand on city land.
void trafficLights(const Build& b) {
    const Game& game = b.game;
    if (game.startMode == 0 || game.startMode == 4) {
        // std::round rounds half away from zero.
        float cx = std::round(b.player.x / junctionSpacing) * junctionSpacing;
        float cz = std::round(b.player.z / junctionSpacing) * junctionSpacing;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                Vec3 j{cx + junctionSpacing * float(dx), 0.0f, cz + junctionSpacing * float(dz)};
                if (!within(distance(j, b.player), signalRange)) continue;
                if (blockKindAt(j) != BlockKind::City || landCellAt(j) != LandClass::Land) continue;
                junctionSignals(b.list, j, game.clock);
            }
    }
    b.mark(InstanceGroup::Signals);
}

Vec3 pedestrianColour(const Pedestrian& p) {
    if (p.guard) return {0.29f, 0.33f, 0.16f};
    if (p.officer) return {0.03f, 0.045f, 0.105f};
    return p.clothing;
}

void pedestrians(const Build& b) {
    const Game& game = b.game;
    const float alpha = b.context.alpha;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (!p.active || p.riding) continue;
        Vec3 colour = pedestrianColour(p);
        const std::optional<RagdollBody>* ragdoll = game.pedRagdolls ? &game.pedRagdolls[size_t(i)] : nullptr;
        if (ragdoll && ragdoll->has_value()) {
            emitRagdollBody(game, b.list, alpha, **ragdoll, colour, false);
            if (b.groups) ++b.groups->bodies;
            continue;
        }
        Mat4 m = vehicleBaseMatrix(mix(p.previousPosition, p.position, alpha),
                                   lerpAngle(p.previousHeading, p.heading, alpha));
        if (distance(p.position, b.player) > farPedestrian) {
            emitPart(b.list, m, {0.0f, 0.71f, 0.0f}, {0.33f, 1.39f, 0.23f}, colour, 8);
            emitPart(b.list, m, {0.0f, 1.53f, 0.0f}, {0.22f, 0.25f, 0.22f}, {0.5f, 0.28f, 0.16f}, 9);
            if (b.groups) ++b.groups->farFigures;
        } else {
            emitNearPedestrian(game, b.list, i, m);
            if (b.groups) ++b.groups->fullFigures;
        }
    }
    b.mark(InstanceGroup::Pedestrians);
}

}

InstanceList buildDynamicInstances(const Game& game, float alpha, bool firstPerson, InstanceGroups* groups) {
    InstanceList list;
    list.reserve(reservedInstances);
    const Transform* playerPose = game.playerTransform();
    Build b{game, list, groups, {alpha, firstPerson, &game, &list, climbProgress(game, alpha)},
            playerPose ? playerPose->position : Vec3{}};
    vehicles(b);
    props(b);
    buildMissionMarkers(game, list);
    b.mark(InstanceGroup::Markers);
    emitAirAndPropInstances(game, list, alpha, firstPerson);
    b.mark(InstanceGroup::Air);
    if (!firstPerson) emitAirborneVisuals(game, list, alpha);
    b.mark(InstanceGroup::Airborne);
    trafficLights(b);
    emitPlayerFigure(game, list, alpha, firstPerson, b.context.climbTime);
    b.mark(InstanceGroup::Figure);
    if (game.sequence.state == SequenceState::Boarding) emitBoardingPassengers(game, list);
    b.mark(InstanceGroup::Passengers);
    emitCrowd(game, list);
    b.mark(InstanceGroup::Crowd);
    pedestrians(b);
    emitEffectInstances(game, list, alpha);
    b.mark(InstanceGroup::Effects);
    return list;
}

}
