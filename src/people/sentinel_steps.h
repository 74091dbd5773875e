#pragma once
// The steps of the island's security and air defence, and the small geometry
// they share; used inside people and by its tests.
#include <cmath>

#include "core/math.h"
#include "people/sentinel.h"
#include "vehicles/aircraft.h"

namespace dv {

struct Character;
struct ControlInput;
struct Game;

// Above this height nothing on the island looks up at the player.
constexpr float securityCeiling = 102.0f; // m
constexpr float scanInterval = 0.18f;     // s between security scans
constexpr float guardPostRange = 146.0f;  // m; farther posts are not manned

// What the island's security watches this tick: the aircraft the player
// flies (null when none) and the point that stands for the player.
struct SecurityFocus {
    Aircraft* aircraft = nullptr;
    Vec3 position;
};
SecurityFocus securityFocus(Game& game);
bool inSecurityRegion(Vec3 p);

// One security scan's view of the player, shared by the searchlights and
// every post.
struct SecurityScan {
    SecurityFocus focus;
    const Character* character = nullptr; // null only in a broken game
    bool career = false;
    bool onFoot = false;
    bool safe = false;        // in the career's safe zone
    bool disguised = false;   // the uniform is worn and nothing gives it away
    float crouch = 0;         // 0..1
    float speed = 0;          // m/s of the player's own motion
    bool anySaw = false;      // some guard saw the player in this scan
};

// The post's guard for this scan: manned, emptied or left alone, then its
// sight, hearing, fallen comrades and moves.
void stepGuardPost(Game& game, SecurityScan& scan, int post);
// The uniform and no guard-specific condition: no aim, no alarm, slow enough.
bool disguiseHolds(const Game& game);

// The unit vector of v, or straight ahead (0, 0, -1) when v is too short to
// have a direction.
Vec3 normalizeOrForward(Vec3 v);
// Distance from p to the nearest point of the segment a..b.
float segmentPointDistance(Vec3 a, Vec3 b, Vec3 p);

// Where an aircraft's nose points.
inline Vec3 aircraftNose(const Aircraft& a) {
    const float cp = std::cos(a.pitch);
    return {std::sin(a.heading) * cp, std::sin(a.pitch), -std::cos(a.heading) * cp};
}

// Puts an AI aircraft slot into flight at position, moving along direction.
void placeAiAircraft(Aircraft& aircraft, Vec3 position, Vec3 direction, float speed);
// One step of the AI's simple flying toward target at speed (no collisions).
void aiFlyToward(Aircraft& aircraft, Vec3 target, float speed, float dt);

// One lock-on search of the player's aircraft over its candidates.
struct LockSearch {
    const Aircraft* aircraft = nullptr;
    float bestScore = -1;
    SamTarget best;
};
void scoreLockCandidate(const Game& game, LockSearch& search, SamTarget candidate);

// The interceptors and the police helicopters.
void stepAirDefence(Game& game, const SecurityFocus& focus, float dt);
// The player's missiles and the tank's cannon.
void stepVehicleWeapons(Game& game, const SecurityFocus& focus, const ControlInput& input, float dt);
// Every projectile in flight: steering, moving, hits and explosions.
void stepProjectiles(Game& game, float dt);

}
