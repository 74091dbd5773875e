// The island operation's stages and the compound's loot caches: taken once for
// good outside the operation, into a pack of limited weight during it.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "gameplay/loot.h"
#include "gameplay/missions.h"
#include "people/people.h"

namespace dv {

namespace {

// Each position below is compared through horizontal() and, where a reach applies, against the
// ground height under it, so the y of 0 in most of them is never used as a height.
constexpr Vec3 cityTicketDesk{-284, 0, -1699};
constexpr Vec3 islandAirstrip{849, 0, 1696};
constexpr float airstripRadius = 28;
constexpr Vec3 cameraPoint{-248, 0, 1696};
constexpr Vec3 hangarDoor{-224, 0, 1721};
constexpr float hangarDoorRadius = 5;
constexpr float holdRadius = 3.6f;          // m around the camera point and the plans
constexpr float cameraHoldSeconds = 1.35f;
constexpr float plansHoldSeconds = 0.9f;
constexpr float alarmSeconds = 18;
constexpr int loudStars = 2;
constexpr Vec3 checkpointGate{493, 0, 1702};
constexpr Vec3 truckGate{77, 0, 1840};
constexpr Vec3 militaryBus{885, 0, 1727};
constexpr Vec3 watchCove{-568, 0, 1937};
constexpr Vec3 seaRendezvous{-770, -1.1f, 1955};
constexpr Vec3 airRendezvous{-360, 125, 1280};
constexpr float seaEscapeRange = 310;  // m from the rendezvous where the boat counts as escaping
constexpr float seaEscapeRadius = 74;  // m from the rendezvous that completes it
constexpr float jetEscapeHeight = 55;  // m
// Slots in game.aircraft: only these two count as the operation's jets, both for flying out and
// for the stage 3 marker.
constexpr int firstJet = 5, secondJet = 6;
constexpr float reachHeightRange = 1.3f;
constexpr float checkpointSeconds = 1.8f;
constexpr float lootSeconds = 4;
constexpr float lootReach = 1.4f;        // m, horizontal
constexpr float lootHeightRange = 0.7f;
// The pickup needs the player's speed strictly below this, so walking onto a cache does not take
// it.
constexpr float lootMaxSpeed = 1;        // m/s
constexpr float lootHoldSeconds = 1.25f; // outside the operation

// Distance on the ground plane only: a{0,10,0} and b{3,0,4} give 5, whatever the heights.
float horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Walking, not driving, flying, swimming, gliding or lying.
bool freeOnFoot(const Game& game) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    return c && !c->inVehicle && game.pilotedAircraft < 0 && !c->swimming &&
           game.airborneMode == AirborneMode::Grounded && !game.playerRagdoll;
}

// Captured once per tick so every stage test uses the same position and freedom; when the player
// is not free on foot, no target is ever reached.
struct Reach {
    bool free;
    Vec3 player;

    bool operator()(Vec3 target, float radius) const {
        // The height is checked against the ground under the target, not the target's own y:
        // within 1.3 m of that ground counts.
        return free && horizontal(player, target) < radius &&
               std::fabs(player.y - groundHeight(target)) < reachHeightRange;
    }
};

// Moves to the next stage and posts a checkpoint result whose amount is the new stage (1 to 2
// shows 2); zeroing startHold makes the next stage's hold start fresh.
void advance(Career& c) {
    ++c.stage;
    c.resultCode = ResultCheckpoint;
    c.resultAmount = c.stage;
    c.resultIndex = c.activeMission;
    c.startHold = 0;
    c.resultTime = checkpointSeconds;
}

// Holding still on a point: the hold grows while reached and restarts the
// moment it is not.
bool held(Career& c, bool reached, float dt, float seconds) {
    // startHold is the single hold timer shared by every stage, so leaving the point for one tick
    // loses all progress, and the hold must exceed the limit strictly.
    c.startHold = reached ? c.startHold + dt : 0.0f;
    return c.startHold > seconds;
}

bool pilotsJet(const Game& game) { return game.pilotedAircraft == firstJet || game.pilotedAircraft == secondJet; }

bool escapingBySea(const Game& game, Vec3 player) {
    if (!game.isPlayerInVehicle()) return false;
    const Vehicle* boat = game.entities.vehicle(game.entities.playerVehicleId);
    return boat && boat->type == speedboatType && !boat->destroyed && isSeaAt(player) &&
           horizontal(player, seaRendezvous) <= seaEscapeRange;
}

// Indexes game.aircraft by pilotedAircraft, so it is called only while pilotsJet holds. Clear
// means flying above 55 m, off the island, with the base's scramble timer run out.
bool jetClear(const Game& game) {
    const Aircraft& jet = game.aircraft[size_t(game.pilotedAircraft)];
    return !jet.wrecked && !jet.landed && jet.position.y > jetEscapeHeight &&
           !onSentinelIsland(jet.position.x, jet.position.z) && game.sentinelBase.scrambleTimer <= 0;
}

bool anyStanding(const Game& game, int slot) {
    const Aircraft& a = game.aircraft[size_t(slot)];
    return a.active && !a.wrecked;
}

}

