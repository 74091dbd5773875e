// The island's and the airports' places in one list: where each answers, in
// which order, and what the interact press does there. The prompt walks the
// same list without checking credentials, so it shows where the press will
// be refused with a message.
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "gameplay/loot.h"
#include "gameplay/place_steps.h"
#include "gameplay/player_services.h"
#include "gameplay/sequence_paths.h"

namespace dv {

namespace {

struct PlaceSite {
    Vec3 centre; // y 0: the place is on the ground
    float radius = 0; // m
};

// The two flight desks come from flightDeskSites: entry 0 is the city desk, entry 1 the island
// desk.
constexpr PlaceSite cityDesk{flightDeskSites[0], 5.5f};
constexpr PlaceSite islandDesk{flightDeskSites[1], 6.3f};
constexpr PlaceSite shuttleStop{{872, 0, 1707}, 5.4f};
constexpr PlaceSite uniformLocker{{885, 0, 1727}, 3};
// Gate places sit on the gateTable positions, with radii of their own.
constexpr PlaceSite truckGate{gateTable[TruckGate].position, 11};
constexpr PlaceSite checkpointGate{gateTable[CheckpointGate].position, 16};
constexpr PlaceSite hangarGate{gateTable[HangarGate].position, 6.5f};
constexpr PlaceSite serviceGate{gateTable[ServiceGate].position, 4.2f};
constexpr PlaceSite breach{{32, 0, 1750}, 3.1f};
constexpr PlaceSite keycardDoor{gateTable[KeycardDoor].position, 3.1f};
// Used for the loot prompt through placeMatches, so its height test is against the ground under
// the spot.
constexpr float lootReach = 1.5f;         // m
constexpr float stairsDeskHeight = 1.15f; // m up the boarding stairs that counts as at the desk

bool at(Vec3 p, const PlaceSite& site) { return placeMatches(p, site.centre, site.radius); }

// Takes m by value and keeps its position, climb and guard.
PlaceMatch found(PlaceMatch m, PlaceRule rule, int32_t prompt) {
    m.rule = rule;
    m.prompt = prompt;
    return m;
}

bool owns(const Game& game, uint32_t supply) { return (game.career.supplies & supply) != 0; }

bool lootSpotAt(const Game& game, Vec3 p) {
    for (int32_t i = 0; i < lootSpotCount; ++i)
        if (lootSpotAvailable(game.career, i) && placeMatches(p, lootSpots[size_t(i)].position, lootReach))
            return true;
    return false;
}

PlaceMatch matchInVehicle(const Game& game, PlaceMatch m) {
    const Vec3 p = m.position;
    const bool access = game.sequence.islandAccess != 0;
    // In a vehicle a keycard door comes first and needs island access; the truck gate answers even
    // without access, the checkpoint only with it.
    if (owns(game, MysteriousKeycard) && access && nearestKeycardDoor(game, p) >= 0)
        return found(m, PlaceRule::Keycard, PromptKeycard);
    if (at(p, truckGate)) return found(m, PlaceRule::TruckGate, PromptTruckGate);
    if (!access) return m;
    if (at(p, checkpointGate)) return found(m, PlaceRule::Checkpoint, PromptCheckpoint);
    return m;
}

PlaceMatch matchOnFoot(const Game& game, PlaceMatch m) {
    const Vec3 p = m.position;
    const ScriptedSequence& s = game.sequence;
    const float stairs = boardingStairHeight(p);
    // First match wins, so order decides. More than 1.15 m up the boarding stairs counts as a
    // desk, the sign of z choosing city (negative) or island (positive).
    if (at(p, cityDesk) || (stairs > stairsDeskHeight && p.z < 0)) return found(m, PlaceRule::CityDesk, PromptCityFlight);
    if (owns(game, GrapplingHook) && onSentinelIsland(p.x, p.z)) {
        // Without a valid fence segment the climb falls through to the other places.
        m.climb = nearestFenceSegment(game);
        if (m.climb.valid) return found(m, PlaceRule::WallClimb, PromptClimb);
    }
    // Everything below needs island access.
    if (!s.islandAccess) return m;
    if (at(p, islandDesk) || (stairs > stairsDeskHeight && p.z > 0))
        return found(m, PlaceRule::IslandDesk, PromptReturnFlight);
    if (at(p, shuttleStop)) return found(m, PlaceRule::Shuttle, PromptShuttle);
    // The locker answers only until the uniform is on.
    if (!s.uniformOn && at(p, uniformLocker)) return found(m, PlaceRule::Locker, PromptLocker);
    if (owns(game, MysteriousKeycard) && nearestKeycardDoor(game, p) >= 0)
        return found(m, PlaceRule::Keycard, PromptKeycard);
    if (at(p, hangarGate)) return found(m, PlaceRule::HangarGate, PromptHangarGate);
    if (at(p, serviceGate)) return found(m, PlaceRule::ServiceGate, PromptServiceGate);
    // Matches without the hook; the press then refuses through startBreachClimb with a message.
    if (at(p, breach)) return found(m, PlaceRule::Breach, PromptClimb);
    // Reached with no keycard owned or no keycard door in reach; the press goes to useKeycard just
    // as for Keycard.
    if (at(p, keycardDoor)) return found(m, PlaceRule::KeycardDoor, PromptKeycard);
    if (s.compoundEntered && lootSpotAt(game, p)) return found(m, PlaceRule::Loot, PromptLoot);
    m.guard = findTakedownTarget(game);
    // A result at or above pedestrianSlotCount means no guard, and guard goes back to -1.
    if (m.guard < pedestrianSlotCount) return found(m, PlaceRule::Takedown, PromptTakedown);
    m.guard = -1;
    return m;
}

// The hook is checked before the climbing room, so the missing-hook message wins; true only when
// the climb began.
bool startBreachClimb(Game& game) {
    if (!owns(game, GrapplingHook)) {
        showPlaceMessage(game.sequence, MessageNoHook);
        return false;
    }
    const FenceClimb climb = nearestFenceSegment(game);
    if (!climb.valid) {
        showPlaceMessage(game.sequence, MessageNoRoomToClimb);
        return false;
    }
    startWallClimb(game, climb);
    return true;
}

void openTicketDesk(Game& game, bool returnFlight) {
    game.sequence.state = SequenceState::TicketDesk;
    game.sequence.returnFlight = returnFlight ? 1 : 0;
}

}

// Replaces any message showing and restarts its timer.
void showPlaceMessage(ScriptedSequence& s, int32_t id) {
    s.messageId = id;
    s.messageTimer = placeMessageSeconds;
}

void enterSequence(ScriptedSequence& s, SequenceState state) {
    s.state = state;
    s.stateTime = 0;
}

// The query is lifted 50 m: a table point at y 0 is looked up at y 50.
float surfaceAt(Vec3 p) { return groundHeight({p.x, p.y + 50, p.z}); }

// Strictly inside the horizontal radius and within 3.3 m of the ground at the centre: a player 4 m
// from the city desk (radius 5.5), 2 m above its ground, matches.
bool placeMatches(Vec3 p, Vec3 centre, float radius) {
    return std::hypot(p.x - centre.x, p.z - centre.z) < radius && std::fabs(p.y - surfaceAt(centre)) < placeHeightRange;
}

// Vehicles and swimming are not excluded here; matchPlace sorts those out.
bool mayInteract(const Game& game) {
    return game.career.enabled && game.pilotedAircraft < 0 && !game.playerRagdoll &&
           game.down.kind == DownKind::NotDown && !game.isPlayerBusy() && !game.isClimbingOntoRoof() &&
           !game.roofRide.ridingRoof && game.airborneMode == AirborneMode::Grounded;
}

void grantIslandAccess(Game& game, bool announce) {
    ScriptedSequence& s = game.sequence;
    s.islandAccess = 1;
    // uniformOn is rewritten from the supplies, so it drops to 0 when no uniform is owned.
    s.uniformOn = (game.career.supplies & SoldierUniform) ? 1 : 0;
    if (announce) showPlaceMessage(s, MessageArrivalCleared);
}

PlaceMatch matchPlace(const Game& game) {
    PlaceMatch m;
    const Transform* pose = game.playerTransform();
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    // A default match has rule None and prompt PromptNone.
    if (!pose || !c || !mayInteract(game)) return m;
    m.position = pose->position;
    if (game.isPlayerInVehicle()) return matchInVehicle(game, m);
    // A vehicle is checked before swimming; a swimmer on foot matches nothing.
    return c->swimming ? m : matchOnFoot(game, m);
}

int32_t promptAtPlayer(const Game& game) {
    // No prompt while any sequence runs.
    if (game.sequence.state != SequenceState::None) return PromptNone;
    return matchPlace(game).prompt;
}

bool actAtPlace(Game& game, const ControlInput& input) {
    const PlaceMatch m = matchPlace(game);
    ScriptedSequence& s = game.sequence;
    // True only where a sequence starts: the desks, the wall climb, the shuttle and a breach climb
    // that began; gate actions return false.
    switch (m.rule) {
    case PlaceRule::Keycard:
    case PlaceRule::KeycardDoor: useKeycard(game, m.position); return false;
    case PlaceRule::TruckGate: presentTruck(game); return false;
    case PlaceRule::Checkpoint: presentAtCheckpoint(game); return false;
    case PlaceRule::CityDesk: openTicketDesk(game, false); return true;
    case PlaceRule::WallClimb: startWallClimb(game, m.climb); return true;
    case PlaceRule::IslandDesk: openTicketDesk(game, true); return true;
    case PlaceRule::Shuttle:
        // The shuttle refuses any wanted level with a message.
        if (game.wanted.stars > 0) {
            showPlaceMessage(s, MessageLoseWanted);
            return false;
        }
        enterSequence(s, SequenceState::PartyShuttle);
        return true;
    case PlaceRule::Locker:
        s.uniformOn = 1;
        showPlaceMessage(s, MessageUniformOn);
        return false;
    case PlaceRule::HangarGate: openHangarGate(game); return false;
    case PlaceRule::ServiceGate: openServiceGate(game, input.crouch != 0); return false;
    case PlaceRule::Breach: return startBreachClimb(game);
    case PlaceRule::Takedown: takeDownGuard(game, m.guard); return false;
    case PlaceRule::Loot:
    case PlaceRule::None: return false;
    }
    return false;
}

}
