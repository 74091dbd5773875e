#pragma once
// The 17-part physical body that people become when they are knocked down,
// thrown or fall: its part and joint tables and the records the solver keeps.
#include <array>
#include <cstdint>
#include <optional>

#include "core/math.h"

namespace dv {

constexpr int ragdollPartCount = 17;
constexpr int ragdollJointCount = 16;
constexpr int ragdollContactsPerPart = 8;

// Index of a part, also its order in every array; a parent has a lower index.
enum BodyPart : int {
    Pelvis = 0,
    Abdomen = 1,
    Chest = 2,
    UpperChest = 3,
    Head = 4,
    LeftUpperArm = 5,
    LeftForearm = 6,
    LeftHand = 7,
    RightUpperArm = 8,
    RightForearm = 9,
    RightHand = 10,
    LeftThigh = 11,
    LeftShin = 12,
    LeftFoot = 13,
    RightThigh = 14,
    RightShin = 15,
    RightFoot = 16,
};

enum class JointKind : int32_t { None = 0, Spine, Neck, Shoulder, Elbow, Wrist, Hip, Knee, Ankle };

// One part of the rest pose: standing on y = 0 and facing -z.
struct RagdollPartLayout {
    int32_t parent;       // -1 for the root
    Vec3 restCentre;      // m
    Vec3 size;            // full box size, m
    Vec3 jointAnchor;     // joint to the parent in the rest pose
    float mass;           // kg
    float radius;         // collision capsule radius, m
    int32_t axis;         // capsule long axis: 0 x, 1 y, 2 z
    JointKind jointKind;
};

// Total mass 72.66 kg.
constexpr std::array<RagdollPartLayout, ragdollPartCount> ragdollPartLayout = {{
    {-1, {0, 0.872f, 0}, {0.34f, 0.2f, 0.24f}, {0, 0, 0}, 11, 0.104f, 0, JointKind::None},
    {0, {0, 1.026f, 0}, {0.31f, 0.15f, 0.21f}, {0, 0.963f, 0}, 7, 0.086f, 0, JointKind::Spine},
    {1, {0, 1.158f, 0}, {0.36f, 0.15f, 0.23f}, {0, 1.092f, 0}, 8, 0.094f, 0, JointKind::Spine},
    {2, {0, 1.3f, 0}, {0.405f, 0.17f, 0.25f}, {0, 1.228f, 0}, 10, 0.104f, 0, JointKind::Spine},
    {3, {0, 1.535f, -0.009f}, {0.225f, 0.278f, 0.222f}, {0, 1.397f, -0.006f}, 5, 0.111f, 1, JointKind::Neck},
    {3, {-0.263f, 1.218f, 0}, {0.147f, 0.294f, 0.159f}, {-0.245f, 1.361f, 0}, 2.3f, 0.073f, 1, JointKind::Shoulder},
    {5, {-0.28f, 0.947f, 0}, {0.125f, 0.248f, 0.132f}, {-0.273f, 1.077f, 0}, 1.4f, 0.063f, 1, JointKind::Elbow},
    {6, {-0.283f, 0.766f, 0}, {0.109f, 0.13f, 0.11f}, {-0.282f, 0.825f, 0}, 0.55f, 0.052f, 1, JointKind::Wrist},
    {3, {0.263f, 1.218f, 0}, {0.147f, 0.294f, 0.159f}, {0.245f, 1.361f, 0}, 2.3f, 0.073f, 1, JointKind::Shoulder},
    {8, {0.28f, 0.947f, 0}, {0.125f, 0.248f, 0.132f}, {0.273f, 1.077f, 0}, 1.4f, 0.063f, 1, JointKind::Elbow},
    {9, {0.283f, 0.766f, 0}, {0.109f, 0.13f, 0.11f}, {0.282f, 0.825f, 0}, 0.55f, 0.052f, 1, JointKind::Wrist},
    {0, {-0.112f, 0.649f, 0}, {0.167f, 0.386f, 0.177f}, {-0.111f, 0.837f, 0}, 7, 0.083f, 1, JointKind::Hip},
    {11, {-0.113f, 0.277f, 0}, {0.133f, 0.366f, 0.145f}, {-0.113f, 0.46f, 0}, 3.55f, 0.068f, 1, JointKind::Knee},
    {12, {-0.113f, 0.069f, -0.056f}, {0.153f, 0.131f, 0.259f}, {-0.113f, 0.108f, 0}, 1.03f, 0.065f, 2, JointKind::Ankle},
    {0, {0.112f, 0.649f, 0}, {0.167f, 0.386f, 0.177f}, {0.111f, 0.837f, 0}, 7, 0.083f, 1, JointKind::Hip},
    {14, {0.113f, 0.277f, 0}, {0.133f, 0.366f, 0.145f}, {0.113f, 0.46f, 0}, 3.55f, 0.068f, 1, JointKind::Knee},
    {15, {0.113f, 0.069f, -0.056f}, {0.153f, 0.131f, 0.259f}, {0.113f, 0.108f, 0}, 1.03f, 0.065f, 2, JointKind::Ankle},
}};

// Angle limits of a joint kind, about x, y and z (rad).
struct JointLimits {
    Vec3 min;
    Vec3 max;
    float cone = 0; // swing cone radius on the (x, z) angles; 0 = no cone
    uint8_t hinge = 0; // a hinge about x
};

// Indexed by JointKind; row 0 (the root) has no limits.
constexpr std::array<JointLimits, 9> jointLimitTable = {{
    {{0, 0, 0}, {0, 0, 0}, 0, 0},
    {{-0.36f, -0.31f, -0.34f}, {0.33f, 0.31f, 0.34f}, 0.42f, 0},
    {{-0.62f, -0.70f, -0.45f}, {0.58f, 0.70f, 0.45f}, 0.74f, 0},
    {{-1.90f, -1.16f, -1.75f}, {1.93f, 1.16f, 1.75f}, 1.86f, 0},
    {{-0.08f, -0.08f, -0.08f}, {2.41f, 0.08f, 0.08f}, 0, 1},
    {{-0.67f, -0.57f, -0.36f}, {0.66f, 0.57f, 0.36f}, 0.69f, 0},
    {{-1.08f, -0.49f, -0.62f}, {1.13f, 0.49f, 0.62f}, 1.12f, 0},
    {{-2.38f, -0.08f, -0.08f}, {0.08f, 0.08f, 0.08f}, 0, 1},
    {{-0.73f, -0.32f, -0.27f}, {0.51f, 0.32f, 0.27f}, 0.71f, 0},
}};

// A kind outside the table has no limits.
constexpr JointLimits jointLimits(JointKind kind) {
    int k = int(kind);
    return (k >= 0 && k < int(jointLimitTable.size())) ? jointLimitTable[size_t(k)] : jointLimitTable[0];
}

struct RagdollPart {
    Vec3 position;           // centre, m
    Vec3 previousPosition;   // at the start of the last step, for drawing
    Vec3 velocity;
    Vec3 angularVelocity;    // rad/s, world frame
    Vec3 localInverseInertia;
    Quat orientation;
    Quat previousOrientation;
    Mat3 worldInverseInertia;
    float inverseMass = 0;   // 1/kg; 0 until launched
};

// The joint of part j to its parent, stored at j - 1.
struct RagdollJoint {
    Vec3 anchorInParent;
    Vec3 anchorInChild;
    Vec3 impulse; // accumulated impulse of the last substep, warm-starts the next
};

// A cached contact of the last substep, kept for warm starting.
struct RagdollContact {
    Vec3 point;
    Vec3 normal; // from the obstacle toward the part
    Vec3 tangentImpulse;
    float normalImpulse = 0;
    int32_t featureId = -1; // -1 = empty slot
};

struct Ragdoll {
    float clock = 0; // s since launch
    std::array<RagdollPart, ragdollPartCount> parts{};
    std::array<RagdollJoint, ragdollJointCount> joints{};
    std::array<RagdollContact, ragdollPartCount * ragdollContactsPerPart> contacts{}; // part-major
    float limpness = 0;          // 0 stiff, 1 floppy
    float restTimer = 0;         // s of near-stillness on support
    float waterClock = -1;       // clock to sample the water with; -1 off the water
    float vehicleImpactSpeed = 0;
    float groundImpactSpeed = 0;
    Vec3 launchImpulseLocal;     // launch impulse in the heading frame
    Vec3 braceDirection;         // expected impact in the upper chest's frame
    float braceAmount = 0;       // smoothed protective reflex 0..1
    uint8_t asleep = 0;
};

// A ragdoll with the state of the person lying in it.
struct RagdollBody {
    Ragdoll ragdoll;
    Vec3 getUpPosition;
    float getUpTimer = -1;       // -1 lying; >= 0 seconds into standing up
    float heading = 0;           // heading when it fell
    float getUpRetryDelay = 0;
    float minLyingTime = 0;      // earliest clock for getting up
    uint8_t faceDown = 0;
    uint8_t splashed = 0;
    uint8_t pendingVehicleHit = 0;
    float floatTime = 0;
    uint8_t dead = 0;
    uint8_t fromFreefall = 0;
    uint8_t fallDamageDone = 0;
    uint8_t discovered = 0;      // a guard's body found by another guard
    float deadTime = 0;
    float lastSpeed = 0;
    float hitCooldown = 0;
    float unseenTime = 0;
    float highestPoint = 0;
};

// One vehicle as the ragdoll solver sees it; the defaults are an empty record.
struct RagdollVehicleBox {
    Vec3 position;
    Vec3 velocity;
    float heading = 0;
    float roll = 0;
    float rollRate = 0;
    float rolledHalfHeight = 0.66f;
    float halfHeight = 0.66f;
    float roofHeight = 1.32f;
    float cabinStart = -0.45f;
    float cabinEnd = 1.05f;
    float halfWidth = 0.94f;
    float halfLength = 2.12f;
    float yawRate = 0;
    uint8_t hasWindscreen = 1;
};

// One box of a vehicle's contact model.
struct VehicleShape {
    Vec3 min;
    Vec3 max;
    Vec3 offset;   // shape origin in the vehicle's base frame
    Quat rotation; // shape frame in the vehicle's base frame
    float friction = 0;
};

struct VehicleBoxPose {
    Vec3 pivot;
    Vec3 base;
    Vec3 angularVelocity;
    Quat orientation;
};

struct ManifoldContact {
    Vec3 leverArm;
    Vec3 normal;
    Vec3 point;
    Vec3 tangentImpulse;
    Vec3 inertiaTerm;
    Vec3 otherVelocity;
    float targetVelocity = 0;
    float normalImpulse = 0;
    float normalMass = 0;
    float friction = 0.72f;
    float priority = 0;
    float approachSpeed = 0;
    int32_t featureId = -1;
};

struct ContactManifold {
    std::array<ManifoldContact, 8> contacts{};
    int count = 0;
};

struct ColliderBox;
struct StaticWorld;

// A fresh body in a person's slot: lying, nothing launched yet.
RagdollBody& emplaceRagdollBody(std::optional<RagdollBody>& slot);

// Places the body at position (pelvis rest height included) facing heading,
// tipped forward by pitch, moving at velocity (at most 34 m/s), then hits it
// with the velocity change impulse at impulsePoint.
void launchRagdoll(Ragdoll& ragdoll, Vec3 position, float heading, Vec3 velocity, Vec3 impulse, Vec3 impulsePoint,
                   float limpness, float pitch);
// A velocity change that wakes the body, strongest near point; ignored until launched.
void applyRagdollHit(Ragdoll& ragdoll, Vec3 deltaVelocity, Vec3 point);
inline Vec3 pelvisPosition(const Ragdoll& ragdoll) { return ragdoll.parts[Pelvis].position; }
inline Vec3 pelvisVelocity(const Ragdoll& ragdoll) { return ragdoll.parts[Pelvis].velocity; }
Vec3 partPosition(const Ragdoll& ragdoll, int part); // index clamped to 0..16
bool isFaceDown(const Ragdoll& ragdoll);
void translateRagdoll(Ragdoll& ragdoll, Vec3 offset);

void applyPartImpulse(RagdollPart& part, Vec3 leverArm, Vec3 impulse);
void updateWorldInverseInertia(RagdollPart& part);
Vec3 mulMat3(const Mat3& m, Vec3 v);

// Geometry and joint helpers of the solver.
Vec3 clampLength(Vec3 v, float max);
Vec3 capsuleHalfSegment(const RagdollPartLayout& dims, Quat orientation);
Quat quatFromRotationVector(Vec3 v);
Vec3 rotationVector(Quat q);
Quat normalizeQuat(Quat q); // the identity for a zero quaternion
Quat conjugate(Quat q);
Vec3 jointAngles(Quat relative, const JointLimits& limits);
Vec3 clampJointAngles(Vec3 angles, const JointLimits& limits);
bool sphereBoxContact(Vec3 centre, float radius, const ColliderBox& box, Vec3& normal, float& depth);
float sweepSphereBox(Vec3 from, Vec3 to, float radius, const ColliderBox& box, Vec3& normal);

// The box's pose timeBack seconds before its recorded one.
VehicleBoxPose vehicleBoxPoseAt(const RagdollVehicleBox& box, float timeBack);
// The lower body, the cabin and, with a windscreen, its sloping plate; returns
// how many of the three are used.
int vehicleShapes(const RagdollVehicleBox& box, std::array<VehicleShape, 3>& shapes);

// Feature ids of contacts, so that a contact finds its predecessor.
constexpr int32_t vehicleFeatureBase = 0x50000000;
constexpr int32_t vehicleFeatureStride = 0x1000000;
constexpr int32_t sweptWorldFeature = 0x60000001;
// A static collider is keyed by its cell and its index in the cell, a scene
// object by its index: the same in every process, unlike an address.
int32_t worldBoxFeatureKey(uint32_t key);

// One candidate contact of a part's capsule sphere at centre, normal from the
// obstacle toward the part, obstacleVelocity at the contact; h is the substep.
struct ContactInput {
    Vec3 centre;
    Vec3 normal;
    float depth = 0;
    int32_t featureId = -1;
    Vec3 obstacleVelocity;
    float friction = 0.72f;
    bool swept = false;
};
void addManifoldContact(ContactManifold& manifold, const Ragdoll& ragdoll, int part, float h, const ContactInput& in);

// Substeps of at most 1/240 s in a tick of dt.
int ragdollSubstepCount(float dt);
// One tick of a body: clock < 0 turns water off; box is the one vehicle it
// may meet, or null.
void stepRagdoll(Ragdoll& ragdoll, float dt, const StaticWorld& world, const RagdollVehicleBox* box, float clock);
void substepRagdoll(Ragdoll& ragdoll, float h, const StaticWorld& world, const RagdollVehicleBox* box,
                    float remaining);
// Contacts of one part's spheres with the static boxes and scene objects
// under the rectangle min..max (x, z).
void addWorldBoxContacts(const StaticWorld& world, Vec2 min, Vec2 max, Ragdoll& ragdoll, int part, float h,
                         ContactManifold& manifold);

}
