// The island's warning banner, the armed jets' weapon panel and reticle, and
// the flight panel's readings and status line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ground.h"
#include "hud_draw.h"
#include "ui/aircraft_hud.h"
#include "vehicles/aircraft.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

// Expected colours, compared through sameColour: pale is the neutral text colour, red marks the
// missile banner, a full weapon lock, low fuel and the stall warning, and warning is the orange of
// the restricted-zone banner and a partial lock.
constexpr dv::Vec4 pale{0.86f, 0.92f, 0.89f, 1.0f};
constexpr dv::Vec4 red{1.0f, 0.35f, 0.3f, 1.0f};
constexpr dv::Vec4 warning{1.0f, 0.62f, 0.22f, 1.0f};
constexpr dv::Vec4 cyan{0.35f, 0.95f, 1.0f, 1.0f};
// Every expected position below is worked out against this 1920 x 1080 size, so the checks hold
// only while the frames drawn here have that size.
constexpr float W = 1920, H = 1080;
// A point 300 m up over open water; FlightPanelReadings relies on the ground below it lying under
// -0.72 m.
constexpr dv::Vec3 overSea{2500, 300, 0};

// The game is built once for the suite, so SetUp must put back everything these tests change, or
// one case leaks into the next.
class AircraftHudTest : public dvtest::SharedGameTest<AircraftHudTest> {
protected:
    void SetUp() override {
        hudtest::resetForHud(*game);
        // The banners, lock levels and alarm all come from the sentinel base and the scripted
        // sequence, so both start from defaults in every test.
        game->sentinelBase = dv::SentinelBase{};
        game->sequence = dv::ScriptedSequence{};
    }

    // The first aircraft of the type, in level flight and flown by the player.
    static dv::Aircraft& fly(int type, dv::Vec3 position = overSea, float speed = 50) {
        // Scans for the first slot of the wanted type; when none matches, the loop stops on the
        // last slot and the EXPECT_EQ below records the failure, but that slot is still used.
        int slot = 0;
        while (slot + 1 < dv::aircraftCount && game->aircraft[size_t(slot)].type != type) ++slot;
        EXPECT_EQ(game->aircraft[size_t(slot)].type, type);
        dv::Aircraft& a = game->aircraft[size_t(slot)];
        // Wiping the whole aircraft clears wing loss, roll, fuel, pitch and engine failure left by
        // earlier cases before the few fields below are set.
        a = dv::Aircraft{};
        a.type = type;
        a.landed = 0;
        a.position = a.previousPosition = position;
        // Level flight along -z at the given speed; the default 50 m/s reads as 180 KM/H on the
        // panel (50 x 3.6).
        a.velocity = {0, 0, -speed};
        // Marks this slot as the one the player flies.
        game->pilotedAircraft = slot;
        return a;
    }

    // The status line is found by its place, 42 units from the left and 50 from the bottom,
    // because its text changes from case to case; nullptr means nothing was drawn there.
    static const dv::DrawnText* statusText(const DrawnHud& hud) {
        for (const dv::DrawnText& t : hud.texts)
            if (t.x == 42 && t.y == H - 50) return &t;
        return nullptr;
    }
};

