// The on-foot dialog layer: the back-alley shop hiding everything else of it,
// the weapon panel, crosshair, taxi prompt and hold bar, the taxi dialog's
// tip rows and the arrival message.
#include <gtest/gtest.h>

#include <string>

#include "core/ground.h"
#include "gameplay/items.h"
#include "gameplay/player_services.h"
#include "hud_draw.h"
#include "support/placing.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

constexpr float W = 1920, H = 1080;
// Shop and panel colours: pink marks the current weapon slot, amber the selected or prompting row,
// green fares and a tipped thanks, light the plain rows, and white at 0.9 alpha the crosshair.
constexpr dv::Vec4 pink{1.0f, 0.42f, 0.72f, 1.0f};
constexpr dv::Vec4 amber{1.0f, 0.78f, 0.3f, 1.0f};
constexpr dv::Vec4 light{0.86f, 0.92f, 0.89f, 1.0f};
constexpr dv::Vec4 green{0.45f, 1.0f, 0.62f, 1.0f};
constexpr dv::Vec4 white{1.0f, 1.0f, 1.0f, 0.9f};

// The game is shared across the suite, so SetUp clears the taxi, shop messages, aiming and
// sequence, and removes every taxi, leaving only the one a test parks.
class AlleyTaxiTest : public dvtest::SharedGameTest<AlleyTaxiTest> {
protected:
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->shopMessages = dv::ShopMessages{};
        game->taxi = dv::TaxiState{};
        game->aiming = false;
        game->sequence = dv::ScriptedSequence{};
        // No path vehicle stays active, and traffic cars of type 7, the type a parked taxi gets
        // below, are turned into type 0, so no taxi stands near the player by chance.
        for (dv::PathVehicle& v : game->pathVehicles) v.active = 0;
        for (dv::TrafficCar& car : game->trafficCars)
            if (car.vehicle.type == 7) car.vehicle.type = 0;
    }

    static void standAt(dv::Vec3 p) { dvtest::standPlayerAt(*game, p); }

    // The taxi is path vehicle 0, 3 m east of the player, with its driver aboard.
    static void parkTaxiBesideThePlayer() {
        dv::PathVehicle& v = game->pathVehicles[0];
        v.active = 1;
        v.driverGone = 0;
        v.vehicle.type = 7;
        v.transform.position = game->entities.transform(game->entities.playerCharacterId)->position + dv::Vec3{3, 0, 0};
    }

    // The crosshair's left arm for a gap g.
    static size_t leftArms(const DrawnHud& hud, float gap) { return hud.rectsAt(W / 2 - gap - 10, H / 2 - 1).size(); }
};

// Aiming and a running weapon display would each draw something, so their absence shows that the
// open shop hides the rest of the layer.
TEST_F(AlleyTaxiTest, OpenAlleyShopHidesTheRestOfTheLayer) {
    game->career.enabled = 1;
    game->career.money = 90;
    standAt(dv::backAlleyCounter);
    game->aiming = true;
    game->shopMessages.weaponDisplayTimer = 1;
    game->alleyShopOpen = true;
    game->shopMessages.alleySelection = 2;
    dv::FrameInfo frame = hudFrame();
    frame.english = true;
    DrawnHud hud = drawHudFrame(*game, frame);
    EXPECT_TRUE(hud.has("BACK ALLEY SHOP"));
    EXPECT_TRUE(hud.has("BALANCE $90"));
    EXPECT_FALSE(hud.has("PISTOL  60"));
    EXPECT_FALSE(hud.has("N / SUPPRESSOR"));
    EXPECT_EQ(leftArms(hud, 6), 0u);
    // The shop panel is 520 wide; row i is at y0 + 71 + 66 i, so selected row 2 has its swatch at
    // (716, 451.4) in the highlight colour.
    const float x0 = (W - 520) / 2, y0 = 0.23f * H;
    for (int i = 0; i < 6; ++i) {
        dv::Vec4 expected = i == 2 ? dv::Vec4{0.3f, 0.12f, 0.32f, 1.0f} : dv::Vec4{0.12f, 0.11f, 0.19f, 1.0f};
        EXPECT_TRUE(sameColour(hud.rectsAt(x0 + 16, y0 + 71 + 66 * float(i))[0].colour, expected)) << i;
    }
    // A refusal shows beside the balance while its timer runs; a selection
    // past the rows highlights none.
    struct Case {
        int32_t result;
        float timer;
        const char* shown;
    };
    // -1 shows the money refusal and -2 the full stock, each only while the timer is above zero,
    // even at 0.1; result 3 shows neither.
    const Case cases[] = {{-1, 3.2f, "NOT ENOUGH MONEY"}, {-2, 0.1f, "STOCK FULL"}, {-2, 0, nullptr}, {3, 3.2f, nullptr}};
    // Rows are 0 to 5, so selection 6 highlights none.
    game->shopMessages.alleySelection = 6;
    for (const Case& c : cases) {
        game->shopMessages.alleyResult = c.result;
        game->shopMessages.alleyMessageTimer = c.timer;
        hud = drawHudFrame(*game, frame);
        EXPECT_EQ(hud.has("NOT ENOUGH MONEY"), c.shown && std::string(c.shown) == "NOT ENOUGH MONEY") << c.result;
        EXPECT_EQ(hud.has("STOCK FULL"), c.shown && std::string(c.shown) == "STOCK FULL") << c.result;
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(sameColour(hud.rectsAt(x0 + 16, y0 + 71 + 66 * float(i))[0].colour,
                                   {0.12f, 0.11f, 0.19f, 1.0f}));
    }
    // At the counter with the shop closed, only its prompt.
    game->alleyShopOpen = false;
    EXPECT_TRUE(drawHudFrame(*game, frame).has("E / BACK ALLEY SHOP"));
}

