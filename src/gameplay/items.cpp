// The back-alley potion counter, the inventory on foot and using its items.
#include "gameplay/items.h"

#include "core/control_input.h"
#include "core/game.h"
#include "gameplay/compound.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"
#include "people/people.h"

namespace dv {

namespace {

// Potion effects, s.
constexpr float redMoonSeconds = 30.0f;
// These match the texts in potionTable; for example, 180 s is Superdimension's 3 min.
constexpr float blueWindSeconds = 60.0f;
constexpr float rainbowSeconds = 90.0f;
constexpr float superdimensionSeconds = 180.0f;
constexpr float tidebreathSeconds = 120.0f;
constexpr float ironSkinSeconds = 90.0f;

// On foot and in control of the body: not driving, flying, falling, lying,
// down, climbing or riding a roof.
bool playerOnFootAndFree(const Game& game) {
    // A missing player character makes this false, which canUseInventory relies on before it
    // dereferences the character.
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    return c && !c->inVehicle && game.pilotedAircraft < 0 && game.airborneMode == AirborneMode::Grounded &&
           !game.playerRagdoll && game.down.kind == DownKind::NotDown && !game.climb.climbing &&
           !game.roofRide.ridingRoof;
}

// The player character must exist. useItem reaches this only after canUseInventory, and
// playerOnFootAndFree inside it checks that.
void drinkPotion(Game& game, int32_t potion) {
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    // A second potion of a kind restarts its timer rather than adding to it.
    float& timer = game.powerUps.*potionTimers[size_t(potion)];
    switch (potion) {
    case potionRedMoon:
        // Red Moon heals fully and clears the hurt flash and timer, so the damage effect stops at
        // once.
        c.health = playerMaxHealth(game);
        timer = redMoonSeconds;
        c.hurtFlash = 0;
        c.hurtTimer = 0;
        break;
    case potionBlueWind:
        timer = blueWindSeconds;
        c.stamina = 1;
        break;
    case potionRainbow: timer = rainbowSeconds; break;
    case potionSuperdimension:
        timer = superdimensionSeconds;
        // The cap already counts the running timer: 450.
        c.health = playerMaxHealth(game);
        // Superdimension also clears any wanted level.
        if (game.wanted.stars >= 1) setWantedLevel(game, 0);
        break;
    case potionTidebreath:
        timer = tidebreathSeconds;
        c.breath = 1;
        break;
    // Only potionIronSkin reaches here, since useItem passes indices in 0..potionCount-1.
    default: timer = ironSkinSeconds; break;
    }
}

// The list always holds fists and the pistol, so count is at least 2 and the modulo is defined.
void stepSelection(Game& game, int32_t step) {
    const InventoryList list = listInventory(game);
    int32_t position = 0;
    // If the held item is no longer listed, position stays 0 and the step counts from fists.
    for (int32_t i = 0; i < list.count; ++i)
        if (list.items[size_t(i)] == game.weapons.item) position = i;
    // Remainders of signed division, so steps of either sign wrap.
    const int32_t item = list.items[size_t((position + step % list.count + list.count) % list.count)];
    game.weapons.item = item;
    game.aiming = false;
    // Guns keep their own slot. Key items and potions leave the fists in hand.
    game.weapons.slot = item <= itemShotgun ? item : itemFists;
}

void useItem(Game& game, ControlInput& input) {
    const int32_t item = game.weapons.item;
    switch (item) {
    // Items act by writing into this tick's input: fists shove, and guns aim and fire on the same
    // input.
    case itemFists: input.shove = 1; return;
    case itemPistol:
    case itemSmg:
    case itemShotgun:
        input.aim = 1;
        input.fire = 1;
        return;
    case itemUniform: game.sequence.uniformOn = game.sequence.uniformOn ? 0 : 1; return;
    case itemHook:
    case itemKeycard:
        // Acted on by the place interactions later in the same tick.
        if (promptAtPlayer(game) == (item == itemHook ? PromptClimb : PromptKeycard)) input.confirm = 1;
        return;
    default: break;
    }
    // For example, item 9 is potion 2 (Rainbow), since firstPotionItem is 7.
    const int32_t potion = item - firstPotionItem;
    if (potion < 0 || potion >= potionCount) return;
    int32_t& held = game.career.potions[size_t(potion)];
    if (held < 1) return;
    held -= 1;
    // The dirty flag marks the career changed after the count drops.
    game.career.dirty = 1;
    drinkPotion(game, potion);
    // Drinking the last one selects the fists, so the selection never points at an item that is no
    // longer listed.
    if (held == 0) game.weapons.item = itemFists;
}

}

bool atBackAlleyShop(const Game& game) {
    // Potions only exist in a career: outside one they could never be used,
    // and the money spent is never saved.
    if (!game.career.enabled || !playerOnFootAndFree(game)) return false;
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!body) return false;
    Vec3 d = body->position - backAlleyCounter;
    // Compares squared 3D distances; for a reach of 2.6 m the limit is 6.76.
    return d.x * d.x + d.y * d.y + d.z * d.z < backAlleyReach * backAlleyReach;
}

// Each attempt that passes the first checks restarts the message timer. alleyResult is -1 for too
// little money, -2 at the 99 stock limit, or the potion index on a sale.
bool buyPotion(Game& game, int32_t potion) {
    if (!game.alleyShopOpen || !atBackAlleyShop(game) || potion < 0 || potion >= potionCount) return false;
    ShopMessages& messages = game.shopMessages;
    Career& career = game.career;
    messages.alleyMessageTimer = alleyMessageSeconds;
    const PotionInfo& info = potionTable[size_t(potion)];
    if (career.money < info.price) {
        messages.alleyResult = -1;
        return false;
    }
    int32_t& held = career.potions[size_t(potion)];
    if (held >= potionStockLimit) {
        messages.alleyResult = -2;
        return false;
    }
    career.dirty = 1;
    career.money -= info.price;
    messages.alleyResult = potion;
    // A sale closes the counter, so each purchase needs the shop opened again.
    game.alleyShopOpen = false;
    held += 1;
    return true;
}

bool canUseInventory(const Game& game) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    // c is dereferenced only after playerOnFootAndFree has returned true, and that requires it to
    // be non-null.
    return game.career.enabled && playerOnFootAndFree(game) && !game.isPlayerBusy() && !game.combat.surrendered &&
           !c->swimming && !game.alleyShopOpen && game.shop.open == 0 && game.sequence.state == SequenceState::None;
}

InventoryList listInventory(const Game& game) {
    InventoryList list;
    // count is incremented after each write. The capacity of 13 fits every item at once.
    auto add = [&list](int32_t item) { list.items[size_t(list.count++)] = item; };
    add(itemFists);
    add(itemPistol);
    const uint32_t supplies = game.career.supplies;
    if (supplies & SupplySmg) add(itemSmg);
    if (supplies & SupplyShotgun) add(itemShotgun);
    if (supplies & GrapplingHook) add(itemHook);
    if (supplies & MysteriousKeycard) add(itemKeycard);
    if (supplies & SoldierUniform) add(itemUniform);
    for (int32_t k = 0; k < potionCount; ++k)
        if (game.career.potions[size_t(k)] > 0) add(firstPotionItem + k);
    return list;
}

void useSelectedItem(Game& game, ControlInput& input) {
    // A step is applied before a use, so one input can move to the next item and use it in the
    // same tick.
    if ((input.itemStep == 0 && !input.useItem) || !canUseInventory(game)) return;
    if (input.itemStep != 0) stepSelection(game, input.itemStep);
    if (input.useItem) useItem(game, input);
}

}
