// The island shops' counters and the shop menu, which owns the game step while
// it is open.
#include "gameplay/shops.h"

#include <algorithm>
#include <span>

#include "core/control_input.h"
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/items.h"
#include "gameplay/missions.h"
#include "gameplay/player_services.h"

namespace dv {

namespace {

constexpr float armoryReach = 2.55f;     // m, in three dimensions
constexpr float supplyShopReach = 2.85f; // m
constexpr float resultSeconds = 2.2f;
// Selling loot stops raising money at this value.
constexpr int64_t moneyCap = 999999999;
constexpr int32_t pistolSlot = 1;
constexpr int32_t smgSlot = 2;

// Any shop number other than 1 gets the supply shop's table.
std::span<const ShopItem> shopItems(int32_t shop) {
    if (shop == 1) return armoryItems;
    return supplyShopItems;
}

// The test is strict, so a player exactly reach away is out of range.
bool near(Vec3 p, Vec3 point, float reach) {
    const Vec3 d = p - point;
    return d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
}

// The pistol is always owned; the other guns are supplies.
uint32_t weaponSupply(int32_t slot) { return slot == smgSlot ? SupplySmg : SupplyShotgun; }

// Pays out the whole value of one cargo kind and empties it, then rebuilds the carried-loot state
// and marks the career for saving. Example: money 999999000 plus 5000 of cargo ends at 999999999,
// and all 5000 still leave the cargo.
ShopResult sellLoot(Game& game, int32_t kind) {
    Career& c = game.career;
    int32_t& value = c.cargo[size_t(kind)];
    if (value <= 0) return ShopNothingToSell;
    // Money a career file brought in above the cap is kept, not cut back to it.
    c.money = int32_t(std::max<int64_t>(c.money, std::min<int64_t>(moneyCap, int64_t(c.money) + value)));
    value = 0;
    recomputeCarriedLoot(c, game);
    c.dirty = 1;
    return ShopSold;
}

// Answers, without charging, whether buying would change nothing: the gun is owned, the ammo is at
// two packs, the key-item bit is held, or the potion is at its stock limit. ShopNothing lets the
// purchase go ahead.
ShopResult refusal(const Game& game, const ShopItem& item) {
    const Career& c = game.career;
    switch (item.kind) {
    case ShopWeapon: return ownsWeapon(c, item.arg) ? ShopOwned : ShopNothing;
    case ShopAmmo:
        if (!ownsWeapon(c, item.arg)) return ShopNoWeapon;
        return game.weapons.ammo[size_t(item.arg)] >= 2 * weaponSpec(item.arg).pack ? ShopAmmoFull : ShopNothing;
    case ShopKeyItem: return (c.supplies & uint32_t(item.arg)) != 0 ? ShopOwned : ShopNothing;
    case ShopPotion: return c.potions[size_t(item.arg)] >= potionStockLimit ? ShopPotionsFull : ShopNothing;
    case ShopSell: return ShopNothing;
    }
    return ShopNothing;
}

void closeShop(ShopMenuState& shop) { shop = ShopMenuState{}; }

}

// Slot 1 needs no supplies bit. weaponSupply maps slot 2 to the SMG bit and every other slot to
// the shotgun bit.
bool ownsWeapon(const Career& c, int32_t slot) { return slot == pistolSlot || (c.supplies & weaponSupply(slot)) != 0; }

// Returns 0, 1 or 2. The armory is tested first, so it would win if both reaches overlapped.
int32_t shopAtPlayer(const Game& game) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!game.career.enabled || !c || c->inVehicle || c->swimming || game.pilotedAircraft >= 0 || game.playerRagdoll ||
        game.down.kind != DownKind::NotDown || game.isPlayerBusy() || game.climb.climbing ||
        game.roofRide.ridingRoof || game.sequence.state != SequenceState::None || game.alleyShopOpen ||
        game.airborneMode != AirborneMode::Grounded)
        return 0;
    const Transform* pose = game.playerTransform();
    if (!pose) return 0;
    if (near(pose->position, armoryPoint, armoryReach)) return 1;
    if (near(pose->position, supplyShopPoint, supplyShopReach)) return 2;
    return 0;
}

ShopResult buyShopItem(Game& game, int32_t shop, int32_t row) {
    // Rechecks that the requested shop is open and is still the one at the player, so a stale menu
    // buys nothing.
    if (shop == 0 || shop != game.shop.open || shop != shopAtPlayer(game)) return ShopNothing;
    const std::span<const ShopItem> items = shopItems(shop);
    if (row < 0 || size_t(row) >= items.size()) return ShopNothing;
    const ShopItem& item = items[size_t(row)];
    // Sales skip the refusal checks and the price.
    if (item.kind == ShopSell) return sellLoot(game, item.arg);
    if (const ShopResult r = refusal(game, item); r != ShopNothing) return r;
    Career& c = game.career;
    if (c.money < item.price) return ShopNoMoney;
    c.money -= item.price;
    WeaponState& w = game.weapons;
    const int32_t pack = weaponSpec(item.arg).pack;
    switch (item.kind) {
    case ShopWeapon:
        // A new gun comes with one pack and is equipped at once.
        c.supplies |= weaponSupply(item.arg);
        w.ammo[size_t(item.arg)] = pack;
        w.item = item.arg;
        w.slot = item.arg;
        break;
    case ShopAmmo: w.ammo[size_t(item.arg)] = std::min(w.ammo[size_t(item.arg)] + pack, 2 * pack); break;
    case ShopKeyItem: c.supplies |= uint32_t(item.arg); break;
    case ShopPotion: c.potions[size_t(item.arg)] += 1; break;
    case ShopSell: break;
    }
    // Only gun and ammo rows change ammo, so only they copy the weapon ammo into the career.
    if (item.kind == ShopWeapon || item.kind == ShopAmmo) std::copy(w.ammo.begin(), w.ammo.end(), c.ammo.begin());
    c.dirty = 1;
    return ShopBought;
}

// Returns true when the menu used this tick, so the caller skips the normal step. Walking away
// closes the menu. While it is closed, confirm at a counter only opens it, drops aiming and stops
// the player; that same press buys nothing.
bool tickShopMenu(Game& game, const ControlInput& input, float dt) {
    ShopMenuState& shop = game.shop;
    shop.resultTimer = std::max(shop.resultTimer - dt, 0.0f);
    const int32_t at = shopAtPlayer(game);
    if (shop.open != 0 && at != shop.open) closeShop(shop);
    if (shop.open == 0) {
        if (!input.confirm || at == 0) return false;
        shop.open = at;
        shop.selection = 0;
        shop.resultTimer = 0;
        shop.result = 0;
        game.aiming = false;
        if (Character* c = game.entities.character(game.entities.playerCharacterId)) c->velocity = {};
        return true;
    }
    if (input.cancel) {
        closeShop(shop);
        return true;
    }
    const int32_t n = int32_t(shopItems(shop.open).size());
    // Wraps the step through the list: with n 5, selection 4 and step +1, the result is (1+5+4) %
    // 5 = 0. Clamping to ±n keeps the sum non-negative.
    shop.selection = (std::clamp(input.menuStep, -n, n) + n + shop.selection) % n;
    // A direct pick overrides the step and buys at once.
    const bool picked = input.menuPick >= 0 && input.menuPick < n;
    if (picked) shop.selection = input.menuPick;
    if (input.confirm || input.confirm2 || picked) {
        shop.result = buyShopItem(game, shop.open, shop.selection);
        shop.resultTimer = resultSeconds;
    }
    return true;
}

}
