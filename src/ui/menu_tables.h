#pragma once
// The rows of the explore and where-to-start pages: the menu draws them and
// the shell acts on them, both from these tables.
#include <array>
#include <cstdint>

namespace dv {

// A scene the explore page restarts into.
struct ExploreShortcut {
    int32_t scenario;
    const char* namePt;
    const char* nameEn;
    const char* rightPt;
    const char* rightEn;
};

// Row 9, after these, goes back to the map.
inline constexpr std::array<ExploreShortcut, 9> exploreShortcuts{{
    {0, "CENTRO", "DOWNTOWN", "CIDADE", "CITY"},
    {7, "PRAIA", "BEACH", "MAR", "SEA"},
    {8, "LAGO", "LAKE", "AGUA DOCE", "FRESH WATER"},
    {27, "CAMPO", "COUNTRYSIDE", "PINHAIS", "FLATWOODS"},
    {28, "EVERGLADES", "EVERGLADES", "PANTANO", "SWAMP"},
    {26, "PERSEGUICAO", "PURSUIT", "POLICIA", "POLICE"},
    {29, "CAUSEWAY", "CAUSEWAY", "PONTE", "BRIDGE"},
    {30, "AEROPORTO", "AIRPORT", "AVIOES", "PLANES"},
    {31, "ILHA SENTINELA", "SENTINEL ISLAND", "BASE MILITAR", "MILITARY BASE"},
}};

// A place the player starts on foot at: metres and degrees.
struct StartLocation {
    const char* namePt;
    const char* nameEn;
    const char* rightPt;
    const char* rightEn;
    float x, y, z;
    float headingDegrees;
};

// Row 7, after these, goes back.
inline constexpr std::array<StartLocation, 7> startLocations{{
    {"CENTRO", "DOWNTOWN", "BOULEVARD", "BOULEVARD", 2.0f, 0.0f, -11.0f, 0.0f},
    {"PELIMAR BEACH", "PELIMAR BEACH", "ORLA ATLANTICA", "ATLANTIC COAST", 1742.0f, 0.0f, -863.0f, 90.0f},
    {"MARINA", "MARINA", "CAIS DA BAIA", "BAY DOCKS", 1147.0f, 0.0f, -650.0f, 90.0f},
    {"PRACA DO LAGO", "LAKESIDE PLAZA", "PARQUE URBANO", "CITY PARK", 246.0f, 0.0f, 126.0f, 180.0f},
    {"PONTE PELIMAR", "PELIMAR BRIDGE", "PASSARELA DA BAIA", "BAY WALKWAY", 1365.0f, 9.0f, -282.0f, 90.0f},
    {"PONTAL OESTE", "WEST POINT", "CAMINHO DO PIER", "PIER APPROACH", -360.0f, 0.0f, 987.0f, 180.0f},
    {"PORTO AMBAR", "AMBER PORT", "TORRE AMBAR", "AMBER TOWER", -1220.5f, 0.0f, 1622.0f, 90.0f},
}};

}
