#pragma once
// Steps of the place interactions shared inside gameplay: the airport rides,
// the compound's gates and rules, the wall climb and the takedown.
#include <cstdint>

#include "core/math.h"
#include "gameplay/compound.h"
#include "gameplay/services.h"

namespace dv {

struct ControlInput;
struct Game;

// A place answers within its radius when the player is this near its ground
// height, m.
constexpr float placeHeightRange = 3.3f;

void showPlaceMessage(ScriptedSequence& s, int32_t id);
void enterSequence(ScriptedSequence& s, SequenceState state);
// The ground under a point given at ground level (y 0 in the tables).
float surfaceAt(Vec3 p);
// Within the horizontal radius of the centre and near its ground height.
bool placeMatches(Vec3 p, Vec3 centre, float radius);
// The player may act at a place: career mode, on foot or driving, and free
// (not flying, fallen, down, busy, on a roof or airborne).
bool mayInteract(const Game& game);
// Clears the player for the island; the uniform is worn when owned.
void grantIslandAccess(Game& game, bool announce);

// Which entry of the place list applies to the player right now. The prompt
// and the interact press walk the same list.
enum class PlaceRule : int32_t {
    None = 0,
    Keycard,     // a closed gate in keycard reach, keycard owned
    TruckGate,   // in a vehicle
    Checkpoint,  // in a vehicle
    CityDesk,
    WallClimb,   // hook owned and a wall in reach
    IslandDesk,
    Shuttle,
    Locker,
    HangarGate,
    ServiceGate,
    Breach,
    KeycardDoor,
    Loot,        // the loot code acts on the press
    Takedown,
};

struct PlaceMatch {
    PlaceRule rule = PlaceRule::None;
    int32_t prompt = PromptNone;
    Vec3 position;         // the player's, the vehicle's while in one
    FenceClimb climb;      // for WallClimb
    int guard = -1;        // for Takedown
};

PlaceMatch matchPlace(const Game& game);
// Acts on the interact press at the matched place; true when a sequence
// started.
bool actAtPlace(Game& game, const ControlInput& input);

// The compound's steps of every tick (gate timers, then the bus gate), and
// arrival and trespass in sequence state 0; true when a trespasser was sent
// back.
void updateCompoundGates(Game& game, float dt);
bool updateIslandArrival(Game& game);

// The gate actions of the place list.
void useKeycard(Game& game, Vec3 p);
void presentTruck(Game& game);
void presentAtCheckpoint(Game& game);
void openHangarGate(Game& game);
void openServiceGate(Game& game, bool crouching);

// Sequence state 9: its start from a valid climb and its step each tick.
void startWallClimb(Game& game, const FenceClimb& climb);
void stepWallClimb(Game& game);

void takeDownGuard(Game& game, int guard);

}