TEST_F(AircraftHudTest, BannerPrecedenceAndColours) {
    struct Case {
        const char* name;
        bool missile;
        float enemyLock;
        bool inZone, access, onStrip;
        float alarm;
        const char* text;
        dv::Vec4 colour;
    };
    const char* missile = "MISSIL A CAMINHO! DESVIE";
    const char* lock = "MIRA INIMIGA / QUEBRE A TRAVA";
    const char* zone = "ILHA SENTINELA / AREA RESTRITA";
    // The rows fix the precedence: missile before lock, lock before zone. A lock of 0.05 shows
    // nothing. The 0.5 colour lies halfway between warning and red (green 0.485 is the mean of
    // 0.62 and 0.35), and at 1 it is fully red. With access, the zone banner hides only on the
    // strip, and a running alarm brings it back even there.
    const Case cases[] = {
        {"missile over all", true, 0.8f, true, false, false, 0, missile, red},
        {"lock at 0.05 hidden", false, 0.05f, false, false, false, 0, nullptr, {}},
        {"lock at 0.5", false, 0.5f, true, false, false, 0, lock, {1.0f, 0.485f, 0.26f, 1.0f}},
        {"lock at 1", false, 1.0f, false, false, false, 0, lock, {1.0f, 0.35f, 0.3f, 1.0f}},
        {"zone without access", false, 0, true, false, true, 0, zone, warning},
        {"cleared off the strip", false, 0, true, true, false, 0, zone, warning},
        {"cleared on the strip", false, 0, true, true, true, 0, nullptr, {}},
        {"cleared on the strip, alarm", false, 0, true, true, true, 3, zone, warning},
        {"outside the zone", false, 0, false, false, false, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        dv::SentinelBase& base = game->sentinelBase;
        base.missileInbound = c.missile;
        base.enemyLock = c.enemyLock;
        base.inRegion = c.inZone;
        base.alarmTimer = c.alarm;
        game->sequence.islandAccess = c.access;
        // Airstrip area A, or just east of both areas.
        dv::Transform& t = *game->entities.transform(game->entities.playerCharacterId);
        // x 900 lies on the airstrip and x 1130 just east of it, so the onStrip flag alone decides
        // which side the player stands on.
        t.position = c.onStrip ? dv::Vec3{900, 5, 1700} : dv::Vec3{1130, 5, 1700};
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        // c.text points at one of these same three strings, so comparing pointers picks the one
        // banner expected in the case.
        for (const char* s : {missile, lock, zone}) {
            const dv::DrawnText* drawn = hud.text(s);
            EXPECT_EQ(drawn != nullptr, c.text == s) << c.name << ": " << s;
            if (!drawn || c.text != s) continue;
            EXPECT_TRUE(sameColour(drawn->colour, c.colour)) << c.name;
            // The banner box is 13.2 units a character plus 30, centred, with the text 15 in. For
            // the missile banner of 24 characters: w = 346.8 and x = (1920 - 346.8) / 2 + 15 =
            // 801.6, at y = 171.
            const float w = 13.2f * float(std::string(s).size()) + 30;
            EXPECT_FLOAT_EQ(drawn->x, (W - w) / 2 + 15) << c.name;
            EXPECT_FLOAT_EQ(drawn->y, 0.15f * H + 9) << c.name;
        }
        // The notice on foot comes without any flight panel.
        EXPECT_FALSE(hud.has("TREM ALTO")) << c.name;
    }
}

TEST_F(AircraftHudTest, WeaponPanelModeAndLockColours) {
    struct Case {
        bool automatic;
        float lock;
        const char* mode;
        dv::Vec4 colour;
    };
    // The rows bracket the lock thresholds: 0.38 is already partial and 0.9 already locked, while
    // 0.89 stays partial. In manual mode the lock level is not named and the text stays red.
    const Case cases[] = {
        {false, 0.95f, "MANUAL    06", red},
        {true, 0.2f, "AUTO / SEM TRAVA    06", pale},
        {true, 0.38f, "AUTO / PARCIAL    06", warning},
        {true, 0.89f, "AUTO / PARCIAL    06", warning},
        {true, 0.9f, "AUTO / TRAVADO    06", red},
    };
    // Types 1 and 3 are the armed jets; type 0, checked at the end, has no panel.
    for (int type : {1, 3}) {
        fly(type);
        for (const Case& c : cases) {
            game->sentinelBase.lockMode = c.automatic;
            game->sentinelBase.lockLevel = c.lock;
            // Six missiles appear padded to two digits, as "06", in every mode text.
            game->sentinelBase.missilesLeft = 6;
            DrawnHud hud = drawHudFrame(*game, hudFrame());
            const dv::DrawnText* mode = hud.text(c.mode);
            ASSERT_NE(mode, nullptr) << c.mode;
            EXPECT_TRUE(sameColour(mode->colour, c.colour)) << c.mode;
            // Two rectangles start at the lock bar's corner (1626, 458.2): its background, then
            // the fill, which is lock x 248 wide, e.g. 0.38 gives 94.24.
            std::vector<hudtest::Rect> bar = hud.rectsAt(W - 306 + 12, 0.39f * H + 37);
            ASSERT_EQ(bar.size(), 2u);
            EXPECT_NEAR(bar[1].w, c.lock * 248, 1e-3f);
            // The reticle's left tick, at the centre just above the middle.
            EXPECT_EQ(hud.rectsAt(W / 2 - 25, 0.49f * H - 1).size(), 1u) << c.mode;
        }
    }
    // The light aircraft and the airliner carry no weapons.
    fly(0);
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("MANUAL    06"));
}

