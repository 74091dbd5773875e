// The context prompt: which row the player's state picks, its keyboard and pad
// words, where the box goes and the controls line below the status panels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/player_services.h"
#include "hud_draw.h"
#include "ui/prompts.h"
#include "vehicles/vehicles.h"

namespace {

using dv::Game;
using hudtest::carOf;
using hudtest::driveCar;
using hudtest::playerOf;

// The fixture's game is reused between table cases. For that reason the table tests call SetUp
// themselves before each case, to undo what the previous case changed.
class PromptsTest : public dvtest::SharedGameTest<PromptsTest> {
protected:
    // After resetForHud the player stands beside a car: the "beside the car" case changes nothing
    // and still gets row 43. Theft, surrender, combat and airborne state are then set back to
    // their default values.
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->theft = dv::TheftState{};
        game->surrender = dv::SurrenderState{};
        game->combat = dv::CombatState{};
        game->airborne = dv::AirborneState{};
    }
};

// Moves the player's vehicle to p. It sets both the current and the previous position, so the car
// has no movement between frames.
void placeCar(Game& g, dv::Vec3 p) {
    dv::Transform& t = *g.entities.transform(g.entities.playerVehicleId);
    t.position = p;
    t.previousPosition = p;
}

// Piloting aircraft 0 where it stands, landed and still unless changed.
dv::Aircraft& pilot(Game& g) {
    // Selects fleet slot 0 as the piloted aircraft and returns it, so callers can move it or set
    // it in motion.
    g.pilotedAircraft = 0;
    return g.aircraft[0];
}

// On foot at the door of fleet slot k.
void besideAircraft(Game& g, int k) { hudtest::placeOnFoot(g, dv::aircraftExitPoint(g.aircraft[size_t(k)], 1)); }

// Drives car type 0 and turns it upside down with a roll of pi. Several cases add more state on
// top of this.
dv::Vehicle& overturnedCar(Game& g) {
    dv::Vehicle& car = driveCar(g, 0);
    car.roll = dv::pi;
    return car;
}

