// The island shops: counters, purchases, sales and the shop menu.
#include <gtest/gtest.h>

#include "core/control_input.h"
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"
#include "gameplay/shops.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::Vec3;

// The game object is reached from static helpers, so it is shared by the fixture. SetUp therefore
// resets the world, the career fields, weapons, the shop menu and the scripted sequence before
// each test. Without this, purchases from one test would carry into the next.
class ShopsTest : public dvtest::SharedGameTest<ShopsTest> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        dv::Career& c = game->career;
        c.enabled = 1;
        // Prices are checked below as differences from this 5000.
        c.money = 5000;
        c.supplies = 0;
        c.cargo.fill(0);
        c.potions.fill(0);
        c.dirty = 0;
        game->weapons = dv::WeaponState{};
        game->shop = dv::ShopMenuState{};
        game->sequence = dv::ScriptedSequence{};
        // Starting at the armory counter makes openHere() and a first confirm press open shop 1.
        standAt(dv::armoryPoint);
    }

    static void standAt(Vec3 p) {
        dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
        // Both positions are set, so the move leaves no step between them.
        body.position = body.previousPosition = p;
    }

    // menuStep moves the selection, menuPick -1 means no row was clicked, and confirm and cancel
    // are single presses.
    static dv::ControlInput press(int step = 0, int pick = -1, bool confirm = false, bool cancel = false) {
        dv::ControlInput in;
        in.menuStep = step;
        in.menuPick = pick;
        in.confirm = confirm;
        in.cancel = cancel;
        return in;
    }

    // The shop at the player's counter, opened.
    static int32_t openHere() {
        // 0 means no counter is within reach, and it also leaves the menu closed.
        game->shop.open = dv::shopAtPlayer(*game);
        return game->shop.open;
    }
};

