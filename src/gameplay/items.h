#pragma once
// The six power-up potions, the inventory the player cycles on foot and the
// back-alley counter where potions are sold.
#include <array>
#include <cstdint>

#include "gameplay/career.h"
#include "people/player_status.h"

namespace dv {

struct PotionInfo {
    const char* name;        // Portuguese
    const char* englishName;
    const char* shortName;   // Portuguese
    const char* englishShortName;
    const char* description; // Portuguese
    const char* englishDescription;
    int32_t price;           // $
};

enum Potion : int32_t {
    potionRedMoon = 0,
    potionBlueWind,
    potionRainbow,
    potionSuperdimension,
    potionTidebreath,
    potionIronSkin,
};

constexpr std::array<PotionInfo, potionCount> potionTable = {{
    {"LUA VERMELHA", "RED MOON", "LUA", "MOON", "VIDA CHEIA E 30 S DE REGENERACAO",
     "FULL HEALTH AND 30 S OF REGENERATION", 180},
    {"VENTO AZUL", "BLUE WIND", "VENTO", "WIND", "60 S DE VELOCIDADE A PE E NO CARRO",
     "60 S OF SPEED ON FOOT AND AT THE WHEEL", 250},
    {"RAINBOW", "RAINBOW", "RAINBOW", "RAINBOW", "90 S DE VOO EM CORES, SEM DANO DE QUEDA",
     "90 S OF RAINBOW FLIGHT, NO FALL DAMAGE", 400},
    {"SUPERDIMENSAO", "SUPERDIMENSION", "SUPER", "SUPER", "3 MIN DE PODER E VOO, A POLICIA TE PERDE",
     "3 MIN OF POWER AND FLIGHT, POLICE LOSE YOU", 650},
    {"FOLEGO DE MARE", "TIDEBREATH", "MARE", "TIDE", "2 MIN DE FOLEGO INFINITO E NADO RAPIDO",
     "2 MIN OF ENDLESS BREATH AND FAST SWIMMING", 210},
    {"PELE DE FERRO", "IRON SKIN", "FERRO", "IRON", "90 S DE ARMADURA, ATE DENTRO DO CARRO",
     "90 S OF ARMOR, EVEN INSIDE YOUR CAR", 320},
}};

// The power-up timer (s left) that each potion starts, by potion.
constexpr std::array<float PowerUps::*, potionCount> potionTimers = {
    &PowerUps::redMoon, &PowerUps::blueWind,   &PowerUps::rainbow,
    &PowerUps::superdimension, &PowerUps::tidebreath, &PowerUps::ironSkin,
};

// Inventory items: the fists, the three guns, the key items, then one per
// potion (firstPotionItem + potion).
enum InventoryItem : int32_t {
    itemFists = 0,
    itemPistol,
    itemSmg,
    itemShotgun,
    itemHook,
    itemKeycard,
    itemUniform,
    firstPotionItem,
};

constexpr int32_t inventoryCapacity = firstPotionItem + potionCount; // 13

// What the player may choose from now; built on each use, never stored.
struct InventoryList {
    std::array<int32_t, inventoryCapacity> items{};
    int32_t count = 0;
};

struct Game;

// Fists and pistol always; then the owned guns and key items, then each
// potion held, in item order.
InventoryList listInventory(const Game& game);

// Where the back-alley counter stands and how near the player must be.
constexpr Vec3 backAlleyCounter{190.0f, 0.14f, 117.0f};
constexpr float backAlleyReach = 2.6f; // m
constexpr int32_t potionStockLimit = 99;
constexpr float alleyMessageSeconds = 3.2f;

}