TEST_F(AlleyTaxiTest, WeaponPanelAndCrosshair) {
    struct Case {
        const char* name;
        int32_t slot;
        float displayTimer;
        bool suppressor, aiming;
        float recoil;
        const char* panel;
    };
    // Fists show only while the display timer runs; each gun shows its name and ammunition. The
    // suppressed name is drawn in a smaller cell, 1.55 against 1.8.
    const Case cases[] = {
        {"fists, no timer", 0, 0, false, false, 0, nullptr},
        {"fists, timer", 0, 0.5f, false, false, 0, "PUNHOS"},
        {"pistol", 1, 0, false, true, 0, "PISTOLA  60"},
        {"suppressed pistol", 1, 0, true, true, 0.5f, "PISTOLA SILENCIADA  60"},
        {"shotgun", 3, 0, false, true, 1, "ESCOPETA  0"},
    };
    for (const Case& c : cases) {
        game->weapons.slot = c.slot;
        game->shopMessages.weaponDisplayTimer = c.displayTimer;
        game->lastShot.suppressorFitted = c.suppressor;
        game->aiming = c.aiming;
        hudtest::playerOf(*game).kick = c.recoil;
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        const dv::DrawnText* panel = nullptr;
        // The weapon panel is found by its place, (W - 502, H - 50).
        for (const dv::DrawnText& t : hud.texts)
            if (t.x == W - 502 && t.y == H - 50) panel = &t;
        EXPECT_EQ(panel ? panel->text : "", c.panel ? c.panel : "") << c.name;
        if (panel) {
            EXPECT_FLOAT_EQ(panel->cell, c.suppressor ? 1.55f : 1.8f) << c.name;
        }
        // Slot markers only while the display timer runs.
        EXPECT_EQ(hud.rectsAt(W - 516, H - 76).size(), c.displayTimer > 0 ? 1u : 0u) << c.name;
        // The crosshair opens with recoil: a kick of 0.5 gives a gap of 11, so the left arm starts
        // at W / 2 - 21 = 939.
        const float gap = 10 * c.recoil + 6;
        EXPECT_EQ(leftArms(hud, gap), c.aiming ? 1u : 0u) << c.name;
        if (c.aiming) {
            EXPECT_TRUE(sameColour(hud.rectsAt(W / 2 - gap - 10, H / 2 - 1)[0].colour, white));
        }
        // The suppressor hint shows only while aiming the pistol, slot 1.
        EXPECT_EQ(hud.has("N / SILENCIADOR"), c.aiming && c.slot == 1) << c.name;
    }
    // Marker colours: current pink, fists and loaded slots light, empty ones dark.
    game->weapons.slot = 2;
    // Slot 2 is current and empty, slot 1 holds 60; the four markers, 59 apart, then read pink for
    // the current slot, light for fists and loaded slots and the dialog panel colour for an empty
    // one.
    game->weapons.ammo = {0, 60, 0, 0};
    game->shopMessages.weaponDisplayTimer = 1;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    const dv::Vec4 expected[] = {light, light, pink, dv::hudDialogPanel};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sameColour(hud.rectsAt(W - 516 + 59 * float(i), H - 76)[0].colour, expected[i])) << i;
    // In a car the panel goes.
    hudtest::driveCar(*game, 0);
    // With slot 2 current and no ammunition, this text would be the weapon panel.
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("SUBMETRALHADORA  0"));
}

