#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/career.h"
#include "gameplay/collectables.h"
#include "gameplay/missions.h"

namespace {

dv::Career parsed(const std::string& text, bool* result = nullptr) {
    dv::Career c;
    bool r = dv::parseCareer(c, text);
    if (result) *result = r;
    return c;
}

}

TEST(CareerText, Money) {
    bool ok = false;
    dv::Career c = parsed("money=-50", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.money, 0);
    EXPECT_EQ(c.ammo, (std::array<int32_t, 4>{0, 60, 0, 0}));
    EXPECT_EQ(parsed("money=12abc").money, 12);
    for (const char* text : {"money=abc", "money=99999999999", "Money=7", "money =7", "missions=1"}) {
        dv::Career k = parsed(text, &ok);
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(k.money, 500) << text;
    }
}

TEST(CareerText, FlagsAndNumbers) {
    dv::Career c = parsed("missions=101\nshells=" + std::string(60, '1') + "\nammo=1 800 -3 2\nsupplies=255\n"
                          "cargo=5\npotions=1 2 x 4\nbogus\n\nunknown=3");
    EXPECT_EQ(c.missionsDone.size(), dv::missionTable().size());
    EXPECT_EQ(c.missionsDone[0], 1);
    EXPECT_EQ(c.missionsDone[1], 0);
    EXPECT_EQ(c.missionsDone[2], 1);
    EXPECT_EQ(c.missionsDone[3], 0);
    EXPECT_EQ(c.shellsFound.size(), dv::shellTable().size());
    EXPECT_EQ(c.ammo, (std::array<int32_t, 4>{1, 720, 0, 2}));
    EXPECT_EQ(c.supplies, 31u);
    EXPECT_EQ(c.cargo[0], 5);
    EXPECT_EQ(c.cargo[1], 0);
    EXPECT_EQ(c.potions[0], 1);
    EXPECT_EQ(c.potions[1], 2);
    EXPECT_EQ(c.potions[3], 0);
    EXPECT_EQ(c.dirty, 0);
    EXPECT_EQ(parsed("ammo=5").ammo, (std::array<int32_t, 4>{5, 60, 0, 0}));
}

TEST(CareerText, RoundTrip) {
    dv::Career c;
    dv::resetCareer(c);
    EXPECT_EQ(c.dirty, 1);
    c.money = 777;
    c.missionsDone[4] = 1;
    c.shellsFound.back() = 1;
    c.sightsSeen[11] = 1;
    c.lootTaken[2] = 1;
    c.supplies = 9;
    c.ammo = {3, 4, 5, 6};
    c.cargo = {100, 200, 300};
    c.potions = {1, 2, 3, 4, 5, 6};
    std::string text = dv::serializeCareer(c);
    EXPECT_EQ(text.rfind("money=777\nmissions=00001", 0), 0u);
    EXPECT_NE(text.find("\nammo=3 4 5 6 \n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    dv::Career back;
    back.money = 1;
    EXPECT_TRUE(dv::parseCareer(back, text));
    EXPECT_EQ(back.money, c.money);
    EXPECT_EQ(back.missionsDone, c.missionsDone);
    EXPECT_EQ(back.shellsFound, c.shellsFound);
    EXPECT_EQ(back.sightsSeen, c.sightsSeen);
    EXPECT_EQ(back.lootTaken, c.lootTaken);
    EXPECT_EQ(back.supplies, c.supplies);
    EXPECT_EQ(back.ammo, c.ammo);
    EXPECT_EQ(back.cargo, c.cargo);
    EXPECT_EQ(back.potions, c.potions);
}

TEST(CareerText, SuppliesAreAnUnsignedNumber) {
    // A sign or a number past 32 bits reads as nothing, never as every item.
    const std::pair<const char*, uint32_t> cases[] = {
        {"255", 31},  {"9", 9},        {" 12abc", 12}, {"-1", 0},         {"+4", 0},
        {"abc", 0},   {"", 0},         {"4294967295", 31}, {"4294967296", 0}, {"99999999999999999999", 0},
    };
    for (const auto& [value, supplies] : cases)
        EXPECT_EQ(parsed(std::string("supplies=") + value).supplies, supplies) << value;
}

TEST(CareerText, FlagListsKeepTheirTableSizes) {
    dv::Career c = parsed("missions=" + std::string(30, '1') + "\nsights=1x1\ngold=11111111");
    EXPECT_EQ(c.missionsDone, std::vector<uint8_t>(dv::missionTable().size(), 1));
    EXPECT_EQ(dv::countDoneMissions(c), int(dv::missionTable().size()));
    EXPECT_EQ(c.sightsSeen.size(), dv::sightsTable().size());
    EXPECT_EQ(c.sightsSeen[0] + c.sightsSeen[1] + c.sightsSeen[2], 2);
    EXPECT_EQ(c.lootTaken, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(dv::countShellsFound(c), 0);
    // A new career is built with every list at its table's size, and is to be saved.
    const dv::Career fresh;
    EXPECT_EQ(fresh.shellsFound.size(), dv::shellTable().size());
    EXPECT_EQ(fresh.dirty, 1);
    EXPECT_EQ(fresh.money, 500);
}
