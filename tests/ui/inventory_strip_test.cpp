// The inventory strip: which five entries show around the selection, empty
// slots, labels, counters and the caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/items.h"
#include "hud_draw.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

constexpr float W = 1920, H = 1080;
// The 310-wide strip is centred, so x0 = 805; y0 = 1003, 77 above the bottom edge.
constexpr float x0 = (W - 310) / 2, y0 = H - 77;
// The colour of the selected slot's number; the other numbers are drawn in other colours.
constexpr dv::Vec4 selectedBlue{0.59f, 0.85f, 1.0f, 1.0f};

class InventoryStripTest : public dvtest::SharedGameTest<InventoryStripTest> {
protected:
    // Career is switched on because the strip is absent without it. The sequence is reset so that
    // a uniformOn left by an earlier test is cleared.
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->career.enabled = 1;
        game->sequence = dv::ScriptedSequence{};
    }

    // The number texts of the five slot positions, "" where none is drawn,
    // and the position whose number is drawn in the selected blue (-1 none).
    struct Strip {
        std::vector<std::string> numbers;
        int selected = -1;
    };
    // Slot i's number sits at x0 + 63i + 6, 6 below y0. If two texts land on the same spot, the
    // later one wins, and a slot with no text gets "".
    static Strip stripOf(const DrawnHud& hud) {
        Strip s;
        for (int i = 0; i < 5; ++i) {
            std::string number;
            for (const dv::DrawnText& t : hud.texts)
                if (t.x == x0 + 63 * float(i) + 6 && t.y == y0 + 6) {
                    number = t.text;
                    if (sameColour(t.colour, selectedBlue)) s.selected = i;
                }
            s.numbers.push_back(number);
        }
        return s;
    }
};

TEST_F(InventoryStripTest, WindowAroundTheSelection) {
    const uint32_t all = dv::GrapplingHook | dv::MysteriousKeycard | dv::SoldierUniform | dv::SupplySmg |
                         dv::SupplyShotgun;
    struct Case {
        const char* name;
        uint32_t supplies;
        int moon, wind;
        int32_t item;
        std::vector<std::string> numbers;
        int selected;
        const char* caption;
    };
    // Three entries are fists, pistol and one potion. Nine entries are the five supplies, fists,
    // pistol and two potions. The five-slot window stops at the list's ends: selecting the 8th or
    // the 9th both show 5–9, with the selection at position 3 or 4. An item not held falls back to
    // the fists at position 0.
    const Case cases[] = {
        {"three entries", 0, 1, 0, dv::itemPistol, {"1", "2", "3", "4", "5"}, 1, "PISTOLA  /  TAB TROCA  H USA"},
        {"nine, the 8th selected", all, 12, 3, dv::firstPotionItem, {"5", "6", "7", "8", "9"}, 3,
         "LUA VERMELHA  /  TAB TROCA  H USA"},
        {"nine, the 2nd selected", all, 12, 3, dv::itemPistol, {"1", "2", "3", "4", "5"}, 1,
         "PISTOLA  /  TAB TROCA  H USA"},
        {"nine, the last selected", all, 12, 3, dv::firstPotionItem + 1, {"5", "6", "7", "8", "9"}, 4,
         "VENTO AZUL  /  TAB TROCA  H USA"},
        {"an item not held", 0, 0, 0, dv::itemShotgun, {"1", "2", "3", "4", "5"}, 0, "PUNHOS  /  TAB TROCA  H USA"},
    };
    for (const Case& c : cases) {
        game->career.supplies = c.supplies;
        game->career.potions[dv::potionRedMoon] = c.moon;
        game->career.potions[dv::potionBlueWind] = c.wind;
        game->weapons.item = c.item;
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        Strip s = stripOf(hud);
        EXPECT_EQ(s.numbers, c.numbers) << c.name;
        EXPECT_EQ(s.selected, c.selected) << c.name;
        const dv::DrawnText* caption = hud.text(c.caption);
        ASSERT_NE(caption, nullptr) << c.name;
        // Captions are centred at 7.8 per character. "PISTOLA  /  TAB TROCA  H USA" has 28
        // characters, so it is 218.4 wide and starts at (1920 - 218.4) / 2 = 850.8.
        EXPECT_FLOAT_EQ(caption->x, (W - 7.8f * float(std::string(c.caption).size())) / 2) << c.name;
        EXPECT_FLOAT_EQ(caption->y, y0 - 20);
    }
    // Positions 4 and 5 of the three entries are empty frames.
    game->career.supplies = 0;
    // Clears the blue-wind count left by the cases, so only three entries remain.
    game->career.potions.fill(0);
    game->career.potions[dv::potionRedMoon] = 1;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    // Slot index 3 holds nothing: a single dim frame and no "x0" counter.
    std::vector<hudtest::Rect> empty = hud.rectsAt(x0 + 63 * 3, y0);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(sameColour(empty[0].colour, {0.21f, 0.29f, 0.35f, 0.5f}));
    EXPECT_FALSE(hud.has("x0"));
}

TEST_F(InventoryStripTest, LabelsAndCounters) {
    game->career.supplies = dv::SoldierUniform;
    game->career.potions[dv::potionRedMoon] = 12;
    game->weapons.ammo = {0, 45, 0, 0};
    game->weapons.item = dv::itemUniform;
    // Fists, pistol, uniform, RED MOON: the fists alone carry no counter.
    struct Case {
        bool uniformOn;
        bool english;
        std::vector<const char*> shown;
        const char* hidden;
    };
    // "SIM" appears only while the uniform is worn in Portuguese; English shows "ON" instead.
    const Case cases[] = {
        {false, false, {"MAOS", "PIST", "45", "ROUPA", "LUA", "x12"}, "SIM"},
        {true, false, {"SIM"}, "ON"},
        {true, true, {"FISTS", "PSTL", "SUIT", "ON", "MOON", "SOLDIER UNIFORM  /  TAB SELECT  H USE"}, "SIM"},
    };
    for (const Case& c : cases) {
        game->sequence.uniformOn = c.uniformOn;
        dv::FrameInfo frame = hudFrame();
        frame.english = c.english;
        DrawnHud hud = drawHudFrame(*game, frame);
        for (const char* s : c.shown) EXPECT_TRUE(hud.has(s)) << s;
        EXPECT_FALSE(hud.has(c.hidden)) << c.hidden;
    }
    // The counter is right-aligned 5 units inside the slot.
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    const dv::DrawnText* moon = hud.text("x12");
    ASSERT_NE(moon, nullptr);
    // The slot's right edge is x0 + 63 × 3 + 58. The counter "x12" is 3 × 6.6 = 19.8 wide, so it
    // starts at 805 + 189 + 58 - 5 - 19.8 = 1027.2.
    EXPECT_FLOAT_EQ(moon->x, x0 + 63 * 3 + 58 - 5 - 6.6f * 3);
}

TEST_F(InventoryStripTest, ShownOnlyWhileTheInventoryCanBeUsed) {
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("MAOS"));
    game->career.enabled = 0;
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("MAOS"));
    game->career.enabled = 1;
    // Driving a car also hides the strip, even with career on.
    hudtest::driveCar(*game, 0);
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("MAOS"));
}

}
