#pragma once
// The restricted compound of Sentinel Island: its outline and its five
// liftable gates. The world build raises the walls along the outline and the
// gates' colliders from these rows; the compound rules and the drawing of the
// gate leaves read the same rows.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

struct Game;

// Corners of the perimeter wall (x, z), in order; the outline closes from the
// last corner back to the first.
constexpr std::array<Vec2, 12> compoundCorners{{
    {-305, 1548},
    {258, 1548},
    {258, 1625},
    {493, 1625},
    {493, 1735},
    {641, 1735},
    {641, 1915},
    {464, 1915},
    {464, 1992},
    {-150, 1992},
    {-150, 1867},
    {-305, 1867},
}};

// A gate: its foot in the middle of the opening, the opening's width along
// its axis (x when alongX, else z) and the leaf height, metres.
struct GateSpec {
    Vec3 position;
    float width = 0;
    float height = 0;
    uint8_t alongX = 0;
};

// The row index is the gate group of the static world and the gate's timer.
constexpr std::array<GateSpec, compoundGateCount> gateTable{{
    {{77, 0, 1840}, 16, 6.15f, 1},   // Truck gate, at the end of the inner compound's south passage
    {{152, 0, 1797}, 10, 6.15f, 0},  // Service gate, the inner compound's east door
    {{-148, 0, 1702}, 24, 8.4f, 0},  // Hangar gate, in the hangar yard's east wall
    {{125, 0, 1750}, 3.6f, 3.1f, 1}, // Keycard door in the inner compound's north wall
    {{493, 0, 1702}, 19, 6.2f, 0},   // Checkpoint gate in the perimeter wall
}};

// Gate rows by their use in the rules.
enum CompoundGate : int { TruckGate = 0, ServiceGate, HangarGate, KeycardDoor, CheckpointGate };

// Place messages of the island (ScriptedSequence::messageId); the HUD holds
// their texts. Ids above the last show the last.
enum PlaceMessage : int32_t {
    MessageNone = 0,
    MessageNoFunds,
    MessageLoseWanted,
    MessageUniformOn,
    MessageAccessGranted,
    MessageTruckRefused,
    MessageServiceStanding,
    MessageHangarLocked,
    MessageSentBack,
    MessageKnockedOut,
    MessageNoHook,
    MessageNeedsKeycard,
    MessageArrivalCleared,
    MessageBusIdentified,
    MessageCheckpointRefused,
    MessageKeycardAccepted,
    MessageNoRoomToClimb,
};
constexpr int32_t placeMessageCount = 16;
constexpr float placeMessageSeconds = 3.4f;

// Prompt ids of promptAtPlayer; the HUD holds their texts.
enum PlacePrompt : int32_t {
    PromptNone = 0,
    PromptCityFlight,
    PromptReturnFlight,
    PromptShuttle,
    PromptLocker,
    PromptTruckGate,
    PromptServiceGate,
    PromptHangarGate,
    PromptLoot,
    PromptTakedown,
    PromptClimb,
    PromptKeycard,
    PromptCheckpoint,
};
constexpr int32_t placePromptCount = 12;

// The point's (x, z) lies inside the outline: an even-odd count of the
// outline's edges along z that lie strictly on the +x side of it.
bool insideCompound(Vec3 point);
// The closed gate nearest the point within its keycard reach, -1 for none.
int nearestKeycardDoor(const Game& game, Vec3 point);

// A wall's centre line, for the climb search only: the climb measures the
// wall's top in the static world rather than trusting the stored height.
struct FenceSegment {
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    float height = 0;    // m
    float thickness = 0; // m
};

// A climb over a wall from where the player stands; the climb path of the
// sequence holds the same points.
struct FenceClimb {
    Vec3 foot;     // on the near side, where the climb starts
    Vec3 nearTop;  // the near top edge
    Vec3 farTop;   // the far top edge
    Vec3 landing;  // on the ground on the far side
    Vec3 crest;    // on top of the wall, just past its centre line
    float climbTime = 0; // s
    float dropTime = 0;  // s
    uint8_t valid = 0;
};

// The perimeter's segments (the checkpoint edge split around its gate), then
// the inner yard's and the hangar yard's walls.
std::vector<FenceSegment> buildFenceSegments();
// The climb over the nearest wall within reach of the player on foot, or an
// invalid one when no wall is near, none stands there or no landing is free.
FenceClimb nearestFenceSegment(const Game& game);
// The same search from a point over a list of segments.
FenceClimb climbOverNearest(const Game& game, Vec3 from, std::span<const FenceSegment> segments);
// Puts the player on foot at rest on the ground under the point, facing the
// heading, with no motion to draw between ticks.
void standPlayerAt(Game& game, Vec3 point, float heading);

// The pedestrian slot of the guard the player on foot can knock out now,
// pedestrianSlotCount for none.
int findTakedownTarget(const Game& game);

}
