#pragma once
// What the scene drawing offers: everything that moves this frame as one list
// of instances, and the small emitters that every drawing of moving things
// uses. Nothing here keeps state from frame to frame.
//
// Drawing rule: mesh slot 0 is the unit cube centred on its origin, so a box
// is the cube with its parent's first three columns scaled by full edge
// lengths; the tint carries the material code in its fourth component.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

struct Game;
struct PathVehicle;
struct RagdollBody;
struct ScriptedSequence;
struct Vehicle;

// The steps of the build, in their order.
enum class InstanceGroup : int {
    Player, Traffic, Path, Police, Props, Markers, Air, Airborne,
    Signals, Figure, Passengers, Crowd, Pedestrians, Effects, Count
};
constexpr int instanceGroupCount = int(InstanceGroup::Count);
constexpr std::array<const char*, instanceGroupCount> instanceGroupNames = {
    "player", "traffic", "path", "police", "props", "markers", "air", "airborne",
    "signals", "figure", "passengers", "crowd", "pedestrians", "effects"};

// The list size after each step of the build. The pedestrians are the
// instances between the end of the crowd and the end of the pedestrians.
struct InstanceGroups {
    std::array<uint32_t, instanceGroupCount> end{};
    // Pedestrians drawn as full figures, as two far boxes, as ragdoll bodies.
    uint32_t fullFigures = 0;
    uint32_t farFigures = 0;
    uint32_t bodies = 0;
    uint32_t first(InstanceGroup g) const { return g == InstanceGroup::Player ? 0 : end[size_t(g) - 1]; }
    uint32_t size(InstanceGroup g) const { return end[size_t(g)] - first(g); }
};

// Every moving thing, interpolated between the last two ticks by alpha
// (0..1), each instance naming its mesh slot; groups, when given, receives
// where each step's instances lie.
InstanceList buildDynamicInstances(const Game& game, float alpha, bool firstPerson, InstanceGroups* groups = nullptr);

// One box: the parent's first three columns scaled by size, its origin at
// parent x local, tint (colour, material).
void emitPart(InstanceList& list, const Mat4& parent, Vec3 local, Vec3 size, Vec3 colour, int material,
              uint8_t mesh = 0);
// A box frame whose y column runs along d (unit), its origin at centre; the
// reference axis keeps the cross product away from zero.
Mat4 alongDirection(Vec3 d, Vec3 reference, Vec3 centre);
// A box of the given thickness from start to end; nothing when shorter than 1 mm.
void emitBeam(InstanceList& list, Vec3 start, Vec3 end, float thickness, Vec3 colour, int material);
// A rope from start to end; nothing up to 8 cm.
void emitCable(InstanceList& list, Vec3 start, Vec3 end);
// The pose of an entity blended between the last two ticks: translate, then
// turn by -heading about y. The entity must have a Transform.
Mat4 followedVehicleMatrix(const Game& game, uint32_t entity, float alpha);

// How far a ragdoll has stood up (0 lying .. 1 standing) and the heading its
// standing figure faces.
struct GetUpBlend {
    float blend = 0;
    float heading = 0;
};
GetUpBlend ragdollGetUpBlend(const RagdollBody& body);
// A knocked-down person: the ragdoll drawn blending into its standing pose.
void emitRagdollBody(const Game& game, InstanceList& list, float alpha, const RagdollBody& body, Vec3 shirt,
                     bool player);

// What every vehicle drawn in a frame shares.
struct VehicleDrawContext {
    float alpha = 1;
    bool firstPerson = false;
    const Game* game = nullptr;
    InstanceList* list = nullptr;
    float climbTime = 0; // s into the player's climb, blended by alpha; 0 when not climbing
};

// The instances of one road or water vehicle. base is its blended pose
// matrix; detail adds the small parts (the player's vehicle and those within
// 38 m); slot is its vehicle slot (0 the player's car); path is its record
// when it is a path vehicle.
void emitVehicleInstances(const VehicleDrawContext& context, const Mat4& base, const Vehicle& vehicle, bool detail,
                          int slot, const PathVehicle* path);
// The pack car a vehicle is drawn with, or -1 for a box model.
int packCarType(const Vehicle& vehicle);

// Drawing of later parts of the scene, each appending its instances.
// Aircraft, the airfield, gates, searchlights, missiles, the Ferris wheel and
// the boats at sea.
void emitAirAndPropInstances(const Game& game, InstanceList& list, float alpha, bool firstPerson);
// One aircraft of type 0..4 in the frame of matrix (x right, y up, the nose
// along -z): paint, wings, throttle glow, propeller or rotor phase, wheels,
// the world clock and slot for the blinking lights, full detail when near,
// the stick moving the control surfaces and the steered nose wheel.
void emitAircraftModel(InstanceList& list, const Mat4& matrix, int type, Vec3 paint, bool leftWing, bool rightWing,
                       float throttle, float propellerPhase, bool gearDown, float clock, int slot, bool nearDetail,
                       float pitchCommand, float noseWheelAngle);
// The airliner of the scripted flights with its boarding stairs, where the
// sequence puts it; a parked one farther than 940 m from the player is not
// drawn.
void emitTravelAirliner(InstanceList& list, const Game& game, Vec3 player, const ScriptedSequence& sequence);

// Where one of the six boats that sail their fixed sea routes is at a world
// time: out from the first point to the last and back, boat k starting
// 137 k seconds along.
struct BoatRoutePoint {
    Vec3 position;     // y is 0
    float heading = 0; // rad, the way it sails
    float speed = 0;   // m/s
    int model = 0;     // model of the pack
};
BoatRoutePoint airRoutePoint(unsigned index, float time);

// The player: ragdoll, freefall body, climb figure or walking figure.
void emitPlayerFigure(const Game& game, InstanceList& list, float alpha, bool firstPerson, float climbTime);
// The passengers walking to the airliner while the player boards a flight.
void emitBoardingPassengers(const Game& game, InstanceList& list);
// The crowd at the beach fair.
void emitCrowd(const Game& game, InstanceList& list);
// The full figure of a pedestrian within 75 m, standing on body.
void emitNearPedestrian(const Game& game, InstanceList& list, int slot, const Mat4& body);
// Muzzle flashes and tracers, sparks, glass shards and car parts.
void emitEffectInstances(const Game& game, InstanceList& list, float alpha);

}
