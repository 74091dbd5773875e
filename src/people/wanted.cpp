// The wanted level: crimes and witness reports add heat, heat gives stars, and
// the per-tick machine decays it, loses and searches for the player, lets a
// patrol car make an arrest and sends cars, roadblocks and officers on foot.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/police_local.h"

namespace dv {

namespace {

constexpr float holdTime = 5;            // s without decay after a counted crime
constexpr float heatDecay = 0.09f;       // heat per second at 0 stars
constexpr float bannerTime = 3;          // s
constexpr float policeSightRange = 52;   // m, a crime seen by a patrol car
constexpr float footSightRange = 38;     // m, a crime seen by an officer on foot
constexpr float assaultMemory = 40;      // s officers shoot without warning
constexpr float searchDelay = 3;         // s unseen before the search
constexpr float bustRange = 7.5f;        // m
constexpr float bustTime = 2.4f;         // s
constexpr float bustDecay = 0.5f;        // per second
constexpr float firstFootOfficerDelay = 5; // s
constexpr float roadblockPeriod = 20;    // s
constexpr float footOfficerPeriod = 14;  // s
constexpr float officerRadius = 0.32f;   // m
constexpr float officerHeight = 1.77f;   // m

// Counts the thresholds at or below the heat and subtracts one: heat 3.0 passes 0, 1 and 2.6,
// giving 3 − 1 = 2 stars, and heat 0 gives 0 stars. Heat capped at 10 passes all six thresholds
// and gives 5.
int starsForHeat(float heat) {
    int n = 0;
    for (float t : starThresholds)
        if (t <= heat) ++n;
    return n - 1;
}

// Without a player transform the position falls back to the origin.
Vec3 playerPosition(const Game& game) {
    const Transform* t = game.playerTransform();
    return t ? t->position : Vec3{};
}

// Only units still active are told to leave; a unit in Leave no longer counts as watching, chasing
// or seeing.
void sendUnitsAway(Game& game) {
    for (PoliceUnit& u : game.policeUnits)
        if (u.active) u.state = PoliceState::Leave;
}

// Shared by a counted crime and a witness report: heat never lowers the stars.
void raiseStars(Game& game, float amount, Vec3 source) {
    WantedState& w = game.wanted;
    // The hold restarts on every call, even when the stars do not rise, so a run of small crimes
    // keeps heat from decaying.
    w.holdTimer = holdTime;
    w.heat = std::min(w.heat + amount, 10.0f);
    const int n = starsForHeat(w.heat);
    // At or below the current level, only heat and the hold change: the timers, banner and radio
    // stay as they were.
    if (n <= w.stars) return;
    // Going from 0 stars, the hunt starts at the crime's source, the first car is due on the next
    // dispatch and the first officer on foot 5 s later.
    if (w.stars == 0) {
        w.lastKnownPosition = source;
        w.carSpawnTimer = 0;
        w.footOfficerTimer = firstFootOfficerDelay;
    }
    w.stars = n;
    w.lostTimer = 0;
    w.bannerTimer = bannerTime;
    w.arrested = false;
    sayOnRadio(game, dispatchLine(n));
}

// A patrol car that is out and not driving off: it can see, chase and count.
bool isWatching(const PoliceUnit& u) { return u.active && u.state != PoliceState::Leave; }

bool policeSeeCrime(const Game& game, Vec3 position) {
    for (const PoliceUnit& u : game.policeUnits) {
        // Only watching units within 52 m are tested. The line runs from 1.35 m above the car to 1
        // m above the crime, and only an almost unobstructed segment (a fraction of at least
        // 0.999) counts as seen.
        if (!isWatching(u) || distance(u.transform.position, position) > policeSightRange) continue;
        const Vec3 eye = u.transform.position + Vec3{0, 1.35f, 0};
        if (game.world.castSegment(eye, position + Vec3{0, 1, 0}, 0.05f) >= 0.999f) return true;
    }
    return false;
}

// The player's speed as the bust judges it: the car's forward speed or the
// walking speed.
float playerSpeed(const Game& game) {
    // A reversing vehicle has negative speed, so the magnitude is taken.
    if (game.isPlayerInVehicle()) return std::abs(game.entities.vehicle(game.entities.playerVehicleId)->speed);
    return length(game.entities.character(game.entities.playerCharacterId)->velocity);
}

bool playerAloft(const Game& game) { return game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded; }

// The nearest seeing unit within 3 m of the player's height, -1 when none.
int nearestSeeingUnit(const Game& game, Vec3 player, float& horizontal) {
    // The height filter ignores units 3 m or more above or below the player, for example a car on
    // a road under a bridge. When no unit qualifies, `horizontal` stays at 1e9.
    int best = -1;
    horizontal = 1e9f;
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& u = game.policeUnits[size_t(i)];
        if (!isWatching(u) || !u.seesPlayer || std::abs(u.transform.position.y - player.y) >= 3.0f) continue;
        const float d = flatDistance(u.transform.position, player);
        if (d < horizontal) {
            horizontal = d;
            best = i;
        }
    }
    return best;
}

// An officer steps out of the unit on the player's side, else the other; true
// when one did.
bool stepOutOfficer(Game& game, const PoliceUnit& unit, Vec3 player) {
    const Vec3 right = headingRight(unit.transform.heading);
    // The player's side is the sign of the player's offset along the car's right vector. The other
    // side is tried only if the first spot is blocked or no pedestrian slot is free.
    const float first = dot(player - unit.transform.position, right) >= 0 ? 1.0f : -1.0f;
    for (float side : {first, -first}) {
        Vec3 spot = unit.transform.position + right * (1.6f * side);
        spot.y = groundHeight(spot);
        if (game.world.overlapsCapsule(spot, officerRadius, officerHeight, true)) continue;
        const Vec3 to = player - spot;
        // The heading atan2(to.x, -to.z) faces the new officer toward the player, the same
        // convention the aiming code uses.
        const int slot = game.pedestrians.spawnAt(spot, std::atan2(to.x, -to.z), spot, 0);
        if (slot >= pedestrianSlotCount) continue;
        startOfficerPursuit(game, slot);
        return true;
    }
    return false;
}

void updateBust(Game& game, float dt, bool nearUnit) {
    WantedState& w = game.wanted;
    const bool inVehicle = game.isPlayerInVehicle();
    const float speed = playerSpeed(game);
    // "Slow" means under 1.5 m/s in a vehicle or under 4.2 m/s on foot. Standing still next to a
    // seeing car for just over 2.4 s completes the bust.
    const bool slow = inVehicle ? speed < 1.5f : speed < 4.2f;
    if (!playerAloft(game) && w.seen && nearUnit && slow && !game.playerRagdoll) {
        w.bustTimer += dt;
    } else {
        // Away from the car the timer drains at 0.5 per second instead of resetting, so breaking
        // contact for a moment keeps most of the progress.
        w.bustTimer = std::max(w.bustTimer - bustDecay * dt, 0.0f);
    }
    // Being aloft, down or surrendering, or being chased by an officer on foot, voids any bust in
    // progress.
    if (playerAloft(game) || game.down.kind != DownKind::NotDown || game.surrender.handsUp ||
        nearestPursuingOfficer(game) >= 0)
        w.bustTimer = 0;
}

int activeChasingUnits(const Game& game, bool& roadblockOut) {
    int n = 0;
    roadblockOut = false;
    for (const PoliceUnit& u : game.policeUnits) {
        if (!u.active) continue;
        if (u.state == PoliceState::Roadblock) roadblockOut = true;
        // Units at a roadblock are not counted as chasers, so the car limit is not used up by a
        // roadblock.
        if (u.state != PoliceState::Leave && u.state != PoliceState::Roadblock) ++n;
    }
    return n;
}

bool anyPursuit(const Game& game) {
    return std::any_of(game.pursuits.begin(), game.pursuits.end(),
                       [](const OfficerPursuit& p) { return p.state != PursuitState::None; });
}

void dispatch(Game& game, float dt) {
    WantedState& w = game.wanted;
    w.carSpawnTimer -= dt;
    w.roadblockTimer -= dt;
    w.footOfficerTimer -= dt;
    const bool inVehicle = game.isPlayerInVehicle();
    bool roadblockOut = false;
    const int out = activeChasingUnits(game, roadblockOut);
    // The car limit is 1 at 1 star and 2 at 2 stars. From 3 stars it is one more than the stars: 3
    // gives 4, 4 gives 5, and 5 gives 6.
    const int limit = w.stars <= 2 ? w.stars : std::min(w.stars + 1, 6);
    // While the player is aloft, new cars come only if a unit still sees them.
    if (out < limit && w.carSpawnTimer <= 0 && (!playerAloft(game) || w.seen)) {
        spawnPoliceCar(game, false);
        w.carSpawnTimer = w.stars < 3 ? 3.5f : 2.6f;
    }
    // Roadblocks come only at 3 or more stars against a player in a vehicle, one at a time, at
    // least 20 s apart.
    if (w.stars >= 3 && inVehicle && !roadblockOut && w.roadblockTimer <= 0) {
        setUpRoadblock(game);
        w.roadblockTimer = roadblockPeriod;
    }
    const int type = game.entities.vehicle(game.entities.playerVehicleId)->type;
    // A player on foot always draws officers on foot. In a vehicle they do so only at 3 or more
    // stars, while seen, and not in a speedboat.
    const bool onFootTarget = !inVehicle || (w.stars >= 3 && w.seen && type != speedboatType);
    // An officer on foot is sent only if no officer pursuit is running, the player is on the
    // ground, not surrendering and not down, and 14 s have passed since the last one.
    if (!playerAloft(game) && w.stars >= 1 && !anyPursuit(game) && !game.surrender.handsUp &&
        game.down.kind == DownKind::NotDown && w.footOfficerTimer <= 0 && onFootTarget) {
        dispatchFootOfficer(game);
        w.footOfficerTimer = footOfficerPeriod;
    }
}

}

