// The wanted level: stars from heat, crimes and their cooldowns, decay, the
// search, the bust by a patrol car and the dispatch of cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game.h"
#include "people/people.h"
#include "people/police_local.h"
#include "support/placing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

// One tick is 1/120 s, so tick counts in these tests convert to seconds by dividing by 120: 599
// ticks is about 4.99 s and 145 ticks about 1.21 s.
constexpr float dt = 1.0f / 120.0f;

// All tests share one game. SetUp resets it to a quiet city before each test. Tests that loop over
// table rows call SetUp again themselves, so every row starts from that state.
class WantedTest : public dvtest::SharedGameTest<WantedTest> {
protected:
    void SetUp() override { dvtest::resetQuietCity(*game); }

    // The radio text may be null. Mapping null to an empty string lets the tests compare it with
    // string literals, and avoids building a std::string from a null pointer.
    static std::string radio() { return game->radio.text ? game->radio.text : ""; }

    // Every unit taken, far away and driving off: none can see or be sent.
    static void occupyUnits() {
        // Each unit is overwritten with a default unit, then made active in the Leave state. The
        // units are spaced 10 m apart along x from (1000, 0, 1000), far from the player.
        for (int i = 0; i < policeUnitCount; ++i) {
            PoliceUnit& u = game->policeUnits[size_t(i)];
            u = PoliceUnit{};
            u.active = true;
            u.state = PoliceState::Leave;
            u.transform.position = {1000.0f + 10.0f * float(i), 0, 1000};
        }
    }

    static Vec3 player() { return game->playerTransform()->position; }
};

TEST_F(WantedTest, StarsFollowTheHeatThresholds) {
    struct Row {
        float heat;
        int stars;
    };
    // The rows bracket the thresholds at 1, 2.6 and 4.3. At 9 the level is 5, and 12 shows that
    // heat above 9 still gives 5 stars.
    constexpr Row rows[] = {{0.99f, 0}, {1, 1}, {2.59f, 1}, {2.6f, 2}, {4.3f, 3}, {6.39f, 3}, {9, 5}, {12, 5}};
    for (Row r : rows) {
        // Clearing the level also zeroes the heat, so each row's addHeat starts from nothing.
        setWantedLevel(*game, 0);
        addHeat(*game, r.heat, {});
        EXPECT_EQ(game->wanted.stars, r.stars) << r.heat;
    }
}

TEST_F(WantedTest, EachRiseAnnouncesItsLevel) {
    const char* lines[] = {"CENTRAL: SUSPEITO IDENTIFICADO. PARADO, POLICIA!",
                           "CENTRAL: PERSEGUICAO AUTORIZADA. PODEM ABALROAR",
                           "CENTRAL: TODAS AS UNIDADES. MONTEM BLOQUEIOS", "CENTRAL: REFORCOS A CAMINHO",
                           "CENTRAL: PRIORIDADE MAXIMA. TODAS AS VIATURAS"};
    // Each value is the lowest heat for star count n: 1, 2.6, 4.3, 6.4 and 9. Adding it from zero
    // therefore lands exactly on level n.
    constexpr float heat[] = {1, 2.6f, 4.3f, 6.4f, 9};
    for (int n = 1; n <= 5; ++n) {
        setWantedLevel(*game, 0);
        game->radio = {};
        addHeat(*game, heat[n - 1], {7, 0, 7});
        EXPECT_EQ(game->wanted.stars, n);
        EXPECT_EQ(radio(), lines[n - 1]);
        EXPECT_FLOAT_EQ(game->radio.timer, 4);
        EXPECT_FLOAT_EQ(game->wanted.bannerTimer, 3);
        // The first star starts from where the crime was reported.
        EXPECT_EQ(game->wanted.lastKnownPosition, (Vec3{7, 0, 7}));
    }
    // Heat that keeps the level says nothing.
    game->radio = {};
    // After the loop the level is 5 at heat 9. Another 0.5 keeps it at 5, so the radio stays null.
    addHeat(*game, 0.5f, {});
    EXPECT_EQ(game->radio.text, nullptr);
}

