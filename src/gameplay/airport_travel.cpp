// The frame of the place interactions and the scripted rides: the ticket
// desk, the flight between the city airport and the island airstrip, and the
// party shuttle. While a ride or a climb runs it takes the whole tick and
// advances the clock itself.
#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/place_steps.h"
#include "gameplay/sequence_paths.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr int32_t outboundPrice = 150; // dollars; the return flight is free
// Where the shuttle ride leaves the player; its height is replaced by the surface height there.
constexpr Vec3 partyArrival{958, 0, 1745.6f};
constexpr int shuttleCar = 42; // the traffic slot of the party shuttle
// The heading the player faces after disembarking or after the shuttle ride.
constexpr float halfPi = 1.5707964f;

// Seconds each timed state lasts.
constexpr float boardingSeconds = 5.5f;
constexpr float takeoffSeconds = 5.4f;
constexpr float cruiseSeconds = 8.4f;
constexpr float landingSeconds = 4.1f;
constexpr float disembarkSeconds = 2.25f;
constexpr float shuttleSeconds = 7;

// The player on foot, at rest, standing on the ground at a point.
void placePlayer(Game& game, Vec3 at, float heading) { standPlayerAt(game, {at.x, surfaceAt(at), at.z}, heading); }

// True when any cargo kind holds a positive sale value.
bool anyCargo(const Career& c) {
    return std::any_of(c.cargo.begin(), c.cargo.end(), [](int32_t v) { return v > 0; });
}

// Drops every island status together: access, uniform, cargo and compound entry.
void clearIslandFlags(ScriptedSequence& s) {
    s.islandAccess = 0;
    s.uniformOn = 0;
    s.carryingCargo = 0;
    s.compoundEntered = 0;
}

// Cancel closes the desk, and the desk waits until either confirm is pressed. Without enough money
// a message shows and the desk closes, so 149 dollars cannot buy the outbound flight. Otherwise
// the price is taken, the career is marked changed, and boarding starts; a free return takes
// nothing and leaves the flag alone.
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
        showPlaceMessage(s, MessageNoFunds);
        s.state = SequenceState::None;
        return;
    }
    if (price > 0) {
        career.money -= price;
        career.dirty = 1;
    }
    enterSequence(s, SequenceState::Boarding);
}

// Places the shuttle traffic car on the sequence's path point at the surface height, keeping its
// last pose as the previous one.
void driveShuttle(Game& game) {
    TrafficCar& car = game.trafficCars[shuttleCar];
    const PathPoint path = entryCameraPath(game.sequence);
    car.transform.previousPosition = car.transform.position;
    car.transform.previousHeading = car.transform.heading;
    car.transform.position = {path.point.x, surfaceAt(path.point), path.point.z};
    car.transform.heading = path.heading;
}

// Timed states advance once stateTime reaches their length; WaitToLeave waits for a confirm
// instead. The player is moved to the destination gate when takeoff ends, and props and path
// vehicles stream around it there.
void stepRide(Game& game, const ControlInput& input) {
    ScriptedSequence& s = game.sequence;
    const float t = s.stateTime;
    // The flight leaves the player at the other airport.
    const Vec3 gate = airportGatePoint(s.returnFlight != 0);
    switch (s.state) {
    case SequenceState::Boarding:
        if (t >= boardingSeconds) enterSequence(s, SequenceState::Takeoff);
        break;
    case SequenceState::Takeoff:
        if (t < takeoffSeconds) break;
        enterSequence(s, SequenceState::Cruise);
        placePlayer(game, gate, 0);
        streamProps(game);
        streamPathVehicles(game);
        break;
    case SequenceState::Cruise:
        if (t >= cruiseSeconds) enterSequence(s, SequenceState::Landing);
        break;
    case SequenceState::Landing:
        if (t >= landingSeconds) enterSequence(s, SequenceState::WaitToLeave);
        break;
    case SequenceState::WaitToLeave:
        if (input.confirm || input.confirm2) enterSequence(s, SequenceState::Disembarking);
        break;
    case SequenceState::Disembarking:
        if (t < disembarkSeconds) break;
        placePlayer(game, gate, halfPi);
        // A return flight clears the island flags; an outbound one grants access and records the
        // uniform supply and whether any cargo is carried.
        if (s.returnFlight) {
            clearIslandFlags(s);
        } else {
            s.islandAccess = 1;
            s.uniformOn = (game.career.supplies & SoldierUniform) ? 1 : 0;
            s.carryingCargo = anyCargo(game.career) ? 1 : 0;
        }
        enterSequence(s, SequenceState::None);
        break;
    case SequenceState::PartyShuttle:
        driveShuttle(game);
        if (t < shuttleSeconds) break;
        placePlayer(game, partyArrival, halfPi);
        enterSequence(s, SequenceState::None);
        break;
    case SequenceState::WallClimb: stepWallClimb(game); break;
    default: break;
    }
}

}

// True when it took the tick. A downed player loses any ride and the island flags. The ticket desk
// and any running sequence take the tick, and a sequence advances both its own time and the game
// clock by dt. Otherwise an island arrival, or a confirm acted on at a place, takes it.
bool tickPlaceInteractions(Game& game, const ControlInput& input, float dt) {
    ScriptedSequence& s = game.sequence;
    s.messageTimer = std::max(s.messageTimer - dt, 0.0f);
    if (game.down.kind != DownKind::NotDown) {
        s.state = SequenceState::None;
        clearIslandFlags(s);
    }
    updateCompoundGates(game, dt);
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
    if (updateIslandArrival(game)) return true;
    return input.confirm && actAtPlace(game, input);
}

}
