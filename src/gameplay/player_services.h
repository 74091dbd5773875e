#pragma once
// What the input mapping asks of the gameplay services about the player's
// surroundings, and the two purchases it makes on the player's behalf.
#include <array>
#include <cstdint>

namespace dv {

struct Game;

// The number of rows in the taxi destination list.
constexpr int32_t taxiDestinationCount = 10;

struct TaxiDestination {
    const char* namePt;
    const char* nameEn;
    float x, y, z; // y is 0: a ride puts the player on the ground there
};

inline constexpr std::array<TaxiDestination, taxiDestinationCount> taxiDestinations{{
    {"CENTRO", "DOWNTOWN", 4.6f, 0, -30},
    {"HOSPITAL", "HOSPITAL", -14, 0, 40},
    {"PELIMAR BEACH", "PELIMAR BEACH", 1587, 0, -430},
    {"MARINA DA BAIA", "BAY MARINA", 1150, 0, -610},
    {"AEROPORTO", "AIRPORT", -546, 0, -1655},
    {"KEYS", "THE KEYS", 867, 0, 1368},
    {"EVERGLADES", "EVERGLADES", -1300, 0, -284},
    {"PINHAIS DO NORTE", "NORTH FLATWOODS", -1005, 0, -1180},
    {"LOJA DE ARMAS", "GUN SHOP", 157, 0, -116},
    {"PORTO AMBAR", "AMBER PORT", -1220.5f, 0, 1630},
}};

// The player is on foot and free, with a taxi that still has its driver
// within 5 m.
bool taxiNearby(const Game& game);
// Dollars to a destination row from where the player stands: 6, and 18 a
// kilometre on the straight line, in whole dollars.
int32_t taxiFare(const Game& game, int32_t destination);
bool canUseInventory(const Game& game);
// Place interaction id (0 none), shop counter (0 none), garage (-1 none).
int32_t promptAtPlayer(const Game& game);
int32_t shopAtPlayer(const Game& game);
int32_t garageAtPlayer(const Game& game);
// Buys a potion 0..5 at the open back-alley shop; true when bought. A refusal
// for money or a full stock is reported in the shop messages.
bool buyPotion(Game& game, int32_t potion);
// Takes the taxi to a destination with a tip of 0, 10 or 20 percent: pays in
// a career (down to no money at all), puts the player there and starts the
// arrival message. Does nothing for a row outside the table or when the
// player can no longer hail a taxi.
void rideTaxi(Game& game, int32_t destination, int32_t tipPercent);

}