// Stars 0 and 1 share the first line, and any count above 5 uses the fifth.
int dispatchLine(int stars) { return clamp(stars, 1, 5) - 1; }

void sayOnRadio(Game& game, int line) {
    // An out-of-range line is clamped to the first or last radio line, never read past the table.
    game.radio.text = radioLines[size_t(clamp(line, 0, int(radioLines.size()) - 1))].pt;
    game.radio.timer = radioTime;
}

void setWantedLevel(Game& game, int stars) {
    WantedState& w = game.wanted;
    w.stars = clamp(stars, 0, 5);
    // Heat is set to the exact threshold of the level, for example 4.3 for 3 stars, so
    // starsForHeat agrees with the forced level.
    w.heat = starThresholds[size_t(w.stars)];
    w.crimeCooldowns.fill(0);
    w.lostTimer = 0;
    w.bustTimer = 0;
    w.holdTimer = 0;
    w.carSpawnTimer = 0;
    w.searchRadius = 0;
    w.arrested = false;
    w.searching = false;
    w.lastKnownPosition = playerPosition(game);
    w.bannerTimer = w.stars > 0 ? bannerTime : 0;
    // The first roadblock after a forced level can come 4 s later rather than at once.
    w.roadblockTimer = 4;
    w.footOfficerTimer = firstFootOfficerDelay;
    if (w.stars == 0) {
        sendUnitsAway(game);
    } else {
        sayOnRadio(game, dispatchLine(w.stars));
    }
}