// packItems runs parallel to lootSpots: each set flag adds that spot's weight.
int32_t packWeight(const Career& c) {
    int32_t sum = 0;
    for (size_t i = 0; i < lootSpots.size(); ++i)
        if (c.packItems[i]) sum += lootSpots[i].weight;
    return sum;
}

int32_t packLootValue(const Career& c) {
    int32_t sum = 0;
    for (size_t i = 0; i < lootSpots.size(); ++i)
        if (c.packItems[i]) sum += lootSpots[i].value;
    return sum;
}

bool lootSpotAvailable(const Career& c, int32_t spot) {
    if (spot < 0 || spot >= lootSpotCount) return false;
    // During the operation only the pack counts, not lootTaken, and nothing is available at stage
    // 0, before the airstrip is reached.
    if (operationActive(c)) return c.stage > 0 && !c.packItems[size_t(spot)];
    return !c.lootTaken[size_t(spot)];
}

void updateOperationMission(Career& c, Game& game, float dt) {
    // Running out of time fails the mission before any stage is looked at.
    if (c.timeLeft <= 0) {
        abortMission(c, game, ResultFailed);
        return;
    }
    const Transform* pose = game.playerTransform();
    // Without a transform the tick does nothing, so a hold in progress is kept, not reset.
    if (!pose) return;
    const Vec3 player = pose->position;
    const Reach reached{freeOnFoot(game), player};
    const SentinelBase& base = game.sentinelBase;
    // An alarm marks the run as detected only before stage 4 and only while no aircraft is
    // piloted.
    if (c.stage < 4 && game.pilotedAircraft < 0 && base.alarmTimer > 0) c.undetected = 0;
    const bool jet = pilotsJet(game);
    const bool sea = escapingBySea(game, player);
    switch (c.stage) {
    case 0:
        if (game.sequence.islandAccess && reached(islandAirstrip, airstripRadius)) advance(c);
        break;
    case 1:
        // The door is tested first and takes the loud way: it sets the alarm, at least two stars
        // and the next stage, even in the middle of a camera hold.
        if (reached(hangarDoor, hangarDoorRadius)) {
            // Going in by the door trips the alarm.
            c.undetected = 0;
            game.sentinelBase.alarmTimer = alarmSeconds;
            if (game.wanted.stars < loudStars) setWantedLevel(game, loudStars);
            advance(c);
        } else if (held(c, reached(cameraPoint, holdRadius), dt, cameraHoldSeconds)) {
            c.camerasDisabled = 1;
            advance(c);
        }
        break;
    case 2:
        // After either way in, the plans are held at the hangar door, within 3.6 m rather than the
        // 5 m that triggers the loud entry.
        if (held(c, reached(hangarDoor, holdRadius), dt, plansHoldSeconds)) advance(c);
        break;
    case 3:
        if (jet || sea) {
            // A jet wins over the boat when both hold; route 1 is the jet, 2 the sea.
            c.escapeRoute = jet ? 1 : 2;
            advance(c);
        }
        break;
    case 4:
        // The route follows whatever the player uses on each tick; with neither jet nor boat
        // nothing happens and the mission waits.
        if (jet) {
            c.escapeRoute = 1;
            if (jetClear(game)) completeMission(c, game);
        } else if (sea) {
            c.escapeRoute = 2;
            // The boat finishes within 74 m of the rendezvous; between 74 and 310 m it only keeps
            // escapeRoute at 2.
            if (horizontal(player, seaRendezvous) < seaEscapeRadius) completeMission(c, game);
        }
        break;
    default: break;
    }
}

