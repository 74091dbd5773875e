// Potions at the back-alley counter, stepping through the inventory and using
// its items.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/control_input.h"
#include "core/game.h"
#include "core/tick.h"
#include "gameplay/gameplay.h"
#include "gameplay/items.h"
#include "gameplay/player_services.h"
#include "support/shared_game.h"

namespace {

using dv::Game;

// A reference to the player's character.
dv::Character& playerOf(Game& g) { return *g.entities.character(g.entities.playerCharacterId); }
// A reference to the player's transform, whose position the tests move.
dv::Transform& bodyOf(Game& g) { return *g.entities.transform(g.entities.playerCharacterId); }

class ItemsTest : public dvtest::SharedGameTest<ItemsTest> {
protected:
    // A career on foot at the back-alley counter, the shop closed.
    void SetUp() override {
        game->resetWorld(0);
        game->powerUps = dv::PowerUps{};
        game->weapons = dv::WeaponState{};
        game->shopMessages = dv::ShopMessages{};
        dv::Career& c = game->career;
        c.enabled = 1;
        c.money = 1000;
        c.potions.fill(0);
        c.supplies = 0;
        c.dirty = 0;
        game->sequence = dv::ScriptedSequence{};
        standAt(dv::backAlleyCounter);
        game->alleyShopOpen = false;
    }

    // previousPosition is set equal to position so that the player has no displacement from the
    // last frame.
    static void standAt(dv::Vec3 p) {
        bodyOf(*game).position = p;
        bodyOf(*game).previousPosition = p;
    }