void reportCrime(Game& game, CrimeKind kind, Vec3 position, int witness) {
    // An out-of-range kind is clamped into the table for the lookups. A kind still cooling down is
    // ignored completely, with no witnesses alarmed.
    const int k = clamp(int(kind), 0, crimeKindCount - 1);
    const CrimeInfo& crime = crimeTable[size_t(k)];
    WantedState& w = game.wanted;
    if (w.crimeCooldowns[size_t(k)] > 0) return;
    if (kind == CrimeKind::OfficerAssaulted)
        game.combat.officerAssaultTimer = std::max(game.combat.officerAssaultTimer, assaultMemory);
    // An assault on an officer always counts. Any other crime counts only when a patrol car within
    // 52 m or an officer on foot within 38 m sees it.
    const bool counted = kind == CrimeKind::OfficerAssaulted || policeSeeCrime(game, position) ||
                         isSeenByFootOfficer(game, position, footSightRange);
    if (!counted) {
        // An unseen punch is forgotten at once, so the next one is judged afresh.
        if (kind == CrimeKind::PedestrianAssaulted) return;
        // Bystanders near the crime are alarmed. The cooldown starts only if at least one
        // pedestrian saw it, so an unwitnessed crime can be judged again at once.
        int saw = alarmWitnesses(game.pedestrians, game.world, position, crime.heat);
        // A witness index outside the slots, such as pedestrianSlotCount, means no named witness.
        if (witness >= 0 && witness < pedestrianSlotCount) {
            setPedAlarm(game.pedestrians, witness, crime.heat);
            ++saw;
        }
        if (saw > 0) w.crimeCooldowns[size_t(k)] = crime.cooldown;
        return;
    }
    w.crimeCooldowns[size_t(k)] = crime.cooldown;
    // Stars are raised from the player's position, not the crime's, so the hunt starts where the
    // player is.
    raiseStars(game, crime.heat, playerPosition(game));
}