TEST_F(AlleyTaxiTest, TaxiPromptAndHoldBar) {
    parkTaxiBesideThePlayer();
    struct Case {
        float hold;
        bool dialogOpen;
        bool prompt;
        float bar; // -1 none
    };
    // The hold bar is hold x 200 wide (0.5 gives 100) and shows once the hold has begun; an open
    // dialog hides both prompt and bar.
    const Case cases[] = {{0, false, true, -1}, {0.5f, false, true, 100}, {1, false, true, 200}, {0.5f, true, false, -1}};
    for (const Case& c : cases) {
        dv::FrameInfo frame = hudFrame();
        frame.taxiHold = c.hold;
        frame.taxiDialogOpen = c.dialogOpen;
        DrawnHud hud = drawHudFrame(*game, frame);
        const dv::DrawnText* prompt = hud.text("SEGURE E: CHAMAR O TAXI");
        EXPECT_EQ(prompt != nullptr, c.prompt) << c.hold;
        if (prompt) {
            EXPECT_TRUE(sameColour(prompt->colour, amber));
            // 23 characters at 12 units plus 40 gives a 316-wide box, so the text starts at (1920
            // - 316) / 2 + 20 = 822, at y 869.
            const float w = 12.0f * 23 + 40;
            EXPECT_FLOAT_EQ(prompt->x, (W - w) / 2 + 20);
            EXPECT_FLOAT_EQ(prompt->y, H - 211);
        }
        std::vector<hudtest::Rect> bar = hud.rectsAt((W - 200) / 2, H - 183);
        EXPECT_EQ(bar.size(), c.bar < 0 ? 0u : 1u) << c.hold;
        if (!bar.empty()) {
            EXPECT_FLOAT_EQ(bar[0].w, c.bar);
        }
    }
}

TEST_F(AlleyTaxiTest, PatrolCarPromptGivesWayToTheTaxi) {
    // Away from the player's own car, which could be entered instead.
    standAt({300, dv::groundHeight({300, 50, 300}), 300});
    dv::PoliceUnit& unit = game->policeUnits[0];
    unit.active = true;
    unit.vehicle = dv::Vehicle{};
    // A patrol car 3 m from the player offers its steal prompt in red.
    unit.transform.position = game->entities.transform(game->entities.playerCharacterId)->position + dv::Vec3{0, 0, 3};
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    const dv::DrawnText* steal = hud.text("E: ROUBAR A VIATURA");
    ASSERT_NE(steal, nullptr);
    EXPECT_TRUE(sameColour(steal->colour, {1.0f, 0.35f, 0.3f, 1.0f}));
    parkTaxiBesideThePlayer();
    hud = drawHudFrame(*game, hudFrame());
    EXPECT_TRUE(hud.has("SEGURE E: CHAMAR O TAXI"));
    EXPECT_FALSE(hud.has("E: ROUBAR A VIATURA"));
    // Police units are not reset by SetUp, so the test puts its unit back itself.
    unit.active = false;
}

