// Fuel stations sell fuel by the tank fraction; respray garages repair the
// player's car, repaint it and clear the wanted level.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "gameplay/fuel_stations.h"
#include "gameplay/gameplay.h"
#include "gameplay/garages.h"
#include "gameplay/player_services.h"
#include "people/people.h"

namespace dv {

namespace {

// Fuel stations reject at this speed or above, garages only above it.
constexpr float serviceSpeed = 1.6f;     // m/s, at most, to be served
// Fuel is a tank fraction, so a full tank from empty costs the whole rate.
constexpr float aircraftFuelRate = 180;  // dollars a full tank
constexpr float vehicleFuelRate = 95;
constexpr float fuelMessageSeconds = 3;
constexpr float bayHalfWidth = 6.5f;     // m along x
constexpr float bayHalfLength = 10.5f;   // m along z
constexpr float bayMaxHeight = 3;        // m
// Horizontal distance from the last serviced bay; until the player goes past it that garage
// refuses a second respray.
constexpr float garageLeaveRadius = 14;  // m the serviced car must leave to be served again
constexpr float servicedSeconds = 3.2f;
constexpr float noMoneySeconds = 2.6f;
constexpr float distinctPaint = 0.05f;   // RGB distance of a visibly new colour
constexpr int paintPicks = 24;

bool playerDown(const Game& game) { return game.down.kind != DownKind::NotDown; }

// Null unless the player is seated, so on-foot players match no road station or garage.
const Vehicle* playerVehicle(const Game& game) {
    return game.isPlayerInVehicle() ? game.entities.vehicle(game.entities.playerVehicleId) : nullptr;
}

// Compared with the squared radius, so no square root is taken.
float distanceSquared(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}

bool atFuelStation(const Game& game) {
    if (playerDown(game)) return false;
    const Aircraft* aircraft = game.pilotedAircraft >= 0 ? &game.aircraft[size_t(game.pilotedAircraft)] : nullptr;
    const Vehicle* car = playerVehicle(game);
    const Transform* carPose = car ? game.entities.transform(game.entities.playerVehicleId) : nullptr;
    for (const FuelStation& s : fuelStations) {
        Vec3 tested;
        if (s.aircraft) {
            // An aircraft station needs the piloted aircraft landed and slower than serviceSpeed.
            if (!aircraft || !aircraft->landed || length(aircraft->velocity) >= serviceSpeed) continue;
            tested = aircraft->position;
        } else {
            // Boat stations serve only the speedboat and road stations everything else; a
            // destroyed or moving car is skipped.
            if (!car || !carPose || (car->type == speedboatType) != s.boats || car->destroyed ||
                std::fabs(car->speed) >= serviceSpeed)
                continue;
            tested = carPose->position;
        }
        // Stations are tried in table order and the first containing the point wins; a point
        // exactly at the radius is outside.
        if (s.radius * s.radius > distanceSquared(tested, {s.x, s.y, s.z})) return true;
    }
    return false;
}

void payAndRefuel(Game& game) {
    if (!atFuelStation(game)) return;
    const bool aircraft = game.pilotedAircraft >= 0;
    Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (!aircraft && !car) return;
    // The piloted aircraft's tank is filled when one is flown, else the car's.
    float& fuel = aircraft ? game.aircraft[size_t(game.pilotedAircraft)].fuel : car->fuel;
    const float rate = aircraft ? aircraftFuelRate : vehicleFuelRate;
    ShopMessages& m = game.shopMessages;
    Career& career = game.career;
    m.fuelMessageTimer = fuelMessageSeconds;
    // Half a car tank: ceil(0.5 × 95) = 48 dollars; a full tank needs 0 and only shows that
    // result.
    const int32_t need = int32_t(std::ceil(std::max(1.0 - double(fuel), 0.0) * double(rate)));
    m.fuelResult = need;
    if (need == 0) return;
    // In the career the player pays what they can: with 30 dollars, fuel rises by 30 / 95 ≈ 0.32;
    // outside it fuel is free.
    const int32_t pay = career.enabled ? std::min(need, career.money) : need;
    if (pay <= 0) {
        // fuelResult ends as the amount paid, 0 when already full, or -1 when nothing could be
        // paid.
        m.fuelResult = -1;
        return;
    }
    fuel = std::min(fuel + float(pay) / rate, 1.0f);
    if (career.enabled) {
        career.money -= pay;
        career.dirty = 1;
    }
    m.fuelResult = pay;
}

int32_t garageAtPlayer(const Game& game) {
    const Vehicle* car = playerVehicle(game);
    if (!car || game.pilotedAircraft >= 0 || playerDown(game) || game.isPlayerBusy()) return -1;
    // Speedboats, the tank type, destroyed cars and cars faster than serviceSpeed get no garage.
    if (car->type == speedboatType || car->type == tankType || car->destroyed || std::fabs(car->speed) > serviceSpeed)
        return -1;
    const Transform* pose = game.entities.transform(game.entities.playerVehicleId);
    if (!pose) return -1;
    const Vec3 p = pose->position;
    for (size_t k = 0; k < garagePlaces.size(); ++k) {
        const Vec2 bay = garageBayCentre(garagePlaces[k]);
        // The bay is a box around its centre, 13 m along x and 21 m along z, below 3 m of absolute
        // height; the first bay containing the car wins.
        if (std::fabs(p.x - bay.x) < bayHalfWidth && std::fabs(p.z - bay.y) < bayHalfLength && p.y < bayMaxHeight)
            return int32_t(k);
    }
    return -1;
}

int32_t resprayPrice(const Game& game) {
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (!car) return 0;
    // Health is clamped to 0..100, so the damage part runs from 0 to 300. Health 60 with a broken
    // windscreen, two stars and one flat tyre: 120 + 140 + 500 + 20 = 780.
    const int32_t damage = int32_t(std::lround(3.0f * (100.0f - std::clamp(car->health, 0.0f, 100.0f))));
    const int32_t base = car->windscreenBroken ? 140 : 100;
    return damage + base + 250 * game.wanted.stars + 20 * std::popcount(unsigned(car->flatTyres)) +
           15 * std::popcount(car->detachedParts);
}

void tickResprayGarage(Game& game, const ControlInput& input, float dt) {
    GarageState& g = game.garage;
    g.timer = std::max(g.timer - dt, 0.0f);
    if (g.lastGarage >= 0 && size_t(g.lastGarage) < garagePlaces.size()) {
        const Transform* pose = game.playerTransform();
        const Vec2 bay = garageBayCentre(garagePlaces[size_t(g.lastGarage)]);
        // Measured from wherever the player stands, in a car or on foot.
        if (pose && std::hypot(pose->position.x - bay.x, pose->position.z - bay.y) > garageLeaveRadius)
            g.lastGarage = -1;
    }
    const int32_t k = garageAtPlayer(game);
    // Needs a confirm press, no dialogue and a garage other than the one just used.
    if (k < 0 || k == g.lastGarage || !input.confirm || game.career.isDialogueActive()) return;
    const int32_t price = resprayPrice(game);
    Career& career = game.career;
    if (career.enabled) {
        if (career.money < price) {
            // Message 2 with the price tells of missing money; nothing is reset or charged.
            g.message = 2;
            g.amount = price;
            g.timer = noMoneySeconds;
            return;
        }
        career.money -= price;
        career.dirty = 1;
    }
    // garageAtPlayer found a vehicle under this id, so the reference has a target.
    Vehicle& car = *game.entities.vehicle(game.entities.playerVehicleId);
    const Vehicle old = car;
    // The reset repairs everything, then fuel, cargo, type, police flag and paint are carried over
    // from the copy.
    initVehicle(car);
    car.fuel = old.fuel;
    car.cargoKg = old.cargoKg;
    car.type = old.type;
    car.isPolice = old.isPolice;
    car.paint = old.paint;
    // A fresh colour, unless the type has only one.
    const unsigned seed = unsigned(k) * 131u + unsigned(std::trunc(game.clock * 977.0f));
    // Up to 24 seeds are tried until the colour moves at least 0.05 from the old one; after that
    // the last pick stays, even if close.
    for (int l = 0; l < paintPicks && length(car.paint - old.paint) < distinctPaint; ++l)
        car.paint = pickPaint(car.type, seed + 3u * unsigned(l) + 1u);
    if (game.wanted.stars >= 1) setWantedLevel(game, 0);
    g.lastGarage = k;
    g.message = 1;
    g.amount = price;
    g.timer = servicedSeconds;
}

}