TEST(AircraftReticle, FollowsTheTargetWithinTheMargin) {
    const dv::Mat4 identity{1.0f};
    dv::Mat4 behind{1.0f};
    behind[15] = 0.0f; // clip.w = 0: the target lies behind the camera
    // Clip x maps to (x / 2 + 0.5) W.
    auto clipX = [](float screenX) { return screenX / W * 2 - 1; };
    struct Case {
        const char* name;
        const dv::Mat4* m;
        bool target;
        dv::Vec3 p;
        dv::Vec2 centre;
    };
    // Clip y maps to (0.5 - y / 2) H, so 0.5 gives 0.25 H. The centre is kept 34 units inside
    // every edge: screen x 5 becomes 34, and (3, -3) lands at (W - 34, H - 34). With no target, or
    // one behind, it stays at (W / 2, 0.49 H).
    const Case cases[] = {
        {"no target", &identity, false, {}, {W / 2, 0.49f * H}},
        {"behind", &behind, true, {0.5f, 0.5f, 0}, {W / 2, 0.49f * H}},
        {"in view", &identity, true, {clipX(700), 0.5f, 0}, {700.0f, 0.25f * H}},
        {"at x 5", &identity, true, {clipX(5), 0, 0}, {34.0f, 0.5f * H}},
        {"past the corner", &identity, true, {3, -3, 0}, {W - 34, H - 34}},
    };
    for (const Case& c : cases) {
        // A null target pointer is the no-target case.
        dv::Vec2 at = dv::reticleCentre(*c.m, c.target ? &c.p : nullptr, W, H);
        EXPECT_NEAR(at.x, c.centre.x, 1e-2f) << c.name;
        EXPECT_NEAR(at.y, c.centre.y, 1e-2f) << c.name;
    }
}

TEST_F(AircraftHudTest, FlightPanelReadings) {
    dv::Aircraft& a = fly(0);
    a.heading = -0.1f;
    a.velocity = {0, 2.5f, -50};
    a.throttle = 0.5f;
    a.fuel = 0.1f;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    // 50 m/s is 180 KM/H, the climb is the vertical velocity, and a heading of -0.1 rad is 354.3
    // degrees, shown as 354.
    for (const char* s : {"TUCANO", "180 KM/H", "SUBIDA +2.5 M/S", "RUMO 354", "TREM ALTO"})
        EXPECT_TRUE(hud.has(s)) << s;
    // Over open water the altitude counts from -0.72 m, not the sea floor.
    ASSERT_LT(dv::groundHeight(overSea + dv::Vec3{0, 40, 0}), -0.72f);
    char altitude[32];
    // 300 - 1.25 + 0.72 = 299.47, which prints as " 299" in the four-wide field.
    std::snprintf(altitude, sizeof altitude, "ALTITUDE %4.0f M", double(300 - 1.25f + 0.72f));
    EXPECT_TRUE(hud.has(altitude)) << altitude;
    // Throttle fill in cyan, the low fuel fill in red.
    std::vector<hudtest::Rect> throttle = hud.rectsAt(116, H - 248 + 136);
    ASSERT_EQ(throttle.size(), 2u);
    EXPECT_FLOAT_EQ(throttle[1].w, 95);
    std::vector<hudtest::Rect> fuel = hud.rectsAt(116, H - 248 + 151);
    ASSERT_EQ(fuel.size(), 2u);
    EXPECT_TRUE(sameColour(fuel[1].colour, red));

    // Past the vertical the heading turns by 180.
    a.pitch = 2.0f;
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("RUMO 174"));
    a.pitch = 0;
    a.heading = 6.27f; // 359.2 degrees rounds to 359
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("RUMO 359"));
    a.heading = 6.28f; // 359.8 rounds past 359 to 000
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("RUMO 000"));
}

