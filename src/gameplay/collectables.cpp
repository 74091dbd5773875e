// Where the shells lie and which sights pay. Most shells are found by walking
// from a fixed point until the waterline, so they sit on the real shore.
#include "gameplay/collectables.h"

#include <cmath>
#include <utility>

#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "scene/ferris_wheel.h"

namespace dv {

namespace {

constexpr int maxMarchSteps = 600;
// How far inside the waterline a beach shell lies (m, signed coast distance).
constexpr float beachLimit = -14;
constexpr float topUpLimit = -11;

// Steps from the start and keeps the first point past the limit; a march
// that never reaches it adds nothing.
void marchToShore(std::vector<Vec3>& shells, Vec3 start, Vec3 step, float limit) {
    Vec3 p = start;
    for (int k = 0; k < maxMarchSteps; ++k) {
        p += step;
        if (coastDistance(p) > limit) {
            shells.push_back({p.x, 0.0f, p.z});
            return;
        }
    }
}

// A shell in the wild: dry raised ground well inland and off the road.
bool wildShellSpot(Vec3 p) {
    return landCellAt(p) == LandClass::Land && blockKindAt(p) == BlockKind::Wild && coastDistance(p) <= -30.0f &&
           terrainHeight(p.x, p.z) >= 0.3f && evergladesRoadDistance(p) >= 18.0f;
}

void addWildShell(std::vector<Vec3>& shells, int cell) {
    const float z0 = float(cell % 5) * 640.0f - 1800.0f;
    const float x0 = cell < 5 ? -1980.0f : -1650.0f;
    for (float z = z0; z < z0 + 600.0f; z += 8.0f) {
        for (float x = x0; x < x0 + 300.0f; x += 8.0f) {
            if (wildShellSpot({x, 0.0f, z})) {
                shells.push_back({x, 0.0f, z});
                return;
            }
        }
    }
}

std::vector<Vec3> buildShellTable() {
    std::vector<Vec3> shells;
    // East-facing beaches.
    for (float z = -1750; z <= 300; z += 250) marchToShore(shells, {1650, 0, z}, {2, 0, 0}, beachLimit);
    // North-facing beaches.
    for (float x : {-420.0f, -160.0f, 140.0f, 400.0f}) marchToShore(shells, {x, 0, 450}, {0, 0, 2}, beachLimit);
    // Rays out of the keys.
    for (float a : {0.4f, 2.2f, 4.1f})
        marchToShore(shells, {870, 0, 1330}, {2 * std::cos(a), 0, 2 * std::sin(a)}, beachLimit);
    for (float a : {1.2f, 5.0f})
        marchToShore(shells, {1452, 0, 1488}, {2 * std::cos(a), 0, 2 * std::sin(a)}, beachLimit);
    for (int cell = 0; cell < 10; ++cell) addWildShell(shells, cell);
    // Centres of six world cells in the south.
    for (auto [i, j] : {std::pair{18, 6}, {24, 9}, {30, 5}, {35, 10}, {41, 7}, {27, 12}})
        shells.push_back({72.0f * float(i) - 2232.0f + 36.0f, 0.0f, 72.0f * float(j) - 2232.0f + 36.0f});
    for (Vec3 p : {Vec3{1365, 0, -1008}, {1157, 0, 1440}, {300, 0, 216}, {-288, 0, 372}, {1018, 0, -1286}})
        shells.push_back(p);
    // More north beaches until the table is full.
    for (float x : {-650.0f, 650.0f, -280.0f, 280.0f, -760.0f, 760.0f}) {
        if (shells.size() >= maxShells) break;
        marchToShore(shells, {x, 0, 450}, {0, 0, 2}, topUpLimit);
    }
    if (shells.size() > maxShells) shells.resize(maxShells);
    return shells;
}

std::vector<Sight> buildSightsTable() {
    const Vec3 wheel = ferrisWheelSite();
    return {
        {"RODA-GIGANTE DE PELIMAR BEACH", "PELIMAR BEACH FERRIS WHEEL", {wheel.x, 0.0f, wheel.z}, 35, 250},
        {"LETREIRO PELIMAR", "PELIMAR SIGN", {1555, 0, 400}, 70, 250},
        {"PONTE PELIMAR", "PELIMAR BRIDGE", {1365, 0, -288}, 30, 300},
        {"TORRE MIRANTE", "OBSERVATION TOWER", {1044, 0, -1260}, 30, 250},
        {"AEROPORTO DE PELIMAR", "PELIMAR AIRPORT", {-300, 0, -1640}, 90, 300},
        {"PORTO DE CRUZEIROS", "CRUISE PORT", {1418, 0, -1610}, 130, 400},
        {"MARINA DA BAIA", "BAY MARINA", {1220, 0, -650}, 60, 200},
        {"FAROL DAS KEYS", "KEYS LIGHTHOUSE", {1530, 0, 1520}, 35, 300},
        {"NAUFRAGIO", "SHIPWRECK", {1150, 0, 1660}, 70, 400},
        {"MIRANTE DOS EVERGLADES", "EVERGLADES LOOKOUT", evergladesRoadPoint(evergladesRoadLength()), 45, 350},
        {"TORRE AMBAR", "AMBER TOWER", {-1188, 0, 1620}, 42, 500},
        {"PONTE DO AMBAR", "AMBER BRIDGE", {-1080, 0, 968}, 30, 300},
    };
}

}

const std::vector<Vec3>& shellTable() {
    static const std::vector<Vec3> shells = buildShellTable();
    return shells;
}

const std::vector<Sight>& sightsTable() {
    static const std::vector<Sight> sights = buildSightsTable();
    return sights;
}

}
