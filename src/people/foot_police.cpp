// Officers on foot: ordinary pedestrians marked as officers who pursue a
// wanted player, warn, aim and shoot, take a surrender, handcuff (the player
// may struggle free), walk round a car to the driver's door and pull the
// player out, and sidestep whatever blocks their way.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/police_local.h"
#include "vehicles/vehicle_slots.h"

namespace dv {

namespace {

using Proxies = std::array<VehicleProxy, maxVehicleProxies>;

// This is the starting value of both the Arrest timer and arrestProgress; both count down to 0.
constexpr float handcuffTime = 2.45f;   // s
// Within this flat distance a handcuffing can begin, and a StandOver officer stops walking.
constexpr float handcuffReach = 1.05f;  // m
// This is compared with the absolute vertical gap: it blocks a handcuffing from starting and ends
// one under way.
constexpr float handcuffHeight = 1.45f; // m of height difference that ends it
// While breakFreeTimer is above 0, no handcuffing can begin; updateFootPolice counts it down.
constexpr float breakFreeTime = 2.4f;   // s without a new handcuffing
// How long an officer must hold at the driver's door before the player is pulled out.
constexpr float pullOutTime = 0.6f;     // s
// Until aimTimer reaches this, an officer only sets warning poses, unless officerAssaultTimer is
// running.
constexpr float warnTime = 2.2f;        // s of warnings before shooting
// Both releasedControlsTime and gunpointTime must reach this for the player to surrender.
constexpr float surrenderTime = 1.2f;   // s aimed at with the hands off the controls
constexpr float runSpeed = 5.4f;        // m/s
// How long a detour point is followed before steering toward the target again.
constexpr float sidestepTime = 0.9f;    // s

// The player as the officers see him, read once per tick.
struct PlayerScene {
    Vec3 position;         // the pose that stands for the player
    float heading = 0;     // of the player's body
    bool inVehicle = false;
    bool boat = false;
    bool overturned = false;
    bool ragdoll = false;
    bool climbing = false;
    bool swimming = false;
    bool down = false;     // in the died or arrested sequence
    bool aloft = false;    // piloting or airborne
    float crouch = 0;
    float speed = 0;       // horizontal, on foot
    Vec3 carPosition;
    Vec3 carForward;
    Vec3 carRight;
    Vec3 door;             // the driver's door point
    float carHalfWidth = 0;
    float carHalfLength = 0;
    float carMotion = 0;   // |lateral speed| + |speed|
};

// The player character and player vehicle are dereferenced without checks, so both ids must
// resolve even on foot. The car fields are filled whether or not inVehicle is set.
PlayerScene viewPlayer(const Game& game) {
    PlayerScene s;
    const Transform* t = game.playerTransform();
    s.position = t ? t->position : Vec3{};
    const Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    const Character& c = *game.entities.character(game.entities.playerCharacterId);
    const Transform& carPose = *game.entities.transform(game.entities.playerVehicleId);
    const Vehicle& car = *game.entities.vehicle(game.entities.playerVehicleId);
    s.heading = body.heading;
    s.inVehicle = game.isPlayerInVehicle();
    s.boat = car.type == speedboatType;
    s.overturned = isOverturned(car);
    s.ragdoll = game.playerRagdoll.has_value();
    s.climbing = game.climb.climbing != 0;
    s.swimming = c.swimming != 0;
    s.down = game.down.kind != DownKind::NotDown;
    s.aloft = game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded;
    s.crouch = c.crouch;
    s.speed = std::hypot(c.velocity.x, c.velocity.z);
    s.carPosition = carPose.position;
    s.carForward = yawDirection(carPose.heading);
    // The forward vector rotated a quarter turn in the ground plane.
    s.carRight = {-s.carForward.z, 0, s.carForward.x};
    s.carHalfWidth = halfWidth(car.type);
    s.carHalfLength = halfLength(car.type);
    // The door point lies 0.46 m outside the car on the side opposite carRight, moved along its
    // length by the cabin offset.
    s.door = carPose.position - s.carRight * (s.carHalfWidth + 0.46f) -
             s.carForward * cabinOffset(vehicleType(car.type), car.type);
    s.carMotion = std::abs(car.lateralSpeed) + std::abs(car.speed);
    return s;
}

// What the slots of one tick tell the player's side of it.
struct TickNotes {
    bool aiming = false;      // some officer aims at the player
    bool handcuffing = false; // some officer handcuffs
    // This allows only one new handcuffing per tick across all officers; lower slots go first.
    bool cuffStarted = false; // a handcuffing began this tick
    bool pulling = false;     // some officer pulls the player out
    // The count starts from the pursuits already active. stepSlot starts no new pursuit once it
    // reaches 2.
    int pursuits = 0;         // not in None
};

void clearPursuit(Game& game, int i) {
    // Resets every pursuit field, including detour and timers, and ends the pedestrian's chase.
    game.pursuits[size_t(i)] = OfficerPursuit{};
    endPedChase(game.pedestrians, i);
}

bool officerRagdolling(const Game& game, int i) {
    // Without a pedRagdolls array, no officer counts as ragdolling.
    return game.pedRagdolls && game.pedRagdolls[size_t(i)].has_value();
}

// The straight way from a to b is open for a walking officer: samples every
// 0.4 m at ground height, the end included, clear of the world and vehicles.
bool walkable(const Game& game, Vec3 a, Vec3 b, const Proxies& proxies, int count) {
    const float span = flatDistance(a, b);
    // The start point is not sampled. Example: a 1 m span gives ceil(2.5) = 3 samples, at 1/3, 2/3
    // and the end. A zero span still tests b once.
    const int samples = std::max(1, int(std::ceil(span / 0.4f)));
    for (int k = 1; k <= samples; ++k) {
        Vec3 p = mix(a, b, float(k) / float(samples));
        p.y = groundHeight(p);
        // Each sample is tested with a 0.3 m radius, 1.7 m capsule set on the ground.
        if (game.world.overlapsCapsule(p, 0.3f, 1.7f, true)) return false;
        for (int v = 0; v < count; ++v)
            if (proxies[size_t(v)].overlapsCylinder(p, 0.3f, 1.7f)) return false;
    }
    return true;
}

// Per-officer steering: to the target, or round an obstacle after a moment of
// making no progress, the next time towards the other side first.
struct Steer {
    Game& game;
    OfficerPursuit& pursuit;
    int slot;
    float dt;
    const Proxies& proxies;
    int count;