TEST_F(WantedTest, SetWantedLevelClampsAndClearingSendsUnitsAwaySilently) {
    Game& g = *game;
    // Seven stars clamp to 5, and the heat is set to 9, the five-star threshold. Further down, -1
    // clamps to 0 and zeroes the heat.
    setWantedLevel(g, 7);
    EXPECT_EQ(g.wanted.stars, 5);
    EXPECT_FLOAT_EQ(g.wanted.heat, 9);
    EXPECT_EQ(radio(), "CENTRAL: PRIORIDADE MAXIMA. TODAS AS VIATURAS");
    // An active unit 0 is needed to show that clearing the level switches it to Leave.
    spawnPoliceCar(g, true);
    ASSERT_TRUE(g.policeUnits[0].active);
    g.radio = {};
    setWantedLevel(g, -1);
    EXPECT_EQ(g.wanted.stars, 0);
    EXPECT_EQ(g.wanted.heat, 0);
    EXPECT_EQ(g.policeUnits[0].state, PoliceState::Leave);
    EXPECT_EQ(g.radio.text, nullptr);
    EXPECT_EQ(g.wanted.bannerTimer, 0);
    // The same level again is announced again.
    setWantedLevel(g, 2);
    g.radio = {};
    // Unlike addHeat, setWantedLevel announces even when the level does not change.
    setWantedLevel(g, 2);
    EXPECT_EQ(radio(), "CENTRAL: PERSEGUICAO AUTORIZADA. PODEM ABALROAR");
}

TEST_F(WantedTest, CrimeCooldownsAndUnseenCrimes) {
    Game& g = *game;
    // With every unit far away and leaving, no patrol car can see the crimes below.
    occupyUnits();
    // No police saw it and nobody stands near: forgotten, no cooldown.
    reportCrime(g, CrimeKind::PedestrianAssaulted, player(), pedestrianSlotCount);
    EXPECT_EQ(g.wanted.heat, 0);
    EXPECT_EQ(g.wanted.crimeCooldowns[4], 0);
    // A direct witness of an unseen crime starts the cooldown; the heat waits
    // for the report.
    const int witness = g.pedestrians.spawnAt(player() + Vec3{3, 0, 0}, 0, {}, 0);
    reportCrime(g, CrimeKind::PedestrianStruck, player(), witness);
    EXPECT_EQ(g.wanted.heat, 0);
    EXPECT_FLOAT_EQ(g.wanted.crimeCooldowns[0], 0.45f);
    // An assault on an officer always counts, seen or not, and officers
    // remember it for 40 s.
    reportCrime(g, CrimeKind::OfficerAssaulted, player(), pedestrianSlotCount);
    // One officer assault adds 1.15 heat, which is above the one-star threshold of 1.
    EXPECT_FLOAT_EQ(g.wanted.heat, 1.15f);
    EXPECT_EQ(g.wanted.stars, 1);
    EXPECT_FLOAT_EQ(g.combat.officerAssaultTimer, 40);
    // Within the kind's cooldown a second one adds nothing; after it, it counts.
    reportCrime(g, CrimeKind::OfficerAssaulted, player(), pedestrianSlotCount);
    EXPECT_FLOAT_EQ(g.wanted.heat, 1.15f);
    // 145 ticks (about 1.21 s) outlast this kind's cooldown. The five-second heat hold keeps the
    // first 1.15 from decaying, so the sum is 2.3.
    for (int i = 0; i < 145; ++i) updateWantedLevel(g, dt);
    reportCrime(g, CrimeKind::OfficerAssaulted, player(), pedestrianSlotCount);
    EXPECT_FLOAT_EQ(g.wanted.heat, 2.3f);
}

TEST_F(WantedTest, CrimesSeenByAPatrolCarCount) {
    Game& g = *game;
    spawnPoliceCar(g, true);
    setWantedLevel(g, 0);
    g.policeUnits[0].state = PoliceState::Respond;
    // The crime happens 6 m from a responding car, with pedestrian 96 as witness. A killing adds
    // 2.3 heat, below 2.6, so it gives one star.
    reportCrime(g, CrimeKind::PedestrianKilled, g.policeUnits[0].transform.position + Vec3{0, 0, -6}, 96);
    EXPECT_FLOAT_EQ(g.wanted.heat, 2.3f);
    EXPECT_EQ(g.wanted.stars, 1);
}