TargetPoint operationTarget(const Career& c, const Game& game) {
    // An empty target when no operation runs.
    if (!operationActive(c)) return {};
    const ScriptedSequence& s = game.sequence;
    const Transform* pose = game.playerTransform();
    // With no transform the origin stands in for the player in the distance tests below.
    const Vec3 player = pose ? pose->position : Vec3{};
    switch (c.stage) {
    case 0: return {s.islandAccess ? islandAirstrip : cityTicketDesk, true};
    case 1:
        if (s.compoundEntered) return {cameraPoint, true};
        // With the uniform or keycard the marker picks a gate by side: a player at x 600 is shown
        // the checkpoint (x 493), one at x 100 the truck gate; otherwise it points to the bus.
        if (s.uniformOn || (c.supplies & MysteriousKeycard)) return {player.x > checkpointGate.x ? checkpointGate : truckGate, true};
        return {militaryBus, true};
    case 2: return {hangarDoor, true};
    case 3: {
        // The cove is the fallback: a standing jet replaces it only when nearer, and with both
        // jets wrecked or inactive the marker stays at the cove.
        Vec3 best = watchCove;
        for (int slot : {firstJet, secondJet})
            if (anyStanding(game, slot) && horizontal(player, game.aircraft[size_t(slot)].position) < horizontal(player, best))
                best = game.aircraft[size_t(slot)].position;
        return {best, true};
    }
    // Any escapeRoute other than 2 points to the air rendezvous.
    default: return {c.escapeRoute == 2 ? seaRendezvous : airRendezvous, true};
    }
}

void updateLootPickup(Career& c, Game& game, float dt, bool confirm) {
    const ScriptedSequence& s = game.sequence;
    const Character* ch = game.entities.character(game.entities.playerCharacterId);
    const Transform* pose = game.playerTransform();
    int32_t spot = -1;
    // A cache answers only inside the compound, on the island, with the player standing free, not
    // down, busy, surrendered or swimming, and slower than 1 m/s.
    if (s.islandAccess && s.compoundEntered && ch && pose && onSentinelIsland(pose->position.x, pose->position.z) &&
        !ch->inVehicle && game.pilotedAircraft < 0 && game.airborneMode == AirborneMode::Grounded &&
        !game.playerRagdoll && game.down.kind == DownKind::NotDown && !game.isPlayerBusy() &&
        !game.combat.surrendered && !ch->swimming && length(ch->velocity) < lootMaxSpeed) {
        // The first available spot in table order within reach wins; the loop stops there.
        for (int32_t i = 0; i < lootSpotCount && spot < 0; ++i) {
            const Vec3 p = lootSpots[size_t(i)].position;
            if (lootSpotAvailable(c, i) && horizontal(pose->position, p) < lootReach &&
                std::fabs(pose->position.y - p.y) < lootHeightRange)
                spot = i;
        }
    }
    // Changing spots, or losing one, restarts the hold.
    if (spot != c.lootSpot) c.lootHold = 0;
    c.lootSpot = spot;
    // A pickup starts with a press and then runs on while the player stays.
    if (spot < 0 || (!confirm && c.lootHold <= 0)) return;
    const LootSpot& loot = lootSpots[size_t(spot)];
    const bool operation = operationActive(c);
    // The pack is checked on every tick of a pickup: if packCapacity were 10, with 8 packed a
    // weight-3 cache gives 11 and is refused with the hold reset.
    if (operation && packWeight(c) + loot.weight > packCapacity) {
        c.resultCode = ResultPackFull;
        c.resultAmount = 0;
        c.resultIndex = -1;
        c.lootHold = 0;
        c.resultTime = lootSeconds;
        return;
    }
    c.lootHold += dt;
    // During the operation each spot has its own hold time; outside it the hold is always 1.25 s.
    if (c.lootHold < (operation ? loot.holdTime : lootHoldSeconds)) return;
    if (operation) {
        // Packed items are not banked: lootTaken and the cargo totals stay untouched.
        c.packItems[size_t(spot)] = 1;
    } else {
        c.lootTaken[size_t(spot)] = 1;
        int32_t& cargo = c.cargo[size_t(loot.cargoKind)];
        // Cargo is capped: if maxCargo were 100, 90 plus a value of 20 stores 100.
        cargo = std::min(cargo + loot.value, maxCargo);
        c.dirty = 1;
    }
    game.sequence.carryingCargo = 1;
    c.resultCode = ResultLoot;
    c.resultAmount = loot.value;
    c.resultIndex = loot.cargoKind;
    // Clearing the spot makes the next tick search again; this spot no longer passes
    // lootSpotAvailable.
    c.lootSpot = -1;
    c.lootHold = 0;
    c.resultTime = lootSeconds;
}

}
