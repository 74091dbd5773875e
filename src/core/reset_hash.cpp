/*
 * Walks the simulated state in a fixed order and feeds each field into a Hasher, which folds the
 * field's bytes into one 64-bit FNV-1a value. Each helper covers one part of the state:
 * transforms, vehicles, characters, ragdoll bodies, pedestrians, climbing and riding, the
 * changeable world, and debris. hashSimulatedState calls them in sequence, so moving a field or a
 * call changes every hash from that point on. Only the listed fields count. The event serials
 * (lastImpact.serial, the pedestrian spawn serials and all of lastShot) are left out so that
 * resets compare equal.
 */
#include "core/reset_hash.h"

#include <algorithm>
#include <type_traits>

#include "core/game.h"
#include "world/trees.h"

namespace dv {

namespace {

// FNV-1a over the values field by field, never over raw records, so that
// padding bytes cannot make equal states hash apart.
struct Hasher {
    // Starts at the 64-bit FNV-1a offset basis; a fresh Hasher is made for each call, so hashes
    // from separate calls can be compared.
    uint64_t h = 14695981039346656037ull;

    // Each byte is XORed in and then multiplied by the 64-bit FNV prime, with unsigned
    // wrap-around. The bytes are the value's in-memory order, so hashes match only between
    // machines with the same byte order.
    void bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // -0.0f compares equal to 0.0f, so the assignment turns the sign-bit pattern of -0.0f into
    // +0.0f's. A NaN compares unequal and keeps its own bytes.
    void add(float v) {
        // Both zeros are one value.
        if (v == 0.0f) v = 0.0f;
        bytes(&v, sizeof v);
    }
    // Each integer adds exactly its width: 4 bytes for the 32-bit types, 8 for uint64_t and 1 for
    // uint8_t. Casting a field to another width changes the hash even if its value does not.
    void add(int32_t v) { bytes(&v, sizeof v); }
    void add(uint32_t v) { bytes(&v, sizeof v); }
    void add(uint64_t v) { bytes(&v, sizeof v); }
    void add(uint8_t v) { bytes(&v, sizeof v); }
    // Converting to uint8_t gives 0 or 1, so a bool always adds the single byte 1 or 0.
    void add(bool v) { add(uint8_t(v)); }
    // Components go in x, y, z (and x, y, z, w) order; the comma operator sequences them left to
    // right.
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(Quat q) { add(q.x), add(q.y), add(q.z), add(q.w); }
    // Every enum goes through int32_t whatever its underlying type, so changing that type does not
    // change the hash.
    template <class E>
        requires std::is_enum_v<E>
    void add(E e) {
        add(int32_t(e));
    }
    // The comma fold calls add once per argument, left to right, so all(a, b) equals add(a)
    // followed by add(b). An argument type with no matching overload, or with several equally good
    // ones, fails to compile.
    template <class... T>
    void all(const T&... v) {
        (add(v), ...);
    }
};

// Both the current and the previous position and heading count, so two transforms that agree now
// but differ in their previous values hash apart.
void addTransform(Hasher& h, const Transform& t) { h.all(t.position, t.previousPosition, t.heading, t.previousHeading); }

// Because all is purely sequential, splitting the fields over several calls hashes exactly as one
// call would. gear and type are widened to int32_t.
void addVehicle(Hasher& h, const Vehicle& v) {
    h.all(v.fuel, v.cargoKg, v.accelG, v.lateralLoad, v.frontAxleLoad, v.rearAxleLoad, v.frontSlip, v.rearSlip,
          v.lateralG, v.wheelSpin, v.gripAverage, v.tipTimer, v.isPolice, v.speed, v.steer, v.rpm, v.shiftTimer,
          v.wheelAngle, int32_t(v.gear), int32_t(v.type), v.paint, v.hitThisTick, v.bonnetLost, v.doorLost,
          v.windscreenBroken, v.damage, v.bodyPitch, v.bodyRoll, v.lateralSpeed, v.bodyPitchRate, v.bodyRollRate);
    h.all(v.roll, v.rollRate, v.rollTimer, v.lostDoorSide, v.rideHeight, v.prevRideHeight, v.rideVelocity,
          v.wheelContact, v.spinRate, v.yawRate, v.stunTimer, v.frontSteerAngle, v.waterVerticalSpeed, v.submersion,
          v.flooding, v.waterPitch, v.waterRoll, v.terrainPitch, v.terrainRoll, v.fallSpeed, v.waterPitchRate,
          v.waterRollRate, v.shake, v.shakePhase);
    // Every element of dents, in order.
    for (float d : v.dents) h.add(d);
    h.all(v.detachedParts, v.flatTyres, v.engineDamage, v.engineDead, v.prevRoll, v.rockEffort, v.restRoll,
          v.rockTimer, v.rightingTarget, v.rockDirection, v.righting, v.rockBlocked, v.stillTimer, v.rightHoldTimer,
          v.rightingStart, v.rightingElapsed, v.rightingDuration, v.nudgeTimer, v.nudgeOffset, v.rightingAssisted,
          v.rightBlocked);
    // Interleaved per wheel: suspension[0], suspensionVelocity[0], suspension[1], and so on
    // through index 3. Two separate loops would give a different hash.
    for (int i = 0; i < 4; ++i) h.all(v.suspension[i], v.suspensionVelocity[i]);
    h.all(v.health, v.burnTime, v.wreckAge, v.destroyed, v.hitByPlayer, v.burning, v.fuseHold, v.puffAccumulator,
          v.speedFactor, v.engineOff, v.yawImpulse, v.impactValue);
}

void addCharacter(Hasher& h, const Character& c) {
    h.all(c.walkPhase, c.walkAmount, c.lean, c.leanRate, c.sway, c.swayRate, c.kick, c.kickCooldown, c.velocity,
          c.inVehicle, c.swimming, c.verticalSpeed, c.crouch, c.stamina, c.sprintBoost, c.sprintTapTimer,
          c.shovePhase, c.shoveCooldown, c.punchPhase, c.health, c.surrenderBlend, c.hurtFlash, c.burnTimer,
          c.aimBlend, c.handsUpBlend, c.punchCooldown, c.breath, c.drowning, c.drownTimer, c.landingSquash,
          c.climbPose, c.landingTimer, c.turnRate, c.airTime);
}

// The whole moving state of an engaged body; the contact cache steers the
// next step, so it counts too.
void addRagdollBody(Hasher& h, const RagdollBody& b) {
    // Only the impulse of each joint counts. Each contact adds its feature id with both impulses.
    const Ragdoll& r = b.ragdoll;
    h.all(r.clock, r.limpness, r.restTimer, r.waterClock, r.vehicleImpactSpeed, r.groundImpactSpeed,
          r.launchImpulseLocal, r.braceDirection, r.braceAmount, r.asleep);
    for (const RagdollPart& p : r.parts) h.all(p.position, p.velocity, p.angularVelocity, p.orientation);
    for (const RagdollJoint& j : r.joints) h.add(j.impulse);
    for (const RagdollContact& c : r.contacts) h.all(c.featureId, c.normalImpulse, c.tangentImpulse);
    h.all(b.getUpPosition, b.getUpTimer, b.heading, b.getUpRetryDelay, b.faceDown, b.floatTime, b.dead,
          b.deadTime, b.unseenTime);
}

// Every field of the pedestrians except the spawn serials, which keep counting
// across resets.
void addPedestrians(Hasher& h, const PedestrianSystem& p) {
    // random is included, so two states whose pedestrian random generators differ never hash
    // equal.
    h.all(p.random, p.spawnTimer, p.firstSpawnDone, p.population, p.alarmSequence, p.panicIndex);
    h.all(p.witnessCount, p.diveCount, p.shoveCount);
    // Only the first witnessCount entries are hashed, capped at the queue's length. A count of 3
    // in a queue of 8 hashes entries 0 to 2, so stale entries past the count never matter.
    for (size_t i = 0; i < std::min<uint64_t>(p.witnessCount, p.witnessQueue.size()); ++i)
        h.all(p.witnessQueue[i].level, p.witnessQueue[i].position);
    // The pedestrian index is widened to eight bytes.
    for (size_t i = 0; i < std::min<uint64_t>(p.diveCount, p.diveQueue.size()); ++i)
        h.all(uint64_t(p.diveQueue[i].pedestrian), p.diveQueue[i].direction);
    for (size_t i = 0; i < std::min<uint64_t>(p.shoveCount, p.shoveQueue.size()); ++i) {
        const ShoveEvent& e = p.shoveQueue[i];
        h.all(uint64_t(e.shover), uint64_t(e.victim), e.direction, e.closingSpeed);
    }
    // brains is read at the same index as slots, so it must hold at least as many entries.
    for (size_t i = 0; i < p.slots.size(); ++i) {
        const Pedestrian& s = p.slots[i];
        h.all(s.active, s.position, s.previousPosition, s.velocity, s.clothing, s.heading, s.previousHeading,
              s.walkPhase, s.strideAmount, s.down, s.lyingSolid, s.riding, s.state, s.alarmPose, s.temperament,
              s.reportingPose, s.vengeful, s.attackPose, s.shovePose, s.health, s.dead, s.officer, s.guard);
        const PedestrianBrain& b = p.brains[i];
        // The path length comes first, so the node list cannot run together with the fields that
        // follow it.
        h.add(uint64_t(b.path.size()));
        for (int32_t n : b.path) h.add(n);
        h.all(b.pathCursor, b.node, b.walkSpeed, b.pauseTimer, b.scripted, b.bridge, b.origin, b.walkAxis, b.offset,
              b.direction, b.fearTimer, b.stuckTimer, b.startleTimer, b.fearLevel, b.fearSource);
        h.all(b.witnessTimer, b.witnessLevel, b.diveCooldown, b.threatBuildUp, b.shoveCooldown, b.pushImpulse,
              b.bumpAmount, b.alarmTag, b.fleeing, b.hasGoal, b.goal, b.goalSpeed);
    }
}

void addClimbAndRide(Hasher& h, const Game& g) {
    const EnterCandidate& c = g.climb.candidate;
    h.all(g.climb.climbing, c.slot, c.ontoRoof, c.throughDoor, c.side, c.elapsed, c.previousElapsed, c.start);
    // Every point of the path and hands arrays counts, whether or not a climb is under way.
    for (Vec3 v : c.path) h.add(v);
    for (Vec3 v : c.hands) h.add(v);
    const RoofRide& r = g.roofRide;
    h.all(r.slot, r.across, r.along, r.point, r.velocity, r.ridingRoof);
    h.all(g.ground.slot, g.ground.velocity);
}

// Only the world's changeable parts count: knocked lamps, broken panels, hidden trees, tree
// collider boxes and gate boxes.
void addWorld(Hasher& h, const StaticWorld& w) {
    for (const LampPost& p : w.lampPosts) h.add(p.knocked);
    for (const GlassPanel& p : w.glassPanels) h.add(p.broken);
    for (const Tree& t : w.trees) {
        h.add(t.hidden);
        // A tree without a collider keeps index 0, which names another box.
        if (treeKindInfo(t.kind).hasCollider) {
            const ColliderBox& b = w.cells[size_t(t.cell)].colliders[size_t(t.collider)];
            h.all(b.min, b.max);
        }
    }
    // Gates enter only through the extents of the boxes their references name.
    for (const auto& group : w.gates)
        for (const GateColliderRef& ref : group) {
            const ColliderBox& b = w.cells[ref.cell].colliders[ref.collider];
            h.all(b.min, b.max);
        }
}

// Loose debris: car parts, glass shards and smoke puffs, with their cursors.
void addDebris(Hasher& h, const Game& g) {
    // Every slot is hashed, inactive ones included. The reset refills these pools with default
    // values, so after a reset free slots match too.
    h.all(g.ringNext.carParts, g.ringNext.glassShards);
    for (const CarPart& p : g.carParts)
        h.all(p.active, p.asleep, p.position, p.velocity, p.angularVelocity, p.orientation, p.restTimer, p.age);
    for (const GlassShard& s : g.glassShards) h.all(s.position, s.velocity, s.age, s.lifetime, s.spinAngle);
    for (const SmokePuff& p : g.smokePuffs) h.all(p.position, p.velocity, p.age, p.lifetime, p.size, p.isFire);
}

}

uint64_t hashSimulatedState(const Game& g) {
    Hasher h;
    h.all(g.startMode, g.clock, g.distanceMoved, g.impactShake, g.boatSankTimer, g.aiming, g.pilotedAircraft,
          g.airborneMode, g.smokeNext);
    for (int32_t c : g.counters.slots) h.add(c);
    // The impact serial is left out; only what the event describes counts.
    h.all(g.lastImpact.position, g.lastImpact.direction, g.lastImpact.strength, g.lastImpact.kind);
    const EntityStore& e = g.entities;
    // Every id below nextId is visited. Each component that exists adds its fields, and an id with
    // no components adds nothing.
    for (uint32_t id = 0; id < e.nextId; ++id) {
        if (const Transform* t = e.transform(id)) addTransform(h, *t);
        if (const Vehicle* v = e.vehicle(id)) addVehicle(h, *v);
        if (const Character* c = e.character(id)) addCharacter(h, *c);
    }
    // Traffic cars, path vehicles, police units, props and aircraft are hashed slot by slot,
    // including inactive slots.
    for (const TrafficCar& c : g.trafficCars) {
        addTransform(h, c.transform);
        addVehicle(h, c.vehicle);
        h.all(c.passenger, c.timer);
    }
    for (const PathVehicle& p : g.pathVehicles) {
        addTransform(h, p.transform);
        addVehicle(h, p.vehicle);
        h.all(p.active, p.junction, p.driveState, p.targetSpeed, p.routeDistance, p.routeSegment, p.driverGone);
    }
    for (const PoliceUnit& u : g.policeUnits) {
        addTransform(h, u.transform);
        addVehicle(h, u.vehicle);
        h.all(u.active, u.state, u.waypoint, u.seesPlayer);
    }
    for (const Prop& p : g.props)
        h.all(p.active, p.kind, p.asleep, p.position, p.velocity, p.angularVelocity, p.orientation, p.cell);
    for (const Aircraft& a : g.aircraft) h.all(a.active, a.type, a.position, a.velocity, a.heading, a.landed, a.wrecked);
    for (const OfficerPursuit& p : g.pursuits) h.all(p.state, p.alert);
    for (const RevengeEncounter& r : g.encounters) h.add(r.state);
    addPedestrians(h, g.pedestrians);
    // The presence flag comes first, so an absent body and an engaged one never share a prefix.
    h.add(g.playerRagdoll.has_value());
    if (g.playerRagdoll) addRagdollBody(h, *g.playerRagdoll);
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const std::optional<RagdollBody>& body = g.pedRagdolls[size_t(i)];
        h.add(body.has_value());
        if (body) addRagdollBody(h, *body);
    }
    addClimbAndRide(h, g);
    const WantedState& w = g.wanted;
    h.all(w.stars, w.heat, w.carSpawnTimer, w.roadblockTimer, w.footOfficerTimer, w.searching, w.lastKnownPosition);
    h.all(g.weapons.item, g.weapons.slot, g.weapons.fireCooldown);
    for (int32_t a : g.weapons.ammo) h.add(a);
    // Only the route's destination and status count, not its points.
    h.all(g.sequence.state, g.down.kind, g.theft.thief, g.route.destination, g.route.status);
    // The knocked-lamp, knocked-tree and fallen-tree lists count only by their length. Their
    // contents show up through the world state hashed next.
    h.all(uint64_t(g.knockedLamps.size()), uint64_t(g.knockedTrees.size()), uint64_t(g.fallenTrees.size()));
    addWorld(h, g.world);
    addDebris(h, g);
    // The final running value.
    return h.h;
}

}