TEST_F(WantedTest, HeatIsHeldFiveSecondsThenDecays) {
    Game& g = *game;
    // 0.8 heat stays below the first star, so decay is seen without any level change.
    addHeat(g, 0.8f, {});
    ASSERT_EQ(g.wanted.stars, 0);
    // The hold runs out on the tick that reaches 5 s, which already decays.
    for (int i = 0; i < 599; ++i) updateWantedLevel(g, dt);
    EXPECT_FLOAT_EQ(g.wanted.heat, 0.8f);
    // The count starts at 1 to include the first decaying tick. The loop cap of 2000 ticks stops
    // the test if the heat never reaches zero.
    int ticks = 1;
    updateWantedLevel(g, dt);
    EXPECT_LT(g.wanted.heat, 0.8f);
    while (g.wanted.heat > 0 && ticks < 2000) {
        updateWantedLevel(g, dt);
        ++ticks;
    }
    // 0.8 / 0.09 = 8.89 s.
    EXPECT_NEAR(float(ticks) * dt, 8.89f, 0.02f);
}

TEST_F(WantedTest, SearchBeginsAfterThreeSecondsAndEndsJustPast26AtTwoStars) {
    Game& g = *game;
    // No car can see the player, so contact is lost at once and the search timer runs.
    occupyUnits();
    setWantedLevel(g, 2);
    int ticks = 0;
    bool searchAnnounced = false;
    float searchBegan = 0;
    while (g.wanted.stars > 0 && ticks < 5000) {
        updateWantedLevel(g, dt);
        ++ticks;
        if (!searchAnnounced && g.wanted.searching) {
            searchAnnounced = true;
            searchBegan = float(ticks) * dt;
            EXPECT_EQ(radio(), "CENTRAL: PERDEMOS CONTATO. VASCULHEM A AREA");
        }
    }
    // The search begins at about 360 ticks. A 1.5-tick tolerance allows for the tick on which the
    // threshold is crossed.
    EXPECT_NEAR(searchBegan, 3.0f, 1.5f * dt);
    const float ended = float(ticks) * dt;
    EXPECT_GT(ended, 26.0f);
    EXPECT_LE(ended, 26.0f + 1.5f * dt);
    EXPECT_EQ(radio(), "CENTRAL: BUSCA ENCERRADA. TODAS AS UNIDADES LIBERADAS");
    // Each counter rises by exactly one for a single search that ends in escape.
    EXPECT_EQ(g.counters[Counter::searches], 1);
    EXPECT_EQ(g.counters[Counter::evasions], 1);
    EXPECT_FALSE(g.wanted.arrested);
    EXPECT_FLOAT_EQ(g.wanted.bannerTimer, 3);
}

TEST_F(WantedTest, SeenAgainDuringTheSearch) {
    Game& g = *game;
    occupyUnits();
    setWantedLevel(g, 1);
    // 400 ticks (about 3.33 s) pass the three-second start of the search, which the assertion
    // confirms at one star.
    for (int i = 0; i < 400; ++i) updateWantedLevel(g, dt);
    ASSERT_TRUE(g.wanted.searching);
    PoliceUnit& u = g.policeUnits[0];
    u.state = PoliceState::Chase;
    u.seesPlayer = true;
    // One tick with a chasing, seeing car ends the search and resets its radius to 0.
    updateWantedLevel(g, dt);
    EXPECT_FALSE(g.wanted.searching);
    EXPECT_EQ(radio(), "UNIDADE: SUSPEITO AVISTADO DE NOVO!");
    EXPECT_EQ(g.wanted.searchRadius, 0);
}

