// The island shop screen: panel size, row states, money, the result line and
// its lifetime, and the prompt at a closed counter.
#include <gtest/gtest.h>

#include <string>

#include "core/control_input.h"
#include "gameplay/gameplay.h"
#include "gameplay/items.h"
#include "gameplay/shops.h"
#include "hud_draw.h"
#include "support/placing.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

constexpr float W = 1920, H = 1080;
// The 710-wide panel is centred, so x0 = 605; y0 = 216.
constexpr float x0 = (W - 710) / 2, y0 = 0.2f * H;
constexpr dv::Vec4 mint{0.48f, 0.98f, 0.83f, 1.0f};
constexpr dv::Vec4 orange{1.0f, 0.72f, 0.4f, 1.0f};
constexpr dv::Vec4 rowSelected{0.12f, 0.3f, 0.32f, 1.0f};

class IslandShopTest : public dvtest::SharedGameTest<IslandShopTest> {
protected:
    // Every test starts with 1500 money and empty cargo, and with a reset sequence.
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->career.enabled = 1;
        game->career.money = 1500;
        game->career.cargo = {};
        game->sequence = dv::ScriptedSequence{};
    }

    static void standAt(dv::Vec3 p) { dvtest::standPlayerAt(*game, p); }

    static DrawnHud drawn(bool english = true) {
        dv::FrameInfo frame = hudFrame();
        frame.english = english;
        return drawHudFrame(*game, frame);
    }

    // The text drawn at a row's state position, right-aligned at x0 + 673.
    static std::string rowState(const DrawnHud& hud, int row) {
        // Row r's state text sits 13 below the row top y0 + 96 + 43r. Its right end is matched to
        // x0 + 673 within 0.001 because x plus width is computed in float. Returns "" when no text
        // matches.
        for (const dv::DrawnText& t : hud.texts)
            if (t.y == y0 + 96 + 43 * float(row) + 13 &&
                std::abs(t.x + dv::textWidth(t.cell, t.text.size()) - (x0 + 673)) < 1e-3f)
                return t.text;
        return "";
    }
};

TEST_F(IslandShopTest, PanelRowsAndMoney) {
    struct Case {
        int shop;
        int32_t money;
        const char* title;
        const char* money_text;
        float panelHeight;
    };
    // The panel is 101 + 43 × rows + 98 tall: 414 for the armory's 5 rows, 715 for the supply
    // shop's 12.
    const Case cases[] = {
        {1, 0, "ARMORY", "$ 0", 101 + 43 * 5 + 98},
        {2, 1500, "SUPPLY SHOP", "$ 1500", 101 + 43 * 12 + 98},
    };
    for (const Case& c : cases) {
        game->shop.open = c.shop;
        game->career.money = c.money;
        DrawnHud hud = drawn();
        EXPECT_TRUE(hud.has(c.title));
        const dv::DrawnText* money = hud.text(c.money_text);
        ASSERT_NE(money, nullptr) << c.money_text;
        // The money is right-aligned to x0 + 690 at cell size 2.
        EXPECT_FLOAT_EQ(money->x + dv::textWidth(2, std::string(c.money_text).size()), x0 + 690);
        std::vector<hudtest::Rect> panel = hud.rectsAt(x0, y0);
        ASSERT_GE(panel.size(), 1u);
        EXPECT_FLOAT_EQ(panel[0].h, c.panelHeight);
    }
    // The rest of the HUD stays away while a shop is open.
    EXPECT_FALSE(drawn().has("12:00"));
}

TEST_F(IslandShopTest, RowStates) {
    game->shop.open = 2;
    game->career.supplies = dv::GrapplingHook;
    game->career.potions[dv::potionRedMoon] = 2;
    // Cargo of 1350 shows as a sale on row 9, "+$ 1350". Two red-moon potions add "x2" to row 3's
    // price.
    game->career.cargo = {1350, 0, 0};
    DrawnHud hud = drawn();
    struct Case {
        int row;
        const char* state;
    };
    const Case cases[] = {
        {0, "OWNED"}, {1, "$ 350"}, {3, "$ 180  x2"}, {4, "$ 250"}, {9, "+$ 1350"}, {10, "NO STOCK"},
    };
    for (const Case& c : cases) EXPECT_EQ(rowState(hud, c.row), c.state) << c.row;
    game->shop.open = 1;
    game->career.supplies = dv::SupplyShotgun;
    hud = drawn(false);
    EXPECT_EQ(rowState(hud, 0), "$ 1500");
    // In the armory with the shotgun supply held, row 1 reads "ADQUIRIDO".
    EXPECT_EQ(rowState(hud, 1), "ADQUIRIDO");
    EXPECT_TRUE(hud.has("LOJA DE ARMAS"));
}

