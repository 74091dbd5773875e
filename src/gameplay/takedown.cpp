// Knocking out an island guard from close by: from behind at arm's length
// (a little more crouching), from the front only face to face and within
// reach; a blow from the front is heard by the guards around.
#include <cmath>

#include "core/counters.h"
#include "core/game.h"
#include "core/geography.h"
#include "gameplay/place_steps.h"
#include "people/people.h"

namespace dv {

namespace {

constexpr float reachStanding = 1.9f;    // m
constexpr float reachCrouching = 2.15f;  // m
constexpr float crouchedBlend = 0.4f;    // crouch blend above which the player counts as crouching
constexpr float frontReach = 1.36f;      // m
constexpr float closest = 0.28f;         // m; nearer than this the bodies overlap
constexpr float heightRange = 0.65f;     // m above or below the player
constexpr float behindCosine = 0.4f;     // of the guard's facing away from the player
constexpr float facingCosine = 0.18f;    // of the player's facing toward the guard
constexpr float lastPunchLimit = 0.02f;  // s of punch timer left that still allows one
constexpr float sightRadius = 0.06f;
constexpr float takedownPunchSeconds = 0.68f;
constexpr float downSecondsBehind = 26;
constexpr float downSecondsFront = 15;
constexpr float pushBehind = 1.8f;       // m/s along the player's facing
constexpr float pushFront = 3.2f;
constexpr float pushUp = 0.55f;
constexpr float limpness = 0.28f;
constexpr float blowBehind = 0.25f;      // melee strength heard and felt
constexpr float blowFront = 0.63f;
constexpr float noiseSeconds = 0.27f;
constexpr float noiseRadius = 14;        // m
constexpr Vec3 chest{0, 1, 0};

float headingAlong(Vec3 d) { return std::atan2(d.x, -d.z); }

// The guard faces away from the player: the player stands behind him.
bool fromBehind(Vec3 d, float l, float guardHeading) { return dot(d, yawDirection(guardHeading)) < -behindCosine * l; }

bool playerMayTakeDown(const Game& game, const Character& c, Vec3 p) {
    return game.sequence.islandAccess && !c.inVehicle && game.pilotedAircraft < 0 && !game.playerRagdoll &&
           !game.isPlayerBusy() && !game.isClimbingOntoRoof() && !game.roofRide.ridingRoof &&
           game.airborneMode == AirborneMode::Grounded && onSentinelIsland(p.x, p.z) && !c.swimming &&
           c.punchCooldown <= lastPunchLimit && !game.aiming;
}

}

int findTakedownTarget(const Game& game) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!c || !body || !playerMayTakeDown(game, *c, body->position)) return pedestrianSlotCount;
    const Vec3 p = body->position;
    float reach = c->crouch > crouchedBlend ? reachCrouching : reachStanding;
    int target = pedestrianSlotCount;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& g = game.pedestrians.slots[size_t(i)];
        if (!g.active || !g.guard || g.dead || g.down || g.riding) continue;
        const Vec3 d = p - g.position;
        const float l = length(d);
        if (l < closest || l >= reach || std::fabs(d.y) > heightRange) continue;
        if (!fromBehind(d, l, g.heading) &&
            (l > frontReach || dot(g.position - p, yawDirection(body->heading)) < facingCosine * l))
            continue;
        if (game.world.castSegment(p + chest, g.position + chest, sightRadius) < 0.999f) continue;
        // The nearest guard in plain sight wins.
        target = i;
        reach = l;
    }
    return target;
}

void takeDownGuard(Game& game, int guard) {
    Transform* body = game.entities.transform(game.entities.playerCharacterId);
    Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!body || !c || guard < 0 || guard >= pedestrianSlotCount) return;
    Pedestrian& g = game.pedestrians.slots[size_t(guard)];
    const bool behind = fromBehind(body->position - g.position, length(body->position - g.position), g.heading);
    body->heading = body->previousHeading = headingAlong(g.position - body->position);
    c->velocity = {};
    c->punchPhase = 1;
    c->punchCooldown = takedownPunchSeconds;

    RagdollBody& fallen = game.pedRagdolls[size_t(guard)].emplace();
    fallen.heading = g.heading;
    fallen.minLyingTime = behind ? downSecondsBehind : downSecondsFront;
    const Vec3 push = yawDirection(body->heading) * (behind ? pushBehind : pushFront) + Vec3{0, pushUp, 0};
    launchRagdoll(fallen.ragdoll, g.position, g.heading, g.velocity, push, g.position + Vec3{0, 1.1f, 0}, limpness,
                  0);
    game.pedestrians.knockDown(guard);
    // Counted as the punch it is.
    game.counters.add(Counter::playerPunches);
    game.counters.add(Counter::punchKnockDowns);
    registerMeleeHit(game, g.position + Vec3{0, 1.15f, 0}, behind ? blowBehind : blowFront);
    if (!behind) {
        SentinelBase& base = game.sentinelBase;
        base.noiseTimer = noiseSeconds;
        base.noiseRadius = noiseRadius;
        base.noisePoint = g.position;
    }
    showPlaceMessage(game.sequence, MessageKnockedOut);
}

}