// The bust: a slow player beside a seeing patrol car for 2.4 s.
TEST_F(WantedTest, BustByAPatrolCar) {
    struct Row {
        const char* name;
        float walking;  // m/s
        bool handsUp;
        bool officerPursuing;
        bool busted;
    };
    // Only the row that stands still, without raised hands and without an officer on foot already
    // pursuing, is busted.
    constexpr Row rows[] = {
        {"standing", 0, false, false, true},
        {"walking 4.5 m/s", 4.5f, false, false, false},
        {"hands up", 0, true, false, false},
        {"an officer pursues", 0, false, true, false},
    };
    for (const Row& r : rows) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, 1);
        g.wanted.footOfficerTimer = 100;
        const Vec3 p = player();
        PoliceUnit& u = g.policeUnits[0];
        // The car is placed 2.6 m along x and 6.5 m along -z from the player: sqrt(6.76 + 42.25),
        // about 7.0 m away.
        initPoliceUnit(u, p + Vec3{2.6f, 0, -6.5f}, 0, 0);
        u.state = PoliceState::Chase;
        u.seesPlayer = true;
        int walker = -1;
        // A walker 30 m away is put under pursuit and left out of the check below. Only a newly
        // stepped-out officer counts.
        if (r.officerPursuing) {
            walker = g.pedestrians.spawnAt(p + Vec3{-30, 0, 0}, 0, {}, 0);
            startOfficerPursuit(g, walker);
        }
        Character& c = *g.entities.character(g.entities.playerCharacterId);
        bool stepped = false;
        // 300 ticks are 2.5 s, just past the 2.4 s bust time. Velocity and hands-up are set again
        // on every tick before the update.
        for (int i = 0; i < 300 && !stepped; ++i) {
            c.velocity = {r.walking, 0, 0};
            g.surrender.handsUp = r.handsUp;
            updateWantedLevel(g, dt);
            for (int k = 0; k < pedestrianSlotCount; ++k)
                if (k != walker && g.pursuits[size_t(k)].state == PursuitState::Pursue) {
                    stepped = true;
                    // Out on the player's side of the car.
                    EXPECT_LT(g.pedestrians.slots[size_t(k)].position.x, u.transform.position.x) << r.name;
                    EXPECT_TRUE(g.pedestrians.slots[size_t(k)].officer) << r.name;
                    // The check follows update i+1, so that is the elapsed tick count. 2.4 s is
                    // 288 ticks, with a tolerance of ±2 ticks.
                    EXPECT_NEAR(float(i + 1) * dt, 2.4f, 2 * dt) << r.name;
                }
        }
        EXPECT_EQ(stepped, r.busted) << r.name;
        // No row leaves the player down, including the busted one.
        EXPECT_EQ(g.down.kind, DownKind::NotDown) << r.name;
    }
}

TEST_F(WantedTest, CarLimitsAndRoles) {
    struct Row {
        int stars;
        int limit;
    };
    for (Row r : {Row{2, 2}, Row{5, 6}}) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, r.stars);
        int most = 0;
        // 3000 ticks are 25 s. Resetting lostTimer on every tick keeps the search alive, so cars
        // are only dispatched and never released. The peak count of active, non-leaving cars must
        // equal the limit: 2 at two stars, 6 at five.
        for (int i = 0; i < 120 * 25; ++i) {
            updateWantedLevel(g, dt);
            // The cars stay put and unseeing; the search must not end first.
            g.wanted.lostTimer = 0;
            int out = 0;
            for (const PoliceUnit& u : g.policeUnits) out += u.active && u.state != PoliceState::Leave;
            most = std::max(most, out);
        }
        EXPECT_EQ(most, r.limit) << r.stars;
    }
    // Roles count the chasing cars out at the moment of the spawn.
    SetUp();
    setWantedLevel(*game, 5);
    for (int i = 0; i < 4; ++i) spawnPoliceCar(*game, true);
    constexpr int tactics[] = {0, 1, 2, 0};
    // Successive spawns see 0, 1, 2 and 3 chasing cars. role % 3 therefore reads 0, 1, 2 and then
    // wraps back to 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game->policeUnits[size_t(i)].role % 3, tactics[i]);
}

}
