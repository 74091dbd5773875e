#pragma once
// Security of the military island: guard posts, searchlights, missiles and the
// interceptors' lock.
#include <array>
#include <cmath>
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int missileSlotCount = 8;
constexpr int guardPostCount = 45;
constexpr int32_t startingJetMissiles = 8;

enum class SamTargetKind : int32_t { None = 0, Aircraft, PoliceUnit, PilotedAircraft };

// A searchlight on its post: foot at (x, z), lamp at the absolute height,
// sweeping around its base yaw (rad).
struct Searchlight {
    float x = 0;
    float height = 0; // m
    float z = 0;
    float baseYaw = 0;
};

// The base's nine searchlights; the world build puts up their posts.
constexpr std::array<Searchlight, 9> searchlights{{
    {-169, 4.1f, 1665, 1.67f},
    {-174, 5.1f, 1740, 2.75f},
    {-236, 3.9f, 1720, -1.9f},
    {62, 5.2f, 1750, 1.12f},
    {92, 5.2f, 1750, -1.12f},
    {42, 5.2f, 1774, 1.35f},
    {116, 5.2f, 1774, -1.35f},
    {77, 5.2f, 1794, 0},
    {-204, 5.2f, 1756, 1.9f},
}};

// Where searchlight index (0..8) points at world time t (s): it sweeps 0.8 rad
// to either side of its base yaw, each light out of step with the others.
inline float searchlightYaw(int index, float t) {
    const int i = clamp(index, 0, int(searchlights.size()) - 1);
    return 0.8f * std::sin(2.0f * float(i) + 0.72f * t) + searchlights[size_t(i)].baseYaw;
}

// The guard posts (x, z); a post stands on the ground there. Posts 0..40 are
// manned whenever the player is near, the last four only during an alarm.
constexpr int permanentGuardPosts = 41;
struct GuardPost {
    float x = 0;
    float z = 0;
};
constexpr std::array<GuardPost, guardPostCount> guardPosts{{
    {-158, 1671}, {-152, 1738}, {-97, 1776}, {36, 1593}, {211, 1625},
    {213, 1778}, {-251, 1668}, {-222, 1761}, {-122, 1703}, {-46, 1744},
    {67, 1746}, {91, 1759}, {22, 1765}, {134, 1764}, {98, 1798},
    {54, 1796}, {294, 1759}, {407, 1704}, {470, 1803}, {317, 1900},
    {128, 1744}, {347, 1789}, {-183, 1728}, {60, 1848}, {98, 1851},
    {-48, 1772}, {-7, 1792}, {545, 1815}, {479, 1687}, {509, 1715},
    {580, 1724}, {308, 1683}, {832, 1725}, {904, 1729}, {1001, 1737},
    {-555, 1824}, {-508, 1827}, {-466, 1865}, {-355, 1885}, {-574, 1894},
    {1103, 1826}, {-131, 1722}, {96, 1737}, {162, 1808}, {171, 1761},
}};

struct SamTarget {
    SamTargetKind kind = SamTargetKind::None;
    int32_t index = -1;
};

struct Missile {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    SamTarget target;
    float life = 0;        // s; the slot is free at 0 or below
    float turnRate = 0;    // 1/s
    uint8_t hostile = 0;   // fired at the player
    float blastRadius = 0; // m; 0 for missiles
};

struct GuardInvestigation {
    Vec3 point;
    float until = 0; // world time
};

struct SentinelBase {
    std::array<Missile, missileSlotCount> missileSlots{};
    std::array<int32_t, guardPostCount> guardSerials{}; // 0 = unmanned
    std::array<GuardInvestigation, guardPostCount> investigations{};
    SamTarget lockTarget;
    float scrambleTimer = 0;
    float enemyLock = 0;
    float lockLevel = 0;
    float reloadTimer = 0;
    float interceptorCooldown = 0;
    float scanTimer = 0;
    float alarmTimer = 0;
    float noiseTimer = 0;
    float noiseRadius = 0;
    float searchlightAlert = 0;
    Vec3 noisePoint;
    Vec3 alarmPosition;
    float chaseUntil = 0;
    float investigateUntil = 0;
    int32_t missilesLeft = startingJetMissiles;
    uint8_t lockMode = 1;
    uint8_t inRegion = 0;
    uint8_t scrambled = 0;
    uint8_t missileInbound = 0;
    uint8_t twinCannon = 0;
};

}