    // A ControlInput with only the use-item press set.
    static dv::ControlInput use() {
        dv::ControlInput in;
        in.useItem = 1;
        return in;
    }
    // A ControlInput that steps the inventory selection by d places, forward when positive and
    // backward when negative.
    static dv::ControlInput step(int32_t d) {
        dv::ControlInput in;
        in.itemStep = d;
        return in;
    }
};

TEST_F(ItemsTest, CounterReachCountsHeightAndNeedsACareer) {
    struct Case {
        dv::Vec3 offset;
        bool career;
        bool at;
    };
    // Reach is a three-dimensional distance under 2.6 m: 2.59 m passes and 2.61 m fails along any
    // axis. Diagonal offsets of 1.9 m on two axes add up to 2.69 m, which is out of reach. Without
    // a career the counter is never in reach.
    const Case cases[] = {
        {{2.59f, 0, 0}, true, true},
        {{2.61f, 0, 0}, true, false},
        {{0, 2.61f, 0}, true, false}, // height counts
        {{0, 0, -2.59f}, true, true},
        {{1.9f, 1.9f, 0}, true, false}, // 2.69 m away in three dimensions
        {{0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        standAt(dv::backAlleyCounter + c.offset);
        game->career.enabled = c.career;
        EXPECT_EQ(dv::atBackAlleyShop(*game), c.at) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
    // Not while driving, nor lying as a ragdoll.
    standAt(dv::backAlleyCounter);
    game->career.enabled = 1;
    playerOf(*game).inVehicle = 1;
    EXPECT_FALSE(dv::atBackAlleyShop(*game));
    playerOf(*game).inVehicle = 0;
    game->down.kind = dv::DownKind::Arrested;
    EXPECT_FALSE(dv::atBackAlleyShop(*game));
    // Resetting down to a default DownState leaves the player no longer down for later cases.
    game->down = dv::DownState{};
}

TEST_F(ItemsTest, Purchases) {
    struct Case {
        const char* name;
        int32_t potion, money, held;
        bool bought;
        int32_t result, moneyAfter, heldAfter;
    };
    // The rows give these prices: potion 0 costs 180, potion 5 costs 320 and potion 3 costs 650
    // (1000 leaves 350). At most 99 of a potion can be held. The result is the potion index on
    // success, -1 when money is short and -2 when stock is full.
    const Case cases[] = {
        {"exact money", 0, 180, 0, true, 0, 0, 1},
        {"one short", 0, 179, 0, false, -1, 179, 0},
        {"stock full", 0, 5000, 99, false, -2, 5000, 99},
        {"last place in stock", 5, 320, 98, true, 5, 0, 99},
        {"superdimension", 3, 1000, 2, true, 3, 350, 3},
    };
    for (const Case& c : cases) {
        game->alleyShopOpen = true;
        game->career.money = c.money;
        game->career.potions.fill(0);
        game->career.potions[size_t(c.potion)] = c.held;
        game->career.dirty = 0;
        game->shopMessages.alleyMessageTimer = 0;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dv::buyPotion(*game, c.potion), c.bought);
        EXPECT_EQ(game->shopMessages.alleyResult, c.result);
        EXPECT_FLOAT_EQ(game->shopMessages.alleyMessageTimer, 3.2f);
        EXPECT_EQ(game->career.money, c.moneyAfter);
        EXPECT_EQ(game->career.potions[size_t(c.potion)], c.heldAfter);
        // A purchase closes the shop and marks the career for saving.
        EXPECT_EQ(game->alleyShopOpen, !c.bought);
        EXPECT_EQ(game->career.dirty, c.bought ? 1 : 0);
    }
}

TEST_F(ItemsTest, RefusedWithoutAMessage) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        int32_t potion;
    };
    // These refusals leave no message: the timer stays 0 and the result stays -1.
    const Case cases[] = {
        {"potion below range", [](Game&) {}, -1},
        {"potion above range", [](Game&) {}, 6},
        {"shop closed", [](Game& g) { g.alleyShopOpen = false; }, 0},
        {"away from the counter", [](Game&) { standAt(dv::backAlleyCounter + dv::Vec3{3, 0, 0}); }, 0},
    };
    for (const Case& c : cases) {
        // SetUp is rerun inside the loop so that one case's changes cannot carry into the next.
        SetUp();
        game->alleyShopOpen = true;
        c.setUp(*game);
        EXPECT_FALSE(dv::buyPotion(*game, c.potion)) << c.name;
        EXPECT_EQ(game->shopMessages.alleyMessageTimer, 0) << c.name;
        EXPECT_EQ(game->shopMessages.alleyResult, -1) << c.name;
        EXPECT_EQ(game->career.money, 1000) << c.name;
    }
}

TEST_F(ItemsTest, InventoryListAndStepping) {
    struct Case {
        const char* name;
        uint32_t supplies;
        std::array<int32_t, 6> potions;
        int32_t from, step;
        int32_t item, slot;
    };
    // The list always starts with the fists and the pistol, and stepping wraps modulo its length:
    // with two items, 1 + 3 gives 0, 0 - 1 gives 1 and 1 - 7 gives 0. Key items and potions select
    // slot 0 while weapons keep their own slot. An item missing from the list counts as position
    // 0.
    const Case cases[] = {
        {"wraps forward", 0, {}, 1, 3, 0, 0},                // positions 1 + 3 mod 2 = 0
        {"wraps backward", 0, {}, 0, -1, 1, 1},
        {"far backward", 0, {}, 1, -7, 0, 0},
        {"onto the hook", dv::GrapplingHook, {}, 1, 1, 4, 0}, // the fists are held
        {"onto the smg", dv::SupplySmg | dv::GrapplingHook, {}, 1, 1, 2, 2},
        {"onto a potion", dv::SoldierUniform, {0, 0, 2}, 6, 1, 9, 0},
        {"absent item counts as first", 0, {}, 5, 1, 1, 1},
    };
    for (const Case& c : cases) {
        game->career.supplies = c.supplies;
        game->career.potions = c.potions;
        game->weapons.item = c.from;
        game->aiming = true;
        dv::ControlInput in = step(c.step);
        dv::useSelectedItem(*game, in);
        EXPECT_EQ(game->weapons.item, c.item) << c.name;
        EXPECT_EQ(game->weapons.slot, c.slot) << c.name;
        // Stepping the selection always cancels aiming.
        EXPECT_FALSE(game->aiming) << c.name;
    }
    // Everything owned: fists, pistol, the guns and key items, then potions.
    game->career.supplies = 31;
    game->career.potions = {1, 0, 0, 0, 0, 7};
    dv::InventoryList list = dv::listInventory(*game);
    ASSERT_EQ(list.count, 9);
    const int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 12};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(list.items[size_t(i)], expected[i]);
}

TEST_F(ItemsTest, UsingItemsWritesTheTicksPresses) {
    struct Case {
        int32_t item;
        bool shove, aimAndFire;
    };
    // Using an item writes presses into the same tick's input: fists shove, items 1 and 3 aim and
    // fire, and item 5 writes nothing here.
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{3, false, true}, Case{5, false, false}}) {
        game->weapons.item = c.item;
        dv::ControlInput in = use();
        dv::useSelectedItem(*game, in);
        EXPECT_EQ(in.shove != 0, c.shove) << c.item;
        EXPECT_EQ(in.aim != 0 && in.fire != 0, c.aimAndFire) << c.item;
        // The keycard does nothing away from its door.
        EXPECT_EQ(in.confirm, 0) << c.item;
    }
    // The uniform goes on and comes off.
    game->weapons.item = dv::itemUniform;
    dv::ControlInput in = use();
    dv::useSelectedItem(*game, in);
    EXPECT_EQ(game->sequence.uniformOn, 1);
    dv::useSelectedItem(*game, in);
    EXPECT_EQ(game->sequence.uniformOn, 0);
}