    void operator()(Vec3 target, float speed) const {
        const Vec3 me = game.pedestrians.slots[size_t(slot)].position;
        pursuit.detourTimer = std::max(pursuit.detourTimer - dt, 0.0f);
        // While a detour runs, the target is ignored and stuck tracking is paused.
        if (pursuit.detourTimer > 0) {
            game.pedestrians.setGoal(slot, pursuit.detourPoint, speed);
            return;
        }
        const float moved = flatDistance(pursuit.lastPosition, me);
        pursuit.lastPosition = me;
        // An officer counts as stuck when it is asked to go faster than 1 m/s, is over 1.2 m from
        // the target, and covers under a quarter of the expected distance. At runSpeed and 1/60 s,
        // that is under 0.0225 m.
        if (speed > 1 && flatDistance(me, target) > 1.2f && moved < 0.25f * speed * dt) {
            pursuit.stuckTimer += dt;
        } else {
            pursuit.stuckTimer = 0;
        }
        if (pursuit.stuckTimer <= 0.35f) {
            game.pedestrians.setGoal(slot, target, speed);
            return;
        }
        // This fallback direction is used when the officer stands on the target.
        Vec3 u{0, 0, -1};
        if (flatDistance(me, target) > 0.01f) {
            u = Vec3{target.x - me.x, 0, target.z - me.z};
            u = u / length(u);
        }
        const Vec3 p{-u.z, 0, u.x};
        const float first = float(pursuit.sidestepSide);
        int bestRank = 0;
        float bestSide = first;
        // If no candidate is walkable, this unchecked point is used: 2.8 m to the preferred side
        // and 0.6 m forward.
        Vec3 best = me + p * (2.8f * first) + u * 0.6f;
        // The preferred side is tried first, at 2.2 m and then 3.4 m. Rank 2 also sees a clear way
        // on to the target. A rank must improve strictly to win, and a rank-2 point on the
        // preferred side skips the other side.
        for (float s : {first, -first}) {
            for (float reach : {2.2f, 3.4f}) {
                const Vec3 candidate = me + p * (s * reach) + u * 0.5f;
                if (!walkable(game, me, candidate, proxies, count)) continue;
                const int rank = walkable(game, candidate, target, proxies, count) ? 2 : 1;
                if (rank > bestRank) {
                    bestRank = rank;
                    best = candidate;
                    bestSide = s;
                }
            }
            if (bestRank == 2) break;
        }
        pursuit.detourPoint = best;
        pursuit.detourTimer = sidestepTime;
        pursuit.stuckTimer = 0;
        // The next detour tries the opposite side first.
        pursuit.sidestepSide = int(-bestSide);
        game.pedestrians.setGoal(slot, best, speed);
    }
};

// Stops the officer by giving the point as a goal at speed 0.
void standAt(Game& game, int slot, Vec3 facing) { game.pedestrians.setGoal(slot, facing, 0); }

// Pursue and StandOver: follow the player on foot, warn, aim, shoot, and
// start a handcuffing when close.
void pursueOnFoot(Game& game, int i, const Steer& steer, const PlayerScene& player, float d, float h, bool seen,
                  TickNotes& notes, float dt) {
    OfficerPursuit& p = game.pursuits[size_t(i)];
    CombatState& combat = game.combat;
    // A boat is only watched from where the officer stands. Any other vehicle switches the officer
    // to approaching the car, with a fresh moving timer.
    if (player.inVehicle) {
        if (player.boat) {
            standAt(game, i, player.position);
        } else {
            p.state = PursuitState::ApproachCar;
            p.carMovingTimer = 0;
        }
        return;
    }
    // A ragdolled or climbing player is walked up to at 2.2 m/s and never shot. The next tick
    // returns to Pursue once this ends.
    if (player.ragdoll || player.climbing) {
        p.state = PursuitState::StandOver;
        if (d < handcuffReach) {
            standAt(game, i, player.position);
        } else {
            steer(player.position, 2.2f);
        }
        return;
    }
    p.state = PursuitState::Pursue;
    // handsUp is set when some officer handcuffed last tick, so no second officer starts
    // meanwhile. Recent break-frees, large height gaps and swimming also block it.
    if (!notes.cuffStarted && !game.surrender.handsUp && game.surrender.breakFreeTimer == 0 && d < handcuffReach &&
        std::abs(h) < handcuffHeight && !player.swimming) {
        notes.cuffStarted = true;
        notes.handcuffing = true;
        p.state = PursuitState::Arrest;
        p.stateTimer = handcuffTime;
        game.surrender.arrestProgress = handcuffTime;
        game.surrender.struggleCount = 0;
        standAt(game, i, player.position);
        return;
    }
    // A surrendered player is approached slowly without aiming or shooting.
    if (combat.surrendered) {
        steer(player.position, d < 3 ? 1.4f : 2.6f);
        return;
    }
    if (!seen) {
        steer(player.position, runSpeed);
        // Capping aimTimer at 1 s sends the warnings back to their first pose, which lasts until
        // 1.05 s, once the player is seen again.
        p.aimTimer = std::min(p.aimTimer, 1.0f);
        return;
    }
    // The officer holds still within 10.5 m, walks out to 13 m and runs beyond.
    if (d < 10.5f && !player.swimming) {
        standAt(game, i, player.position);
    } else {
        steer(player.position, d < 13 ? 2.4f : runSpeed);
    }
    // Aiming needs the player within 26 m and an alert above 0.6. Alert rises 3 per second, so
    // from 0 it crosses 0.6 after 0.2 s of chasing.
    if (d >= 26 || p.alert <= 0.6f) return;
    p.aimTimer += dt;
    notes.aiming = true;
    if (combat.officerAssaultTimer == 0 && p.aimTimer < warnTime) {
        // Warning poses never override a recent hit pose 4.
        if (!(combat.playerPose == 4 && combat.playerPoseTimer > 0)) {
            combat.playerPose = p.aimTimer < 1.05f ? 1 : 2;
            combat.playerPoseTimer = 0.35f;
        }
        return;
    }
    // Released controls for 0.3 s postpone shooting, unless an assault timer runs.
    if (combat.releasedControlsTime >= 0.3f && combat.officerAssaultTimer == 0) return;
    p.fireCooldown = std::max(p.fireCooldown - dt, 0.0f);
    // The cooldown counts down only once warnings are over. A swimming player is never shot.
    if (p.fireCooldown > 0 || player.swimming) return;
    // Crouch lowers the aim point; a crouch of 1 aims at 0.75 m.
    const Vec3 aim = player.position + Vec3{0, 1.15f - 0.4f * player.crouch, 0};
    // A refused shot (no line, no weapon ready) is tried again shortly; a shot
    // fired leaves the next delay to the weapon.
    if (officerShootsAtPlayer(game, i, aim, player.speed)) {
        combat.playerPose = 4;
        combat.playerPoseTimer = 0.5f;
    } else {
        p.fireCooldown = 0.25f;
    }
}

// ApproachCar: round the car to the driver's door, shooting at the tyres of a
// car that gets away.
void approachCar(Game& game, int i, const Steer& steer, const PlayerScene& player, bool seen, float dt) {
    OfficerPursuit& p = game.pursuits[size_t(i)];
    if (!player.inVehicle) {
        p.state = PursuitState::Pursue;
        return;
    }
    // A boat or an overturned car ends the pursuit entirely.
    if (player.boat || player.overturned) {
        clearPursuit(game, i);
        return;
    }
    const Vec3 me = game.pedestrians.slots[size_t(i)].position;
    const float e = flatDistance(me, player.door);
    const float v = player.carMotion;
    if (seen && v > 3 && p.alert > 0.6f && (game.wanted.stars >= 3 || game.combat.officerAssaultTimer > 0)) {
        p.fireCooldown = std::max(p.fireCooldown - dt, 0.0f);
        if (p.fireCooldown == 0) {
            // After a tyre shot is fired the officer holds still this tick. A refused shot is
            // retried after 0.22 s.
            if (officerShootsTyre(game, i)) {
                standAt(game, i, player.carPosition);
                return;
            }
            p.fireCooldown = 0.22f;
        }
    }
    p.carMovingTimer = v > 3 ? p.carMovingTimer + dt : 0.0f;
    // Over 3 s of continuous motion above 3, or a door over 40 m away, sends the officer back to
    // running after the player on foot.
    if (p.carMovingTimer > 3 || e > 40) {
        p.state = PursuitState::Pursue;
        steer(player.position, runSpeed);
        return;
    }
    // This timer is set afresh each time PullOut is entered, so a pull-out that was broken off
    // starts over.
    if (e < 0.6f && v < 1.2f) {
        p.state = PursuitState::PullOut;
        p.stateTimer = pullOutTime;
        standAt(game, i, player.carPosition);
        return;
    }
    const Vec3 o = me - player.carPosition;
    const float a = dot(o, player.carForward);
    const float b = dot(o, player.carRight);
    const float hw = player.carHalfWidth;
    const float hl = player.carHalfLength;
    Vec3 target = player.door;
    // The officer rounds the car to the door side. Example: half width 0.9, half length 2.2,
    // officer at a 0, b 1.5. While alongside, it keeps lateral 1.5 toward the end at 2.95. Past a
    // 2.67, lateral becomes −1.44, crossing in front. Once b drops to −1.24 or below, it goes
    // straight to the door.
    if (b > -(hw + 0.34f)) {
        float lateral = -(hw + 0.54f);
        if (std::abs(a) < hl + 0.47f) lateral = b >= hw + 0.31f ? std::max(hw + 0.54f, b) : b;
        const float end = (hl + 0.75f) * (a >= 0 ? 1.0f : -1.0f);
        target = player.carPosition + player.carForward * end + player.carRight * lateral;
    }
    // The officer runs while more than 2 m from the door, then slows to 1.8 m/s.
    steer(target, e > 2 ? runSpeed : 1.8f);
}

void pullOut(Game& game, int i, const PlayerScene& player, TickNotes& notes, float dt) {
    OfficerPursuit& p = game.pursuits[size_t(i)];
    standAt(game, i, player.carPosition);
    if (!player.inVehicle) {
        p.state = PursuitState::Pursue;
        return;
    }
    const Vec3 me = game.pedestrians.slots[size_t(i)].position;
    // Car motion above 2, or drifting over 1.1 m from the door, returns the officer to
    // ApproachCar.
    if (player.carMotion > 2 || flatDistance(me, player.door) > 1.1f) {
        p.state = PursuitState::ApproachCar;
        return;
    }
    notes.pulling = true;
    p.stateTimer -= dt;
    if (p.stateTimer > 0) return;
    pullPlayerOutOfCar(game);
    game.counters.add(Counter::pullOuts);
    // On the next tick the player is on foot, so StandOver goes through pursueOnFoot.
    p.state = PursuitState::StandOver;
}

// Arrest: the handcuffing, and the struggle of enter/exit, jump, enter/exit.
void handcuff(Game& game, int i, const ControlInput& input, const PlayerScene& player, float h, TickNotes& notes,
              float dt) {
    OfficerPursuit& p = game.pursuits[size_t(i)];
    // A large vertical gap ends the whole pursuit, not just the handcuffing.
    if (std::abs(h) >= handcuffHeight) {
        clearPursuit(game, i);
        return;
    }
    standAt(game, i, player.position);
    p.stateTimer -= dt;
    SurrenderState& s = game.surrender;
    if ((input.enterExit || input.jump) && p.stateTimer > 0) {
        // Even counts expect enter/exit alone and odd counts expect jump alone, so enter/exit,
        // jump, enter/exit frees the player. Pressing both at once is always wrong, resets the
        // count and costs 0.2 s.
        const bool correct = s.struggleCount % 2 == 0 ? (input.enterExit && !input.jump) : (input.jump && !input.enterExit);
        if (correct) {
            ++s.struggleCount;
        } else {
            s.struggleCount = 0;
            p.stateTimer -= 0.2f;
        }
        if (s.struggleCount >= 3) {
            // Breaking free blocks new handcuffing for breakFreeTime, cancels the surrender,
            // restarts this officer's warnings and pushes the player along the body heading at 2.6
            // m/s.
            s.breakFreeTimer = breakFreeTime;
            s.struggleCount = 0;
            p.state = PursuitState::Pursue;
            p.aimTimer = 0;
            Character& c = *game.entities.character(game.entities.playerCharacterId);
            c.surrenderBlend = 0;
            c.handsUpBlend = 0;
            game.combat.surrendered = 0;
            game.combat.gunpointTime = 0;
            c.velocity = yawDirection(player.heading) * 2.6f;
            return;
        }
    }
    notes.handcuffing = true;
    s.arrestProgress = std::max(p.stateTimer, 0.0f);
    // The arrest fires only once the timer runs out while the player is not yet down. stepSlot
    // then clears the pursuit on the next tick.
    if (p.stateTimer <= 0 && game.down.kind == DownKind::NotDown) arrestPlayer(game);
}

void stepSlot(Game& game, int i, const ControlInput& input, const PlayerScene& player, const Proxies& proxies,
              int count, TickNotes& notes, float dt) {
    OfficerPursuit& p = game.pursuits[size_t(i)];
    const Pedestrian& q = game.pedestrians.slots[size_t(i)];
    // A pursuit goes stale when its slot now holds another pedestrian, or its officer died or lost
    // the officer flag.
    if (p.state != PursuitState::None && (!q.active || q.serial != p.pedSerial || q.dead || !q.officer))
        clearPursuit(game, i);
    // Riding officers keep their pursuit state but take no steps.
    if (!q.active || !q.officer || q.riding || q.dead) return;

    const float d = flatDistance(q.position, player.position);
    const float h = player.position.y - q.position.y;
    const bool close = p.state == PursuitState::StandOver || p.state == PursuitState::ApproachCar;
    const bool chasing = p.state == PursuitState::Pursue && !(game.combat.surrendered && d <= 3.5f);
    // Alert falls 4 per second outside these states, and also in Pursue once a surrendered player
    // is within 3.5 m. That stops aiming and isHeldAtGunpoint.
    p.alert = close || chasing ? std::min(p.alert + 3.0f * dt, 1.0f) : std::max(p.alert - 4.0f * dt, 0.0f);

    if (q.down || officerRagdolling(game, i)) {
        // This relies on the order of PursuitState: states at or after StandOver drop back to
        // Pursue while the officer is down or ragdolling.
        if (p.state >= PursuitState::StandOver) {
            p.state = PursuitState::Pursue;
            endPedChase(game.pedestrians, i);
        }
        return;
    }
    // A downed or aloft player ends every pursuit.
    if (player.down || player.aloft) {
        if (p.state != PursuitState::None) clearPursuit(game, i);
        return;
    }
    // Seeing needs the player within 48 m with less than 8 m of height gap, and a clear line from
    // 1.6 m to 1.1 m above the player.
    const bool seen = d < 48 && std::abs(h) < 8 &&
                      game.world.castSegment(q.position + Vec3{0, 1.6f, 0}, player.position + Vec3{0, 1.1f, 0},
                                             0.05f) > 0.999f;
    if (p.state == PursuitState::None) {
        if (game.wanted.stars <= 0 || notes.pursuits >= 2 || !seen || d > 24) return;
        if (player.inVehicle) {
            const float carSpeed = std::abs(game.entities.vehicle(game.entities.playerVehicleId)->speed);
            if (player.boat) return;
            // A car moving faster than 2 is only chased at three or more stars, or during an
            // assault.
            if (carSpeed > 2 && game.wanted.stars < 3 && game.combat.officerAssaultTimer <= 0) return;
        }
        ++notes.pursuits;
        p.state = PursuitState::Pursue;
        p.pedSerial = q.serial;
    }
    // Losing all stars ends every pursuit except a handcuffing already under way.
    if (game.wanted.stars == 0 && p.state != PursuitState::Arrest) {
        clearPursuit(game, i);
        return;
    }
    p.unseenTimer = seen ? 0.0f : p.unseenTimer + dt;
    // More than 6 s unseen, or over 70 m away, ends any pursuit outside Arrest.
    if (p.state != PursuitState::Arrest && (p.unseenTimer > 6 || d > 70)) {
        clearPursuit(game, i);
        return;
    }
    const Steer steer{game, p, i, dt, proxies, count};
    switch (p.state) {
    case PursuitState::Pursue:
    case PursuitState::StandOver: pursueOnFoot(game, i, steer, player, d, h, seen, notes, dt); break;
    case PursuitState::ApproachCar: approachCar(game, i, steer, player, seen, dt); break;
    case PursuitState::PullOut: pullOut(game, i, player, notes, dt); break;
    case PursuitState::Arrest: handcuff(game, i, input, player, h, notes, dt); break;
    case PursuitState::None: break;
    }
}

bool canSurrender(const Game& game, const PlayerScene& player) {
    return !player.inVehicle && !player.aloft && !player.ragdoll && !player.climbing && !player.swimming &&
           !player.down;
}

// The player's side after every officer moved: the surrender, the hands up,
// the restraint pose and the pull-out pose.
void updatePlayerSide(Game& game, const PlayerScene& player, const TickNotes& notes, float dt) {
    CombatState& combat = game.combat;
    SurrenderState& s = game.surrender;
    const bool possible = canSurrender(game, player);
    // Any tick without being aimed at, or without a chance to surrender, resets the gunpoint time
    // to 0.
    combat.gunpointTime = notes.aiming && possible ? combat.gunpointTime + dt : 0.0f;
    if (!combat.surrendered && notes.aiming && possible && combat.releasedControlsTime >= surrenderTime &&
        combat.gunpointTime >= surrenderTime) {
        game.counters.add(Counter::surrenders);
        combat.surrendered = 1;
        combat.playerPose = 3;
        combat.playerPoseTimer = surrenderTime;
        // Every officer's warnings restart, so a lapsed surrender begins with warnings again.
        for (OfficerPursuit& p : game.pursuits) p.aimTimer = 0;
    }
    // The hands also stay up for the first 2 s of an arrest.
    s.handsUp = notes.handcuffing || (game.down.kind == DownKind::Arrested && game.down.time < 2.0f);
    if (!s.handsUp) s.struggleCount = 0;
    if (!notes.handcuffing) {
        const bool anyPursuit = std::any_of(game.pursuits.begin(), game.pursuits.end(),
                                            [](const OfficerPursuit& p) { return p.state != PursuitState::None; });
        // Touching the controls, losing the chance to surrender, or the end of every pursuit
        // cancels the surrender, except during a handcuffing.
        if (!(possible && combat.releasedControlsTime > 0 && anyPursuit)) combat.surrendered = 0;
    }
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    if (s.handsUp) {
        // The blend eases toward 1 at rate 9 and falls linearly at 3 per second; values under
        // 0.002 snap to 0.
        c.surrenderBlend += (1.0f - c.surrenderBlend) * (1.0f - std::exp(-9.0f * dt));
    } else {
        c.surrenderBlend = std::max(c.surrenderBlend - 3.0f * dt, 0.0f);
    }
    if (c.surrenderBlend < 0.002f) c.surrenderBlend = 0;
    const float goal = notes.pulling ? 1.0f : 0.0f;
    if (goal > s.pulledOutBlend) {
        // The blend rises about 1.92 per second, reaching 1 in about 0.52 s, just inside
        // pullOutTime, and eases back out at rate 7.
        s.pulledOutBlend = std::min(s.pulledOutBlend + 1.15f * dt / 0.6f, goal);
    } else {
        s.pulledOutBlend += (goal - s.pulledOutBlend) * (1.0f - std::exp(-7.0f * dt));
    }
    if (s.pulledOutBlend < 0.002f) s.pulledOutBlend = 0;
}

}

// The slot is marked as an officer and any pursuit it had is overwritten. This path ignores
// whether the slot is active and the limit of two pursuits.
void startOfficerPursuit(Game& game, int slot) {
    if (slot < 0 || slot >= pedestrianSlotCount) return;
    setOfficer(game, slot, true);
    OfficerPursuit fresh;
    fresh.state = PursuitState::Pursue;
    fresh.pedSerial = game.pedestrians.slots[size_t(slot)].serial;
    game.pursuits[size_t(slot)] = fresh;
}

void arrestPlayer(Game& game) {
    game.down.kind = DownKind::Arrested;
    game.down.time = 0;
    game.down.afterTimer = 0;
    game.down.lastKind = DownKind::Arrested;
}

void setOfficer(Game& game, int slot, bool flag) { game.pedestrians.setOfficer(slot, flag); }

void updateFootPolice(Game& game, const ControlInput& input, float dt) {
    SurrenderState& s = game.surrender;
    s.breakFreeTimer = std::max(s.breakFreeTimer - dt, 0.0f);
    // Zeroing this each tick means it holds only a value set during this tick.
    s.arrestProgress = 0;
    const PlayerScene player = viewPlayer(game);
    Proxies proxies;
    proxies.fill(VehicleProxy{});
    const int count = gatherVehicleProxies(game, proxies);
    TickNotes notes;
    // Active pursuits are counted before the loop; new pursuits add to this count inside it.
    notes.pursuits = int(std::count_if(game.pursuits.begin(), game.pursuits.end(),
                                       [](const OfficerPursuit& p) { return p.state != PursuitState::None; }));
    // Slots are stepped in index order, so a lower slot wins the single handcuffing start of a
    // tick.
    for (int i = 0; i < pedestrianSlotCount; ++i) stepSlot(game, i, input, player, proxies, count, notes, dt);
    updatePlayerSide(game, player, notes, dt);
}

// The nearest non-None pursuit by flat distance wins, without checking the officer's state; −1
// when none.
int nearestPursuingOfficer(const Game& game) {
    const Transform* t = game.playerTransform();
    const Vec3 player = t ? t->position : Vec3{};
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        if (game.pursuits[size_t(i)].state == PursuitState::None) continue;
        const float d = flatDistance(game.pedestrians.slots[size_t(i)].position, player);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The radius is a flat distance. Sight runs from 1.6 m above the officer to 1 m above the point.
bool isSeenByFootOfficer(const Game& game, Vec3 point, float radius) {
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& q = game.pedestrians.slots[size_t(i)];
        if (!q.active || !q.officer || q.dead || q.down || q.riding || officerRagdolling(game, i)) continue;
        if (flatDistance(q.position, point) > radius) continue;
        if (game.world.castSegment(q.position + Vec3{0, 1.6f, 0}, point + Vec3{0, 1, 0}, 0.05f) >= 0.999f) return true;
    }
    return false;
}

// This needs only a Pursue pursuit with alert above 0.6; distance and sight are not checked.
bool isHeldAtGunpoint(const Game& game) {
    return std::any_of(game.pursuits.begin(), game.pursuits.end(), [](const OfficerPursuit& p) {
        return p.state == PursuitState::Pursue && p.alert > 0.6f;
    });
}

}