// Cases that combine two states show which one wins. Refuel (2) beats the parachute (3). A dead,
// still, engine-dead wreck gives 10 rather than an overturned row, while a destroyed wreck falls
// back to 30, the same as "just overturned".
TEST_F(PromptsTest, PriorityOverThePlayersState) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        int row;
    };
    // Each case gives a label, the changes made on top of the baseline, and the row that
    // chooseHudPrompt must return.
    const Case cases[] = {
        {"nothing near", [](Game& g) { hudtest::placeOnFoot(g, {2, 0, -40}); }, 0},
        {"beside the car", [](Game&) {}, 43},
        {"beside the overturned car", [](Game& g) { carOf(g).roll = dv::pi; }, 40},
        {"arrested", [](Game& g) { g.down.kind = dv::DownKind::Arrested; }, 1},
        {"hands up", [](Game& g) { g.surrender.handsUp = 1; }, 1},
        {"car at the pumps",
         [](Game& g) {
             driveCar(g, 0);
             placeCar(g, {36, 0, -5});
         },
         2},
        {"landed aircraft at the airport pumps",
         [](Game& g) {
             dv::Aircraft& a = pilot(g);
             // Keeps the aircraft's height and moves only x and z to the airport pumps.
             a.position = {-495, a.position.y, -1678};
         },
         2},
        {"refuel outranks the parachute",
         [](Game& g) {
             dv::Aircraft& a = pilot(g);
             a.position = {-495, a.position.y, -1678};
             g.airborneMode = dv::AirborneMode::Parachute;
         },
         2},
        {"parachute", [](Game& g) { g.airborneMode = dv::AirborneMode::Parachute; }, 3},
        {"freefall after the cut",
         [](Game& g) {
             g.airborneMode = dv::AirborneMode::Freefall;
             // parachuteUsed is what separates freefall after the cut (4) from plain freefall (5).
             g.airborne.parachuteUsed = true;
         },
         4},
        {"freefall", [](Game& g) { g.airborneMode = dv::AirborneMode::Freefall; }, 5},
        {"power flight", [](Game& g) { g.airborneMode = dv::AirborneMode::PowerFlight; }, 6},
        {"landed aircraft", [](Game& g) { pilot(g); }, 7},
        {"flying", [](Game& g) { pilot(g).landed = 0; }, 8},
        {"rolling on the runway", [](Game& g) { pilot(g).velocity = {0, 0, -2}; }, 9},
        {"wreck outranks the rollover",
         [](Game& g) {
             dv::Vehicle& car = overturnedCar(g);
             // Zero health together with a still timer and a dead engine gives the wreck row 10.
             car.health = 0;
             car.stillTimer = 3;
             car.engineDead = 1;
         },
         10},
        {"exploded wreck is only overturned",
         [](Game& g) {
             dv::Vehicle& car = overturnedCar(g);
             car.health = 0;
             // Setting destroyed turns the same wreck into row 30.
             car.destroyed = 1;
         },
         30},
        {"surrendered", [](Game& g) { g.combat.surrendered = 1; }, 11},
        {"car stolen", [](Game& g) { g.theft.noticeTimer = 1; }, 14},
        {"ragdoll", [](Game& g) { g.playerRagdoll.emplace(); }, 15},
        {"climbing onto a roof",
         [](Game& g) {
             g.climb.climbing = 1;
             // ontoRoof picks row 16. Climbing without it gives 17.
             g.climb.candidate.ontoRoof = 1;
         },
         16},
        {"climbing into an overturned car", [](Game& g) { g.climb.climbing = 1; }, 17},
        {"riding a roof", [](Game& g) { g.roofRide.ridingRoof = 1; }, 18},
        {"stalled in water",
         [](Game& g) {
             dv::Vehicle& car = driveCar(g, 0);
             car.engineDead = 1;
             car.submersion = 0.11f;
         },
         19},
        // 0.08 m is in the water for the hull's physics but not deep enough
        // for the panel's IN WATER; the prompt says the same as the panel.
        {"stalled in shallow water",
         [](Game& g) {
             dv::Vehicle& car = driveCar(g, 0);
             car.engineDead = 1;
             // At this depth the row falls back to 20, the same as a wet engine on dry land.
             car.submersion = 0.08f;
         },
         20},
        {"wet engine", [](Game& g) { driveCar(g, 0).engineDead = 1; }, 20},
        {"car in water", [](Game& g) { driveCar(g, 0).submersion = 0.11f; }, 21},
        {"car in shallow water", [](Game& g) { driveCar(g, 0).submersion = 0.08f; }, 36},
        {"boat sank", [](Game& g) { g.boatSankTimer = 2; }, 22},
        {"out of air",
         [](Game& g) {
             playerOf(g).swimming = 1;
             // A swimmer with no breath left gets row 23.
             playerOf(g).breath = 0;
         },
         23},
        {"boat sinking", [](Game& g) { driveCar(g, dv::speedboatType).flooding = 0.3f; }, 24},
        {"righting", [](Game& g) { overturnedCar(g).righting = 1; }, 25},
        {"pushed off a wall", [](Game& g) { overturnedCar(g).nudgeTimer = 0.2f; }, 26},
        {"overturned long, doors blocked",
         [](Game& g) {
             dv::Vehicle& car = overturnedCar(g);
             // A still timer of 2.5 counts as overturned long: with rightBlocked it gives 27, and
             // alone 28. At 2.4 with rockBlocked the row is 29.
             car.stillTimer = 2.5f;
             car.rightBlocked = 1;
         },
         27},
        {"overturned long", [](Game& g) { overturnedCar(g).stillTimer = 2.5f; }, 28},
        {"overturned, no room",
         [](Game& g) {
             dv::Vehicle& car = overturnedCar(g);
             car.stillTimer = 2.4f;
             car.rockBlocked = 1;
         },
         29},
        {"just overturned", [](Game& g) { overturnedCar(g); }, 30},
        {"smoking", [](Game& g) { driveCar(g, 0).health = 29; }, 31},
        {"no fuel", [](Game& g) { driveCar(g, 0).fuel = 0; }, 32},
        {"fast", [](Game& g) { driveCar(g, 0).speed = 5; }, 33},
        {"reversing", [](Game& g) { driveCar(g, 0).speed = -3; }, 34},
        {"fast boat brakes, no jump", [](Game& g) { driveCar(g, dv::speedboatType).speed = 8; }, 34},
        {"boat", [](Game& g) { driveCar(g, dv::speedboatType); }, 35},
        {"car", [](Game& g) { driveCar(g, 0); }, 36},
        {"beside the first plane", [](Game& g) { besideAircraft(g, 0); }, 38},
        {"beside a jet, hangar open", [](Game& g) { besideAircraft(g, 5); }, 37},
        {"beside a jet, hangar locked",
         [](Game& g) {
             // In career mode the jet in slot 5 is locked (row 39). Without career mode the same
             // jet shows row 37.
             g.career.enabled = 1;
             besideAircraft(g, 5);
         },
         39},
        {"swimming",
         [](Game& g) {
             hudtest::placeOnFoot(g, {1800, 0, -432});
             // swimming is set by hand after the player is placed at the given point.
             playerOf(g).swimming = 1;
         },
         44},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp(*game);
        // Only the row is compared here, with Portuguese words and keyboard controls (english and
        // pad are false).
        EXPECT_EQ(dv::chooseHudPrompt(*game, false, false).row, c.row) << c.name;
    }
}

