#pragma once
// The two island shops: their counters, their tables of goods and what buying
// does. Each counter point is also the origin of the shop's building, so what
// the player walks into and where the menu answers cannot drift apart.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

struct Career;
struct ControlInput;
struct Game;

// Shop 1, downtown: weapons and ammunition.
constexpr Vec3 armoryPoint{157, 0.14f, -110};
// Shop 2, by the airport: key items, potions and the sale of loot.
constexpr Vec3 supplyShopPoint{-253, 0, -1702};

enum ShopItemKind : int32_t { ShopWeapon = 0, ShopAmmo, ShopKeyItem, ShopPotion, ShopSell };

struct ShopItem {
    const char* namePt;
    const char* nameEn;
    ShopItemKind kind;
    int32_t arg;   // weapon slot, supplies bit, potion or cargo kind
    int32_t price; // dollars
};

inline constexpr std::array<ShopItem, 5> armoryItems{{
    {"SUBMETRALHADORA", "SMG", ShopWeapon, 2, 1500},
    {"ESCOPETA", "SHOTGUN", ShopWeapon, 3, 1200},
    {"MUNICAO DE PISTOLA", "PISTOL AMMO", ShopAmmo, 1, 65},
    {"MUNICAO DE SUBMETRALHADORA", "SMG AMMO", ShopAmmo, 2, 125},
    {"MUNICAO DE ESCOPETA", "SHOTGUN SHELLS", ShopAmmo, 3, 100},
}};

inline constexpr std::array<ShopItem, 12> supplyShopItems{{
    {"GANCHO", "GRAPPLING HOOK", ShopKeyItem, 1, 25},
    {"CARTAO MISTERIOSO", "MYSTERIOUS KEYCARD", ShopKeyItem, 2, 350},
    {"ROUPA DE SOLDADO", "SOLDIER UNIFORM", ShopKeyItem, 4, 35},
    {"LUA VERMELHA", "RED MOON", ShopPotion, 0, 180},
    {"VENTO AZUL", "BLUE WIND", ShopPotion, 1, 250},
    {"RAINBOW", "RAINBOW", ShopPotion, 2, 400},
    {"SUPERDIMENSAO", "SUPERDIMENSION", ShopPotion, 3, 650},
    {"FOLEGO DE MARE", "TIDEBREATH", ShopPotion, 4, 210},
    {"PELE DE FERRO", "IRON SKIN", ShopPotion, 5, 320},
    {"VENDER OURO", "SELL GOLD", ShopSell, 0, 0},
    {"VENDER ITENS", "SELL GOODS", ShopSell, 1, 0},
    {"VENDER COCAINA", "SELL COCAINE", ShopSell, 2, 0},
}};

// What an attempt at the counter gave; the shop screen words it.
enum ShopResult : int32_t {
    ShopNothing = 0, // not a valid call
    ShopBought,
    ShopSold,
    ShopNoMoney,
    ShopOwned,
    ShopAmmoFull,
    ShopNoWeapon,
    ShopNothingToSell,
    ShopPotionsFull,
};

// The pistol always; the SMG and the shotgun once bought.
bool ownsWeapon(const Career& career, int32_t slot);
// Buys or sells a row of the open shop while the player stands at its counter.
ShopResult buyShopItem(Game& game, int32_t shop, int32_t row);

}
