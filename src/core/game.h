#pragma once
// The one record that holds the whole simulated world. Built once in place,
// never copied or moved; every system takes it by reference. The member order
// is the construction order, and destruction runs in reverse, so the job
// workers (the last member) are stopped before anything they read is freed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/counters.h"
#include "core/entities.h"
#include "core/job_system.h"
#include "core/particles.h"
#include "core/world_grid.h"
#include "gameplay/career.h"
#include "gameplay/services.h"
#include "people/combat.h"
#include "people/pedestrians.h"
#include "people/player_status.h"
#include "people/police.h"
#include "people/ragdoll.h"
#include "people/sentinel.h"
#include "people/wanted.h"
#include "props/props.h"
#include "vehicles/aircraft.h"
#include "vehicles/boarding.h"
#include "vehicles/traffic.h"

namespace dv {

// Vehicle slots number every drivable vehicle: 0 the player's car, then the
// traffic cars, the path vehicles and the police units.
constexpr int vehicleSlotCount = 100;
constexpr int firstTrafficSlot = 1;
constexpr int firstPathSlot = firstTrafficSlot + trafficCarCount; // 72
constexpr int firstPoliceSlot = firstPathSlot + pathVehicleCount; // 92
constexpr int worldCellBits = 62 * 62;                            // 3844

// Where the player's car and the player on foot stand after construction.
constexpr Vec3 playerCarStart{4.6f, 0.0f, -13.5f};
constexpr Vec3 playerStart{2.0f, 0.0f, -11.0f};

// The police radio line on screen, as its Portuguese text.
struct RadioLine {
    const char* text = nullptr;
    float timer = 0; // s
};

// Next-slot cursors of the four rings; slot = cursor mod ring size.
struct RingCursors {
    uint64_t carParts = 0;
    uint64_t sparks = 0;
    uint64_t glassShards = 0;
    uint64_t splashes = 0;
};

// What carries the player: a vehicle slot (-1 the terrain) and its velocity.
struct GroundSupport {
    int32_t slot = -1;
    Vec3 velocity;
};

struct Game {
    StaticWorld world;
    PedestrianSystem pedestrians;
    EntityStore entities;
    GameCounters counters;
    ImpactEvent lastImpact;
    int32_t startMode = 0;
    WantedState wanted;
    std::array<PoliceUnit, policeUnitCount> policeUnits{};
    std::array<Prop, propSlotCount> props{};
    float impactShake = 0;
    float clock = 0;          // s since the last reset
    float distanceMoved = 0;  // m walked by the player
    float wetness = 0;        // 0..1 rain level, written before each frame's ticks
    CrashSound crashSound;
    std::optional<RagdollBody> playerRagdoll;
    // One slot per pedestrian, in one block allocated once and never resized.
    std::unique_ptr<std::optional<RagdollBody>[]> pedRagdolls;
    std::array<Spark, sparkRingSize> sparks{};
    std::array<CarPart, carPartRingSize> carParts{};
    std::array<TrafficCar, trafficCarCount> trafficCars{};
    std::array<PathVehicle, pathVehicleCount> pathVehicles{};
    ScriptedSequence sequence;
    std::array<GlassShard, glassShardRingSize> glassShards{};
    std::array<Splash, splashRingSize> splashes{};
    GlassSound glassSound;
    ClimbState climb;
    RoofRide roofRide;
    std::array<RevengeEncounter, pedestrianSlotCount> encounters{};
    TheftState theft;
    SurrenderState surrender;
    MeleeHitEvent lastMeleeHit;
    std::array<SmokePuff, smokePuffRingSize> smokePuffs{};
    uint64_t smokeNext = 0;
    std::array<OfficerPursuit, pedestrianSlotCount> pursuits{};
    std::array<CombatEvent, combatEventCount> combatEvents{};
    LastShot lastShot;
    CombatState combat;
    std::array<float, pedestrianSlotCount> pedStagger{};
    Career career;
    bool usePackModels = true;
    DownState down;
    std::vector<int32_t> knockedLamps;
    std::vector<int32_t> fallenTrees;
    std::vector<KnockedTree> knockedTrees;
    float boatSankTimer = 0; // s the boat-sank message still shows
    RadioLine radio;
    RingCursors ringNext;
    std::array<Aircraft, aircraftCount> aircraft{};
    SentinelBase sentinelBase;
    int32_t pilotedAircraft = -1;
    AirborneMode airborneMode = AirborneMode::Grounded;
    std::optional<Ragdoll> airborneBody;
    AirborneState airborne;
    PowerUps powerUps;
    bool alleyShopOpen = false;
    GpsTarget gps;
    NavRoute route;
    ShopMessages shopMessages;
    WeaponState weapons;
    ShopMenuState shop;
    RemarkState remarks;
    GarageState garage;
    bool aiming = false;
    TaxiState taxi;
    std::vector<bool> propCells; // one bit per world cell: its props were streamed in
    GroundSupport ground;
    std::unique_ptr<JobSystem> jobs;

    // Builds the world, the pedestrians with their navigation graph, every
    // pool in its default state, the job workers and the two player entities.
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Puts the whole world back into its starting state and sets up start
    // mode 0..31 (a mode outside that range gets the default placement).
    // Main thread only, with no job running.
    void resetWorld(int32_t mode);

    bool isPlayerInVehicle() const;
    // The pose that stands for the player: the car's while the player sits in
    // it, else the player's own; null when that slot is empty.
    Transform* playerTransform();
    const Transform* playerTransform() const;
    bool isPlayerBusy() const;
    bool isClimbingOntoRoof() const;
};

}