TEST_F(AircraftHudTest, StatusLineCases) {
    const char* takeOff = "SHIFT MOTOR / S PARA DECOLAR";
    const char* flying = "A/D GIRA / ALT+A/D FAZ TONEL";
    const char* stall = "ESTOL! ACELERE / BAIXE O NARIZ";
    struct Case {
        const char* name;
        int type;
        bool landed, wingLost, inverted;
        float fuel, failure, speed, clock;
        const char* text;
        dv::Vec4 colour;
    };
    // Order of the status line: a lost wing first; inverted only in flight; no fuel; engine
    // failure; the helicopter's hint; then the stall warning at 20 m/s, which alternates with the
    // flying hint over the clock (shown at 0.34, gone at 0.36, back at 0.61). At 28.4 m/s there is
    // no stall.
    const Case cases[] = {
        {"wing lost, landed", 0, true, true, false, 1, 0, 0, 0.1f, "ASA PERDIDA! NIVELE O AVIAO", red},
        {"inverted", 0, false, false, true, 1, 0, 50, 0.1f, "INVERTIDO / EMPURRE O NARIZ", cyan},
        {"landed never inverted", 0, true, false, true, 1, 0, 0, 0.1f, takeOff, pale},
        {"out of fuel, landed", 0, true, false, false, 0, 0, 0, 0.1f, "SEM COMBUSTIVEL", red},
        {"engine failure", 0, false, false, false, 1, 0.03f, 50, 0.1f, "FALHA NO MOTOR / VOLTE A COSTA", red},
        {"helicopter landed", 4, true, false, false, 1, 0, 0, 0.1f, "SHIFT/CTRL ALTURA / J L GIRO", cyan},
        {"stall warning", 0, false, false, false, 1, 0, 20, 0.34f, stall, red},
        {"stall hint phase", 0, false, false, false, 1, 0, 20, 0.36f, flying, pale},
        {"stall next period", 0, false, false, false, 1, 0, 20, 0.61f, stall, red},
        {"fast enough", 0, false, false, false, 1, 0, 28.4f, 0.1f, flying, pale},
        {"landed", 0, true, false, false, 1, 0, 0, 0.1f, takeOff, pale},
    };
    for (const Case& c : cases) {
        dv::Aircraft& a = fly(c.type, overSea, c.speed);
        a.landed = c.landed;
        // The wing loss is modelled by the left wing alone.
        a.leftWing = !c.wingLost;
        // A roll of pi puts the aircraft upside down.
        a.roll = c.inverted ? dv::pi : 0.0f;
        a.fuel = c.fuel;
        a.engineFailure = c.failure;
        game->clock = c.clock;
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        const dv::DrawnText* status = statusText(hud);
        ASSERT_NE(status, nullptr) << c.name;
        EXPECT_EQ(status->text, c.text) << c.name;
        EXPECT_TRUE(sameColour(status->colour, c.colour)) << c.name;
        // A landed aircraft shows its gear down, even high above the sea.
        if (c.landed) {
            EXPECT_TRUE(hud.has("TREM BAIXO")) << c.name;
        }
    }
    // Less than 18 m over the ground the gear reads down in flight too.
    const float ground = dv::groundHeight({1700, 100, -600});
    // 17.9 m and 18.1 m sit just either side of the 18 m limit.
    fly(0, {1700, ground + 17.9f, -600});
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("TREM BAIXO"));
    fly(0, {1700, ground + 18.1f, -600});
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("TREM ALTO"));
}

}