// The english and pad flags pick the language and whether a key or a pad button is named. For
// example, refuel reads "U / ABASTECER" on the keyboard and "D-PAD DOWN / REFUEL" on the pad.
TEST_F(PromptsTest, WordsForKeyboardAndPad) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        bool english, pad;
        const char* text;
    };
    const Case cases[] = {
        {"refuel", [](Game& g) {
             driveCar(g, 0);
             placeCar(g, {36, 0, -5});
         }, false, false, "U / ABASTECER"},
        {"refuel, pad", [](Game& g) {
             driveCar(g, 0);
             placeCar(g, {36, 0, -5});
         }, true, true, "D-PAD DOWN / REFUEL"},
        {"arrested, pad", [](Game& g) { g.surrender.handsUp = 1; }, true, true, "HANDCUFFED / ARRESTED"},
        {"flight, pad", [](Game& g) { g.airborneMode = dv::AirborneMode::PowerFlight; }, false, true,
         "X / SUBIR   L3 / DESCER"},
        {"flight with SUPERDIMENSION, pad",
         [](Game& g) {
             g.airborneMode = dv::AirborneMode::PowerFlight;
             // With SUPERDIMENSION active, the pad climb button changes from X to Y.
             g.powerUps.superdimension = 10;
         },
         true, true, "Y / CLIMB   L3 / DESCEND"},
        {"rocking, pad", [](Game& g) { overturnedCar(g); }, true, true, "ROCK LEFT STICK SIDE TO SIDE"},
        {"wreck", [](Game& g) { driveCar(g, 0).health = 0; }, false, false, "CARRO PEGANDO FOGO / E PARA SAIR"},
        {"the plane's name", [](Game& g) { besideAircraft(g, 0); }, false, false, "E / PILOTAR TUCANO"},
        {"the plane's name, pad", [](Game& g) { besideAircraft(g, 0); }, true, true, "Y / FLY THE TUCANO"},
        {"locked jet",
         [](Game& g) {
             g.career.enabled = 1;
             // The locked-jet text names no key, so it is the same with pad false.
             besideAircraft(g, 6);
         },
         true, false, "JET LOCKED / CLEAR THE HANGAR OR TAKE THE PLANS"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp(*game);
        // Each case is compared by its full text.
        EXPECT_EQ(dv::chooseHudPrompt(*game, c.english, c.pad).text, c.text) << c.name;
    }
}

TEST_F(PromptsTest, BoxAndControlsLine) {
    // The box keeps cell 2 on the narrowest canvas up to 80 characters.
    EXPECT_FLOAT_EQ(dv::promptCell(1050, 80), 2.0f);
    // Past 80 characters on the narrowest canvas, the cell shrinks below 2.
    EXPECT_LT(dv::promptCell(1050, 81), 2.0f);

    game->theft.noticeTimer = 1; // "LEVARAM SEU CARRO", 17 characters
    // Box width is characters × 6 units × cell 2 + 34, so 17 × 12 + 34 = 238. The box starts at
    // (1920 − 238) / 2 = 841, the text at 841 + 17 = 858, and the text y is 1080 − 69 + 11 = 1022.
    const float H = 1080, W = 1920, w = 6 * 17 * 2 + 34;
    hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
    const dv::DrawnText* text = hud.text("LEVARAM SEU CARRO");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->y, H - 69 + 11);
    EXPECT_FLOAT_EQ(text->x, (W - w) / 2 + 17);
    // The box is a rectangle whose top-left corner is at (841, 1011).
    EXPECT_FALSE(hud.rectsAt((W - w) / 2, H - 69).empty());
    // The keyboard controls line sits 68 units above the status panel's base.
    const float B = dv::statusLayout(*game, H).base;
    ASSERT_NE(hud.text("F1 / CONTROLES"), nullptr);
    EXPECT_FLOAT_EQ(hud.text("F1 / CONTROLES")->y, B - 68);

    // The inventory strip takes the bottom in career mode on foot; the heat
    // panel pushes the controls line up.
    game->career.enabled = 1;
    ASSERT_TRUE(dv::canUseInventory(*game));
    // Heat 0.5 brings up the heat panel. The pad frame switches the controls line to its pad
    // wording.
    playerOf(*game).heat = 0.5f;
    dv::FrameInfo frame = hudtest::hudFrame();
    frame.padConnected = true;
    hud = hudtest::drawHudFrame(*game, frame);
    ASSERT_NE(hud.text("LEVARAM SEU CARRO"), nullptr);
    // The prompt box moves up to start at H − 327, above the inventory strip and the heat panel.
    EXPECT_FLOAT_EQ(hud.text("LEVARAM SEU CARRO")->y, H - 327 + 11);
    ASSERT_NE(hud.text("MENU E X / CONTROLES"), nullptr);
    // With the pad and the inventory strip, the controls line rises to 90 above the base instead
    // of 68.
    EXPECT_FLOAT_EQ(hud.text("MENU E X / CONTROLES")->y, dv::statusLayout(*game, H).base - 90);
    frame.interactive = false;
    // A frame that is not interactive drops the "E X" part from the pad wording.
    EXPECT_TRUE(hudtest::drawHudFrame(*game, frame).has("MENU / CONTROLES"));

    // No prompt, no box: only the controls line.
    SetUp();
    hudtest::placeOnFoot(*game, {2, 0, -40});
    hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
    // The prompt box would be a rectangle at y H − 69 with height 37. None may be drawn.
    for (const hudtest::Rect& r : hud.rects()) EXPECT_FALSE(r.y == H - 69 && r.h == 37) << r.x;
    EXPECT_TRUE(hud.has("F1 / CONTROLES"));
}

}
