// The place interactions and the scripted rides: the ticket desks, the flight
// between the city airport and the island airstrip, and the party shuttle.
// While a ride runs it takes the whole tick and advances the clock itself.
#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/sequence_paths.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr int32_t outboundPrice = 150; // dollars; the return flight is free
constexpr float placeMessageSeconds = 3.4f;
constexpr int32_t messageNoMoney = 1;
constexpr int32_t messageWanted = 2;
// A place answers within its radius when the player is near its ground height.
constexpr float placeHeightRange = 3.3f;
constexpr float stairsDeskHeight = 1.15f; // m up the boarding stairs that counts as at the desk
constexpr float cityDeskRadius = 5.5f;
constexpr float islandDeskRadius = 6.3f;
constexpr Vec3 shuttleStop{872, 0, 1707};
constexpr float shuttleStopRadius = 5.4f;
constexpr Vec3 partyArrival{958, 0, 1745.6f};
constexpr int shuttleCar = 42; // the traffic slot of the party shuttle
constexpr float halfPi = 1.5707964f;

// Seconds each timed state lasts.
constexpr float boardingSeconds = 5.5f;
constexpr float takeoffSeconds = 5.4f;
constexpr float cruiseSeconds = 8.4f;
constexpr float landingSeconds = 4.1f;
constexpr float disembarkSeconds = 2.25f;
constexpr float shuttleSeconds = 7;

void showMessage(ScriptedSequence& s, int32_t id) {
    s.messageId = id;
    s.messageTimer = placeMessageSeconds;
}

void enter(ScriptedSequence& s, SequenceState state) {
    s.state = state;
    s.stateTime = 0;
}

float surfaceAt(Vec3 p) { return groundHeight({p.x, p.y + 50, p.z}); }

bool placeMatches(Vec3 p, Vec3 centre, float radius) {
    return std::hypot(p.x - centre.x, p.z - centre.z) < radius && std::fabs(p.y - surfaceAt(centre)) < placeHeightRange;
}

// The player on foot, at rest, standing on the ground at a point.
void placePlayer(Game& game, Vec3 at, float heading) {
    Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    const Vec3 p{at.x, surfaceAt(at), at.z};
    body.position = body.previousPosition = p;
    body.heading = body.previousHeading = heading;
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.velocity = {};
    c.verticalSpeed = 0;
    c.inVehicle = 0;
    c.swimming = 0;
}

bool anyCargo(const Career& c) {
    return std::any_of(c.cargo.begin(), c.cargo.end(), [](int32_t v) { return v > 0; });
}

void clearIslandFlags(ScriptedSequence& s) {
    s.islandAccess = 0;
    s.uniformOn = 0;
    s.carryingCargo = 0;
    s.compoundEntered = 0;
}

void ticketDesk(Game& game, const ControlInput& input) {
    ScriptedSequence& s = game.sequence;
    if (input.cancel) {
        s.state = SequenceState::None;
        return;
    }
    if (!input.confirm && !input.confirm2) return;
    Career& career = game.career;
    const int32_t price = s.returnFlight ? 0 : outboundPrice;
    if (career.money < price) {
        showMessage(s, messageNoMoney);
        s.state = SequenceState::None;
        return;
    }
    if (price > 0) {
        career.money -= price;
        career.dirty = 1;
    }
    enter(s, SequenceState::Boarding);
}

void driveShuttle(Game& game) {
    TrafficCar& car = game.trafficCars[shuttleCar];
    const PathPoint path = entryCameraPath(game.sequence);
    car.transform.previousPosition = car.transform.position;
    car.transform.previousHeading = car.transform.heading;
    car.transform.position = {path.point.x, surfaceAt(path.point), path.point.z};
    car.transform.heading = path.heading;
}