TEST_F(ItemsTest, NothingHappensUnlessFree) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
    };
    // Each blocker alone stops both the inventory check and potion drinking. Combat, the island
    // shop and the airborne mode are reset by hand after each case because SetUp does not touch
    // them.
    const Case cases[] = {
        {"no career", [](Game& g) { g.career.enabled = 0; }},
        {"swimming", [](Game& g) { playerOf(g).swimming = 1; }},
        {"in a car", [](Game& g) { playerOf(g).inVehicle = 1; }},
        {"surrendered", [](Game& g) { g.combat.surrendered = 1; }},
        {"island shop open", [](Game& g) { g.shop.open = 2; }},
        {"alley shop open", [](Game& g) { g.alleyShopOpen = true; }},
        {"airborne", [](Game& g) { g.airborneMode = dv::AirborneMode::Parachute; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp(*game);
        EXPECT_FALSE(dv::canUseInventory(*game)) << c.name;
        game->career.potions[0] = 1;
        game->weapons.item = dv::firstPotionItem;
        dv::ControlInput in = use();
        dv::useSelectedItem(*game, in);
        EXPECT_EQ(game->career.potions[0], 1) << c.name;
        game->combat = dv::CombatState{};
        game->shop = dv::ShopMenuState{};
        game->airborneMode = dv::AirborneMode::Grounded;
    }
    SetUp();
    EXPECT_TRUE(dv::canUseInventory(*game));
}

TEST_F(ItemsTest, Potions) {
    struct Case {
        int32_t potion;
        int32_t held;
        float timer;
        // The starting values for hurtFlash, stamina and breath let each row show which potion
        // restores which of them.
        float health; // after drinking; the player starts hurt at 60
        int32_t itemAfter;
    };
    // Timers are set to fixed lengths: 30, 60, 90, 180, 120 and 90 s. Red moon raises health from
    // 60 to 150 and superdimension raises it to 450. When the last potion is used the selection
    // falls back to the fists.
    const Case cases[] = {
        {dv::potionRedMoon, 2, 30, 150, dv::firstPotionItem + 0},
        {dv::potionBlueWind, 1, 60, 60, dv::itemFists}, // the last one: back to the fists
        {dv::potionRainbow, 1, 90, 60, dv::itemFists},
        {dv::potionSuperdimension, 3, 180, 450, dv::firstPotionItem + 3},
        {dv::potionTidebreath, 1, 120, 60, dv::itemFists},
        {dv::potionIronSkin, 1, 90, 60, dv::itemFists},
    };
    for (const Case& c : cases) {
        SetUp();
        dv::Character& p = playerOf(*game);
        p.health = 60;
        p.hurtFlash = 0.8f;
        p.hurtTimer = 1;
        p.stamina = 0.1f;
        p.breath = 0.2f;
        game->career.potions[size_t(c.potion)] = c.held;
        // A second potion restarts the timer rather than adding to it.
        game->powerUps.*dv::potionTimers[size_t(c.potion)] = 5;
        game->weapons.item = dv::firstPotionItem + c.potion;
        dv::ControlInput in = use();
        dv::useSelectedItem(*game, in);
        SCOPED_TRACE(dv::potionTable[size_t(c.potion)].englishName);
        EXPECT_EQ(game->career.potions[size_t(c.potion)], c.held - 1);
        EXPECT_EQ(game->career.dirty, 1);
        EXPECT_FLOAT_EQ(game->powerUps.*dv::potionTimers[size_t(c.potion)], c.timer);
        EXPECT_FLOAT_EQ(p.health, c.health);
        EXPECT_EQ(game->weapons.item, c.itemAfter);
        EXPECT_FLOAT_EQ(p.hurtFlash, c.potion == dv::potionRedMoon ? 0 : 0.8f);
        EXPECT_FLOAT_EQ(p.stamina, c.potion == dv::potionBlueWind ? 1 : 0.1f);
        EXPECT_FLOAT_EQ(p.breath, c.potion == dv::potionTidebreath ? 1 : 0.2f);
    }
    // None held: nothing happens.
    SetUp();
    game->weapons.item = dv::firstPotionItem + int32_t(dv::potionRainbow);
    dv::ControlInput in = use();
    dv::useSelectedItem(*game, in);
    EXPECT_EQ(game->powerUps.rainbow, 0);
    EXPECT_EQ(game->career.dirty, 0);
}

// The shop opens with the enter press at the counter, on its first row, and
// closes when the player walks away.
TEST_F(ItemsTest, TickOpensAndClosesTheShop) {
    // The selection starts at 4 so the test can show that opening the shop resets it to the first
    // row.
    game->shopMessages.alleySelection = 4;
    dv::ControlInput in;
    in.enterExit = 1;
    dv::tick(*game, in, 1.0f / 120);
    EXPECT_TRUE(game->alleyShopOpen);
    EXPECT_EQ(game->shopMessages.alleySelection, 0);
    // Standing 10 m from the counter closes the shop on the next tick without any press.
    standAt(dv::backAlleyCounter + dv::Vec3{0, 0, 10});
    dv::tick(*game, dv::ControlInput{}, 1.0f / 120);
    EXPECT_FALSE(game->alleyShopOpen);
}

}
