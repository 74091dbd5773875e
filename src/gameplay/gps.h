#pragma once
// GPS destinations: the 49 named places of the map, the custom pin, and the
// navigation route that every game step keeps from the player to them.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

struct Game;

// The place index is the destination id everywhere; gpsPinDestination stands
// for the pin.
inline constexpr std::array<Place, 49> gpsPlaces{{
    {"CENTRO", "DOWNTOWN", 0, 0},
    {"AEROPORTO", "AIRPORT", -655, -1692},
    {"PELIMAR BEACH", "PELIMAR BEACH", 1586, -432},
    {"PONTE PELIMAR", "PELIMAR BRIDGE", 1365, -288},
    {"MARINA", "MARINA", 1193, -650},
    {"EVERGLADES", "EVERGLADES", -1340, -288},
    {"KEYS", "KEYS", 864, 1368},
    {"PINHAIS", "PINE FLATWOODS", -1008, -1180},
    {"OBRAS DO CENTRO", "DOWNTOWN BUILD SITE", -109, 94},
    {"POSTO DO CENTRO", "DOWNTOWN FUEL", 36, -5},
    {"HOSPITAL", "HOSPITAL", -10, 36},
    {"DELEGACIA", "POLICE STATION", -10, -27},
    {"POSTO DA PRAIA", "BEACH FUEL", 1548, -283},
    {"RODA-GIGANTE", "FERRIS WHEEL", 1787, -900},
    {"TORRE MIRANTE", "OBSERVATION TOWER", 1036, -1260},
    {"FAROL DAS KEYS", "KEYS LIGHTHOUSE", 1524, 1511},
    {"MIRANTE DO PANTANO", "EVERGLADES LOOKOUT", -1790, -1480},
    {"PIER DO CENTRO", "DOWNTOWN PIER", -62, 568},
    {"LETREIRO PELIMAR", "PELIMAR SIGN", 1555, 382},
    {"PATIO DE CARGAS", "FREIGHT DEPOT", 1188, -1563},
    {"PRACA DO LAGO", "LAKESIDE PLAZA", 246, 126},
    {"ILHA SENTINELA", "SENTINEL ISLAND", 0, 1700},
    {"PONTAL OESTE", "WEST POINT", -360, 936},
    {"COMPLEXO SENTINELA", "SENTINEL COMPOUND", 77, 1771},
    {"MIRANTE SENTINELA", "SENTINEL LOOKOUT", 421, 1653},
    {"PISTA DA ILHA SENTINELA", "SENTINEL AIRSTRIP", 837, 1696},
    {"FESTA DO FAROL", "LIGHTHOUSE PARTY", 973, 1745},
    {"VILA DOS ALOJAMENTOS", "GARRISON VILLAGE", -35, 1783},
    {"CABO DOS PINHEIROS", "PINE CAPE", 577, 1850},
    {"MIRANTE SUL", "SOUTH LOOKOUT", 122, 1955},
    {"PORTAO SUL", "SOUTH GATE", 77, 1840},
    {"PORTAO DA GUARITA", "CHECKPOINT GATE", 493, 1702},
    {"CAIS SENTINELA", "SENTINEL DOCKS", 777, 1802},
    {"ONIBUS MILITAR", "MILITARY BUS", 866, 1723},
    {"HANGAR MILITAR", "MILITARY HANGAR", -201, 1707},
    {"ESTACAO DE RADAR", "RADAR STATION", -532, 1813},
    {"PRAIA DO VIGIA", "WATCH COVE", -568, 1937},
    {"MIRANTE LESTE", "EAST LOOKOUT", 1118, 1841},
    {"ESTALEIRO DO MANGUE", "MANGROVE SHIPYARD", -391, 1573},
    {"LAGOA DAS ARARAS", "MACAW LAGOON", -478, 1619},
    {"PONTA DO SAL", "SALT POINT", 171, 1487},
    {"PORTO AMBAR", "AMBER PORT", -1152, 1584},
    {"TORRE AMBAR", "AMBER TOWER", -1219, 1620},
    {"PONTE DO AMBAR", "AMBER BRIDGE", -1080, 968},
    {"PRONTO-SOCORRO AMBAR", "AMBER CLINIC", -1003, 1332},
    {"PRAIA DO AMBAR", "AMBER BEACH", -1390, 2026},
    {"OFICINA DO CENTRO", "DOWNTOWN GARAGE", -214, -36},
    {"OFICINA DA PRAIA", "BEACH GARAGE", 1586, -612},
    {"OFICINA DO AMBAR", "AMBER GARAGE", -1366, 1404},
}};
static_assert(gpsPlaces.size() == gpsPinDestination);

// The two lookouts of Sentinel Island, where the world build puts up roofed
// shelters.
inline constexpr std::array<Place, 2> lookoutPlaces{{gpsPlaces[28], gpsPlaces[29]}};

// A point a query may not have; y is 0 on the ground plane.
struct TargetPoint {
    Vec3 point;
    bool valid = false;
};

// Chooses a place as the destination, or clears it when it is the chosen one
// already; drops the pin. A place outside the table is ignored.
void setGpsDestination(Game& game, int32_t place);
// Sets the pin at a map point (clamped to the map), or removes it when the
// point lies within 18 m of the pin; clears the place. Ignored unless both
// coordinates are finite.
void setMapWaypoint(Game& game, float x, float z);
// The pin when set, else the chosen place; invalid without either. The point
// lies on the ground plane (y 0).
TargetPoint gpsDestination(const Game& game);

}