TEST_F(AlleyTaxiTest, TaxiDialogPages) {
    dv::FrameInfo frame = hudFrame();
    frame.english = true;
    frame.taxiDialogOpen = true;
    frame.taxiStage = 0;
    // Selection 9 is the last destination; its row is amber at C + 70 + 40 x 9 + 10.
    frame.taxiSelection = 9;
    DrawnHud hud = drawHudFrame(*game, frame);
    EXPECT_TRUE(hud.has("TAXI: WHERE TO?"));
    // The dialog is 560 wide: B = 680 and C = 194.4.
    const float B = (W - 560) / 2, C = 0.18f * H;
    const dv::DrawnText* last = hud.text("AMBER PORT");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(sameColour(last->colour, amber));
    EXPECT_FLOAT_EQ(last->y, C + 70 + 40 * 9 + 10);
    // Each row's fare from where the player stands.
    const dv::DrawnText* downtownFare = nullptr;
    for (const dv::DrawnText& t : hud.texts)
        if (t.x == B + 440 && t.y == C + 80) downtownFare = &t;
    ASSERT_NE(downtownFare, nullptr);
    EXPECT_EQ(downtownFare->text, "$" + std::to_string(dv::taxiFare(*game, 0)));
    EXPECT_TRUE(sameColour(downtownFare->colour, green));
    EXPECT_FALSE(hud.has("HOLD E: HAIL THE TAXI"));

    // The tip page for fares of 24 and 6.
    struct Case {
        float metres;
        std::vector<const char*> rows;
    };
    // At 1000 m the fare is 24 and at 0 m it is 6. Tips are rounded down: 20% of 24 is 4.8, shown
    // as $28, and 10% of 6 is 0.6, shown as $6.
    const Case cases[] = {
        {1000, {"NO TIP", "TIP 10%  ($26)", "TIP 20%  ($28)"}},
        {0, {"NO TIP", "TIP 10%  ($6)", "TIP 20%  ($7)"}},
    };
    frame.taxiStage = 1;
    frame.taxiSelection = 1;
    frame.taxiDestination = 3;
    for (const Case& c : cases) {
        const dv::TaxiDestination& d = dv::taxiDestinations[3];
        // Standing the given distance due south of destination 3 sets the fare.
        standAt({d.x, 0, d.z + c.metres});
        hud = drawHudFrame(*game, frame);
        EXPECT_TRUE(hud.has("TIP FOR THE DRIVER"));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const dv::DrawnText* row = hud.text(c.rows[i]);
            ASSERT_NE(row, nullptr) << c.rows[i];
            EXPECT_FLOAT_EQ(row->y, C + 70 + 40 * float(i) + 10);
            EXPECT_TRUE(sameColour(row->colour, i == 1 ? amber : light)) << c.rows[i];
        }
        // Three rows: the panel ends at C + 110 + 120.
        std::vector<hudtest::Rect> panel = hud.rectsAt(B, C);
        ASSERT_GE(panel.size(), 1u);
        // 110 units of frame plus three 40-unit rows.
        EXPECT_FLOAT_EQ(panel[0].h, 230);
    }
}

TEST_F(AlleyTaxiTest, ArrivalThanksOnlyWithATip) {
    struct Case {
        int32_t fare, tip, destination;
        const char* name;
        const char* amounts;
        const char* driver;
        dv::Vec4 colour;
    };
    const Case cases[] = {
        {24, 2, 3, "MARINA DA BAIA", "CORRIDA $24  +  GORJETA $2", "MOTORISTA: VALEU, PATRAO! VOLTE SEMPRE!", green},
        {6, 0, 0, "CENTRO", "CORRIDA $6  +  GORJETA $0", "MOTORISTA: ...TA BOM.", light},
        // Rows outside the table are clamped at both ends.
        {6, 0, -1, "CENTRO", "CORRIDA $6  +  GORJETA $0", "MOTORISTA: ...TA BOM.", light},
        {6, 0, 12, "PORTO AMBAR", "CORRIDA $6  +  GORJETA $0", "MOTORISTA: ...TA BOM.", light},
    };
    for (const Case& c : cases) {
        // Fare, tip, destination and a 2 s timer that keeps the arrival message up.
        game->taxi = {c.fare, c.tip, c.destination, 2.0f};
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        const dv::DrawnText* name = hud.text(c.name);
        ASSERT_NE(name, nullptr) << c.name;
        // The destination name is centred with a cell of 4 at 0.24 H.
        EXPECT_FLOAT_EQ(name->x, (W - dv::textWidth(4, std::string(c.name).size())) / 2);
        EXPECT_FLOAT_EQ(name->y, 0.24f * H);
        EXPECT_TRUE(hud.has(c.amounts)) << c.amounts;
        const dv::DrawnText* driver = hud.text(c.driver);
        ASSERT_NE(driver, nullptr) << c.driver;
        EXPECT_TRUE(sameColour(driver->colour, c.colour));
    }
    // Once the timer reaches zero the message is gone.
    game->taxi.timer = 0;
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("PORTO AMBAR"));
}

}