TEST_F(IslandShopTest, ResultShowsForItsTimeThenTheDescription) {
    standAt(dv::armoryPoint);
    dv::ControlInput open;
    open.confirm = 1;
    // Confirm at the armory point must open the menu; the later steps rely on it being open.
    ASSERT_TRUE(dv::tickShopMenu(*game, open, 0));
    dv::ControlInput step;
    step.menuStep = 2;
    dv::tickShopMenu(*game, step, 0);
    dv::ControlInput buy;
    buy.confirm = 1;
    dv::tickShopMenu(*game, buy, 0);
    // After a step of 2 and a confirm, row 2 is selected and bought; the drawn result then takes
    // the description's place.
    ASSERT_EQ(game->shop.result, dv::ShopBought);
    const char* description = "RESTOCKS AMMO FOR THIS WEAPON";
    DrawnHud hud = drawn();
    const dv::DrawnText* result = hud.text("PURCHASE COMPLETE");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(sameColour(result->colour, orange));
    EXPECT_FALSE(hud.has(description));
    // The selected row in its colours.
    std::vector<hudtest::Rect> row = hud.rectsAt(x0 + 20, y0 + 96 + 43 * 2);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_TRUE(sameColour(row[0].colour, rowSelected));
    EXPECT_TRUE(sameColour(row[1].colour, mint));

    dv::ControlInput none;
    // The result is still showing after 2.1 s and gone after 2.21 s. The description then returns.
    dv::tickShopMenu(*game, none, 2.1f);
    EXPECT_TRUE(drawn().has("PURCHASE COMPLETE"));
    dv::tickShopMenu(*game, none, 0.11f);
    hud = drawn();
    EXPECT_FALSE(hud.has("PURCHASE COMPLETE"));
    EXPECT_TRUE(hud.has(description));

    // A fresh result, then cancel and reopen: no result on the new screen.
    dv::tickShopMenu(*game, buy, 0);
    dv::ControlInput cancel;
    cancel.cancel = 1;
    // Cancel followed by reopening clears the result, so the new screen starts on the "SELECT AN
    // ITEM" line.
    dv::tickShopMenu(*game, cancel, 0);
    dv::tickShopMenu(*game, open, 0);
    hud = drawn();
    EXPECT_FALSE(hud.has("PURCHASE COMPLETE"));
    EXPECT_TRUE(hud.has("SELECT AN ITEM"));
}

TEST_F(IslandShopTest, LookupsOutsideTheTablesFallBack) {
    game->shop.open = 2;
    game->shop.selection = 4;
    game->shop.resultTimer = 1.0f;
    // Results 0, 9 and -1 find no message, so the line falls back to row 4's description even
    // while the result timer runs.
    for (int32_t result : {0, 9, -1}) {
        game->shop.result = result;
        EXPECT_TRUE(drawn().has("60 S OF SPEED ON FOOT AND AT THE WHEEL")) << result;
    }
    game->shop.result = dv::ShopPotionsFull;
    EXPECT_TRUE(drawn().has("STOCK FULL"));
    // A selection past the rows selects none and describes nothing.
    game->shop.resultTimer = 0;
    // Rows run 0 to 11, so selection 12 highlights none of them.
    game->shop.selection = 12;
    DrawnHud hud = drawn();
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(sameColour(hud.rectsAt(x0 + 20, y0 + 96 + 43 * float(i))[0].colour, rowSelected)) << i;
}

// The key hint follows the device in use and the language.
TEST_F(IslandShopTest, KeyHint) {
    struct Case {
        bool pad;
        bool english;
        const char* text;
    };
    const Case cases[] = {
        {true, false, "STICK / A OU X CONFIRMA / B VOLTA"},
        {true, true, "STICK / A OR X CONFIRMS / B GOES BACK"},
        {false, false, "CLIQUE OU ENTER PARA CONFIRMAR / ESC VOLTA"},
        {false, true, "CLICK OR ENTER TO CONFIRM / ESC GOES BACK"},
    };
    game->shop.open = 1;
    // E is the bottom of the armory's five rows. The key hint sits 51 below it, at the rows' left
    // inset of 20.
    const float E = y0 + 101 + 43 * 5;
    for (const Case& c : cases) {
        dv::FrameInfo frame = hudFrame();
        frame.english = c.english;
        frame.padConnected = c.pad;
        DrawnHud hud = drawHudFrame(*game, frame);
        const dv::DrawnText* hint = hud.text(c.text);
        ASSERT_NE(hint, nullptr) << c.text;
        EXPECT_FLOAT_EQ(hint->x, x0 + 20);
        EXPECT_FLOAT_EQ(hint->y, E + 51);
    }
}

TEST_F(IslandShopTest, OpeningPromptAtTheCounter) {
    struct Case {
        dv::Vec3 at;
        bool english;
        const char* text;
    };
    const Case cases[] = {
        {dv::supplyShopPoint, false, "X / ABRIR LOJA DE UTILIDADES"},
        {dv::armoryPoint, true, "X / OPEN ARMORY"},
    };
    for (const Case& c : cases) {
        standAt(c.at);
        DrawnHud hud = drawn(c.english);
        const dv::DrawnText* prompt = hud.text(c.text);
        ASSERT_NE(prompt, nullptr) << c.text;
        // The prompt is centred at 10.38 per character. "X / OPEN ARMORY" has 15 characters, so it
        // is 155.7 wide and starts at 882.15, at y 851.
        const float t = 10.38f * float(std::string(c.text).size());
        EXPECT_NEAR(prompt->x, (W - t) / 2, 1e-3f);
        EXPECT_FLOAT_EQ(prompt->y, H - 229);
    }
    // At the origin the player is near neither counter, so no prompt shows.
    standAt({0, 0, 0});
    EXPECT_FALSE(drawn().has("X / OPEN ARMORY"));
}

}