void stepRide(Game& game, const ControlInput& input) {
    ScriptedSequence& s = game.sequence;
    const float t = s.stateTime;
    // The flight leaves the player at the other airport.
    const Vec3 gate = airportGatePoint(s.returnFlight != 0);
    switch (s.state) {
    case SequenceState::Boarding:
        if (t >= boardingSeconds) enter(s, SequenceState::Takeoff);
        break;
    case SequenceState::Takeoff:
        if (t < takeoffSeconds) break;
        enter(s, SequenceState::Cruise);
        placePlayer(game, gate, 0);
        streamProps(game);
        streamPathVehicles(game);
        break;
    case SequenceState::Cruise:
        if (t >= cruiseSeconds) enter(s, SequenceState::Landing);
        break;
    case SequenceState::Landing:
        if (t >= landingSeconds) enter(s, SequenceState::WaitToLeave);
        break;
    case SequenceState::WaitToLeave:
        if (input.confirm || input.confirm2) enter(s, SequenceState::Disembarking);
        break;
    case SequenceState::Disembarking:
        if (t < disembarkSeconds) break;
        placePlayer(game, gate, halfPi);
        if (s.returnFlight) {
            clearIslandFlags(s);
        } else {
            s.islandAccess = 1;
            s.uniformOn = (game.career.supplies & SoldierUniform) ? 1 : 0;
            s.carryingCargo = anyCargo(game.career) ? 1 : 0;
        }
        enter(s, SequenceState::None);
        break;
    case SequenceState::PartyShuttle:
        driveShuttle(game);
        if (t < shuttleSeconds) break;
        placePlayer(game, partyArrival, halfPi);
        enter(s, SequenceState::None);
        break;
    default: break;
    }
}

bool mayInteract(const Game& game) {
    return game.career.enabled && game.pilotedAircraft < 0 && !game.playerRagdoll &&
           game.down.kind == DownKind::NotDown && !game.isPlayerBusy() && !game.isClimbingOntoRoof() &&
           !game.roofRide.ridingRoof && game.airborneMode == AirborneMode::Grounded;
}

void openTicketDesk(ScriptedSequence& s, bool returnFlight) {
    s.state = SequenceState::TicketDesk;
    s.returnFlight = returnFlight ? 1 : 0;
}

// The first place at hand acts on the interact press; true when it started a
// sequence.
bool interact(Game& game) {
    if (!mayInteract(game) || game.isPlayerInVehicle()) return false;
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    const Transform* body = game.playerTransform();
    if (!c || !body || c->swimming) return false;
    ScriptedSequence& s = game.sequence;
    const Vec3 p = body->position;
    const float stairs = boardingStairHeight(p);
    if (placeMatches(p, flightDeskSites[0], cityDeskRadius) || (stairs > stairsDeskHeight && p.z < 0)) {
        openTicketDesk(s, false);
        return true;
    }
    if (!s.islandAccess) return false;
    if (placeMatches(p, flightDeskSites[1], islandDeskRadius) || (stairs > stairsDeskHeight && p.z > 0)) {
        openTicketDesk(s, true);
        return true;
    }
    if (placeMatches(p, shuttleStop, shuttleStopRadius)) {
        if (game.wanted.stars > 0) {
            showMessage(s, messageWanted);
            return false;
        }
        enter(s, SequenceState::PartyShuttle);
        return true;
    }
    return false;
}

}

bool tickPlaceInteractions(Game& game, const ControlInput& input, float dt) {
    ScriptedSequence& s = game.sequence;
    s.messageTimer = std::max(s.messageTimer - dt, 0.0f);
    if (game.down.kind != DownKind::NotDown) {
        s.state = SequenceState::None;
        clearIslandFlags(s);
    }
    if (s.state == SequenceState::TicketDesk) {
        ticketDesk(game, input);
        return true;
    }
    if (s.state != SequenceState::None) {
        s.stateTime += dt;
        game.clock += dt;
        stepRide(game, input);
        return true;
    }
    return input.confirm && interact(game);
}

}