TEST_F(ShopsTest, CountersAnswerWithinTheirReachInThreeDimensions) {
    struct Case {
        Vec3 at;
        int32_t shop;
    };
    // The armory answers at 2.54 m but not at 2.56 m. The diagonal case is sqrt(3 * 1.5^2) ≈ 2.6
    // m, so height counts toward the distance. The supply counter's edge lies between 2.84 m and
    // 2.86 m.
    const Case cases[] = {
        {dv::armoryPoint + Vec3{2.54f, 0, 0}, 1},
        {dv::armoryPoint + Vec3{0, 0, 2.56f}, 0},
        {dv::armoryPoint + Vec3{1.5f, 1.5f, 1.5f}, 0}, // 2.6 m away
        {dv::supplyShopPoint + Vec3{0, 0, -2.84f}, 2},
        {dv::supplyShopPoint + Vec3{2.86f, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        standAt(c.at);
        EXPECT_EQ(dv::shopAtPlayer(*game), c.shop) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    standAt(dv::armoryPoint);
    // With no career, or during the ticket-desk sequence, no counter answers, even at the armory
    // point.
    game->career.enabled = 0;
    EXPECT_EQ(dv::shopAtPlayer(*game), 0);
    game->career.enabled = 1;
    game->sequence.state = dv::SequenceState::TicketDesk;
    EXPECT_EQ(dv::shopAtPlayer(*game), 0);
}

TEST_F(ShopsTest, WeaponsAndAmmunition) {
    ASSERT_EQ(openHere(), 1);
    dv::Career& c = game->career;
    dv::WeaponState& w = game->weapons;
    // Row 3 needs the SMG already owned. The refusal costs nothing.
    EXPECT_EQ(dv::buyShopItem(*game, 1, 3), dv::ShopNoWeapon); // SMG ammo without the SMG
    EXPECT_EQ(c.money, 5000);

    // Row 2 costs 65 and leaves both the weapon's and the career's ammo[1] at 120. A second try is
    // refused as full, with no charge.
    w.ammo[1] = 100;
    EXPECT_EQ(dv::buyShopItem(*game, 1, 2), dv::ShopBought);
    EXPECT_EQ(w.ammo[1], 120);
    EXPECT_EQ(c.money, 5000 - 65);
    EXPECT_EQ(c.ammo[1], 120);
    EXPECT_EQ(dv::buyShopItem(*game, 1, 2), dv::ShopAmmoFull);
    EXPECT_EQ(c.money, 5000 - 65);

    w.ammo[2] = 7;
    // Row 0 costs 1500. It raises ammo[2] from 7 to 180, selects item and slot 2, and sets the
    // SupplySmg bit. Buying it again is refused as owned, so money stays 5000 - 65 - 1500 = 3435.
    EXPECT_EQ(dv::buyShopItem(*game, 1, 0), dv::ShopBought);
    EXPECT_EQ(w.ammo[2], 180);
    EXPECT_EQ(w.item, 2);
    EXPECT_EQ(w.slot, 2);
    EXPECT_EQ(c.supplies, uint32_t(dv::SupplySmg));
    EXPECT_EQ(c.ammo[2], 180);
    EXPECT_EQ(dv::buyShopItem(*game, 1, 0), dv::ShopOwned);
    EXPECT_EQ(c.money, 5000 - 65 - 1500);

    // 1199 is short of row 1's price, so the supplies bits stay unchanged.
    c.money = 1199;
    EXPECT_EQ(dv::buyShopItem(*game, 1, 1), dv::ShopNoMoney);
    EXPECT_EQ(c.supplies, uint32_t(dv::SupplySmg));
    // Wrong shop, rows out of range and a closed menu do nothing.
    EXPECT_EQ(dv::buyShopItem(*game, 2, 0), dv::ShopNothing);
    // Shop 1 has five rows, 0..4, which matches the wrap of the selection to 4 below.
    EXPECT_EQ(dv::buyShopItem(*game, 1, 5), dv::ShopNothing);
    EXPECT_EQ(dv::buyShopItem(*game, 1, -1), dv::ShopNothing);
    game->shop.open = 0;
    EXPECT_EQ(dv::buyShopItem(*game, 1, 2), dv::ShopNothing);
}

TEST_F(ShopsTest, SupplyShopKeyItemsPotionsAndSales) {
    standAt(dv::supplyShopPoint);
    ASSERT_EQ(openHere(), 2);
    dv::Career& c = game->career;
    // Row 2 of the supply shop sets the SoldierUniform bit and can be bought once.
    EXPECT_EQ(dv::buyShopItem(*game, 2, 2), dv::ShopBought);
    EXPECT_EQ(c.supplies, uint32_t(dv::SoldierUniform));
    EXPECT_EQ(dv::buyShopItem(*game, 2, 2), dv::ShopOwned);

    // Potions stop at 99: the 98 → 99 purchase succeeds and the next is refused.
    c.potions[5] = 98;
    EXPECT_EQ(dv::buyShopItem(*game, 2, 8), dv::ShopBought);
    EXPECT_EQ(c.potions[5], 99);
    EXPECT_EQ(dv::buyShopItem(*game, 2, 8), dv::ShopPotionsFull);
    EXPECT_EQ(c.potions[5], 99);

    struct Case {
        int32_t money;
        int32_t moneyAfter;
    };
    // A sale never lowers money, even money a career file held above the cap.
    const Case sales[] = {{1000, 2350}, {999999500, 999999999}, {999999999, 999999999}, {1500000000, 1500000000}};
    for (const Case& s : sales) {
        c.money = s.money;
        c.cargo = {1350, 0, 0};
        game->sequence.carryingCargo = 1;
        EXPECT_EQ(dv::buyShopItem(*game, 2, 9), dv::ShopSold);
        EXPECT_EQ(c.money, s.moneyAfter) << s.money;
        EXPECT_EQ(c.cargo[0], 0);
        EXPECT_EQ(game->sequence.carryingCargo, 0);
    }
    // After row 9 sells, carryingCargo stays 1 while cargo[2] still holds 2400. Row 10 then finds
    // nothing to sell.
    c.cargo = {500, 0, 2400};
    EXPECT_EQ(dv::buyShopItem(*game, 2, 9), dv::ShopSold);
    EXPECT_EQ(game->sequence.carryingCargo, 1) << "the contraband is still carried";
    EXPECT_EQ(dv::buyShopItem(*game, 2, 10), dv::ShopNothingToSell);
}

TEST_F(ShopsTest, MenuOpensWrapsBuysAndCloses) {
    // Only a confirm press opens the menu. That press selects row 0 and leaves result at 0.
    EXPECT_FALSE(dv::tickShopMenu(*game, press(), 0.01f)) << "no press, no menu";
    EXPECT_TRUE(dv::tickShopMenu(*game, press(0, -1, true), 0.01f));
    EXPECT_EQ(game->shop.open, 1);
    EXPECT_EQ(game->shop.selection, 0);
    EXPECT_EQ(game->shop.result, 0) << "the opening press buys nothing";

    struct Step {
        int step;
        int32_t selection;
    };
    // With five rows each step wraps modulo 5. From 0: -1 → 4, +1 → 0, +3 → 3, +30 → 3, -30 → 3,
    // +2 → 0.
    const Step steps[] = {{-1, 4}, {1, 0}, {3, 3}, {30, 3}, {-30, 3}, {2, 0}};
    for (const Step& s : steps) {
        EXPECT_TRUE(dv::tickShopMenu(*game, press(s.step), 0.01f));
        EXPECT_EQ(game->shop.selection, s.selection) << s.step;
    }
    // A click on a row buys it without a confirm press.
    EXPECT_TRUE(dv::tickShopMenu(*game, press(0, 2), 0.01f));
    EXPECT_EQ(game->shop.selection, 2);
    // The click selects row 2, buys it and shows the result for 2.2 s. The following confirm buys
    // row 2 again and finds the ammo full.
    EXPECT_EQ(game->shop.result, dv::ShopBought);
    EXPECT_FLOAT_EQ(game->shop.resultTimer, 2.2f);
    EXPECT_TRUE(dv::tickShopMenu(*game, press(0, -1, true), 0.01f));
    EXPECT_EQ(game->shop.result, dv::ShopAmmoFull);

    // Cancel closes the menu and clears the result. A later confirm reopens it at row 0.
    EXPECT_TRUE(dv::tickShopMenu(*game, press(0, -1, false, true), 0.01f));
    EXPECT_EQ(game->shop.open, 0);
    EXPECT_EQ(game->shop.result, 0);
    EXPECT_TRUE(dv::tickShopMenu(*game, press(0, -1, true), 0.01f));
    EXPECT_EQ(game->shop.selection, 0);

    // Walking off the counter closes it.
    standAt(dv::armoryPoint + Vec3{3, 0, 0});
    // 3 m along x lies beyond the armory's 2.54–2.56 m reach, so the tick closes the menu and
    // reports false.
    EXPECT_FALSE(dv::tickShopMenu(*game, press(), 0.01f));
    EXPECT_EQ(game->shop.open, 0);
}

}