void addHeat(Game& game, float level, Vec3 position) { raiseStars(game, level, position); }

void updateWantedLevel(Game& game, float dt) {
    WantedState& w = game.wanted;
    w.bannerTimer = std::max(w.bannerTimer - dt, 0.0f);
    for (float& c : w.crimeCooldowns) c = std::max(c - dt, 0.0f);
    w.holdTimer = std::max(w.holdTimer - dt, 0.0f);
    if (w.stars == 0) {
        // Heat decays only at 0 stars, once the hold has run out. Heat of 0.9 reaches 0 in 10 s.
        if (w.holdTimer == 0) w.heat = std::max(w.heat - heatDecay * dt, 0.0f);
        w.seen = false;
        w.bustTimer = 0;
        return;
    }
    const Vec3 player = playerPosition(game);
    w.seen = std::any_of(game.policeUnits.begin(), game.policeUnits.end(),
                         [](const PoliceUnit& u) { return isWatching(u) && u.seesPlayer; });
    float nearest = 1e9f;
    const int seeing = nearestSeeingUnit(game, player, nearest);

    const bool wasSearching = w.searching;
    if (w.seen) {
        w.lastKnownPosition = player;
        w.lostTimer = 0;
        w.searching = false;
    } else {
        w.lostTimer += dt;
        // A search begins once no watching unit has seen the player for more than 3 s.
        w.searching = w.lostTimer > searchDelay;
    }
    if (w.searching && !wasSearching) {
        game.counters.add(Counter::searches);
        sayOnRadio(game, radioSearchBegins);
    } else if (!w.searching && wasSearching) {
        sayOnRadio(game, radioSpottedAgain);
    }
    // The radius grows by 8 m per second from 40 m: 10 s unseen gives 40 + 8 × 7 = 96 m, and the
    // cap of 280 m is reached at 33 s.
    w.searchRadius = w.searching ? std::min(40.0f + 8.0f * (w.lostTimer - searchDelay), 280.0f) : 0.0f;

    // Losing the police takes more than 5 × stars + 16 seconds unseen: 21 s at 1 star, 41 s at 5.
    // The level drops straight to 0 and `arrested` stays false.
    if (w.lostTimer > 5.0f * float(w.stars) + 16.0f) {
        w.searching = false;
        w.stars = 0;
        w.heat = 0;
        w.lostTimer = 0;
        w.bustTimer = 0;
        w.bannerTimer = bannerTime;
        w.searchRadius = 0;
        game.counters.add(Counter::evasions);
        sayOnRadio(game, radioSearchEnded);
        sendUnitsAway(game);
        return;
    }

    // Only the nearest seeing unit within 3 m of height and 7.5 m horizontally can make the bust.
    updateBust(game, dt, seeing >= 0 && nearest < bustRange);
    if (w.bustTimer > bustTime) {
        w.bustTimer = 0;
        // A completed bust first sends an officer out of that car. The player is arrested directly
        // only when there is no such unit or no officer could step out.
        if (seeing < 0 || !stepOutOfficer(game, game.policeUnits[size_t(seeing)], player)) arrestPlayer(game);
        return;
    }
    // Dispatch is skipped on a tick where the player escaped or a bust completed.
    dispatch(game, dt);
}

}
