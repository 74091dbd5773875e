/*
 * Checks the text form of a career: parseCareer reads key=value lines into a Career, and
 * serializeCareer writes one back. A local helper parses into a default-built career, so each test
 * can see which fields a line changed and which kept new-career values such as money 500 and ammo
 * 0 60 0 0. The tests cover numbers held in range, flag strings kept at their table sizes, a later
 * line of a key replacing an earlier one, a round trip through the writer, and the CareerTextGaps
 * report of what a damaged text lost.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/career.h"
#include "gameplay/collectables.h"
#include "gameplay/missions.h"

namespace {

// Parses into a default-built career and returns it whatever parseCareer reports. The report is
// written only when a pointer is given, so callers that check only the fields can pass nothing.
dv::Career parsed(const std::string& text, bool* result = nullptr) {
    dv::Career c;
    bool r = dv::parseCareer(c, text);
    if (result) *result = r;
    return c;
}

}

TEST(CareerText, Money) {
    bool ok = false;
    // A negative amount still reads and is raised to 0. The ammo checked next is the new career's,
    // untouched by a money-only text.
    dv::Career c = parsed("money=-50", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.money, 0);
    EXPECT_EQ(c.ammo, (std::array<int32_t, 4>{0, 60, 0, 0}));
    // Leading digits are read and the rest of the value is dropped, so 12abc gives 12.
    EXPECT_EQ(parsed("money=12abc").money, 12);
    // None of these gives a money reading: no digits, a number past 32 bits, a key in the wrong
    // case, a space before the equals sign, or no money line at all. The call reports false and
    // money stays at the new career's 500.
    for (const char* text : {"money=abc", "money=99999999999", "Money=7", "money =7", "missions=1"}) {
        dv::Career k = parsed(text, &ok);
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(k.money, 500) << text;
    }
}

TEST(CareerText, FlagsAndNumbers) {
    // Besides one line of each kind, the text has a line with no equals sign, an empty line and an
    // unknown key, and none of them disturbs the rest.
    dv::Career c = parsed("missions=101\nshells=" + std::string(60, '1') + "\nammo=1 800 -3 2\nsupplies=255\n"
                          "cargo=5\npotions=1 2 x 4\nbogus\n\nunknown=3");
    // The 3-digit missions string sets flags 0 to 2 and leaves the rest at 0. The 60-character
    // shells string is cut to the shell table's length, so neither list changes size.
    EXPECT_EQ(c.missionsDone.size(), dv::missionTable().size());
    EXPECT_EQ(c.missionsDone[0], 1);
    EXPECT_EQ(c.missionsDone[1], 0);
    EXPECT_EQ(c.missionsDone[2], 1);
    EXPECT_EQ(c.missionsDone[3], 0);
    EXPECT_EQ(c.shellsFound.size(), dv::shellTable().size());
    // Each ammo count is held in range: 800 comes down to 720 and -3 goes up to 0.
    EXPECT_EQ(c.ammo, (std::array<int32_t, 4>{1, 720, 0, 2}));
    // 255 reads as 31.
    EXPECT_EQ(c.supplies, 31u);
    EXPECT_EQ(c.cargo[0], 5);
    EXPECT_EQ(c.cargo[1], 0);
    // The potions list stops at the x, so the 4 after it is never read and the fourth slot stays
    // 0.
    EXPECT_EQ(c.potions[0], 1);
    EXPECT_EQ(c.potions[1], 2);
    EXPECT_EQ(c.potions[3], 0);
    // A parsed career is not marked to be saved, unlike a new or reset one.
    EXPECT_EQ(c.dirty, 0);
    // A short list sets only its first entries, and the rest keep new-career values.
    EXPECT_EQ(parsed("ammo=5").ammo, (std::array<int32_t, 4>{5, 60, 0, 0}));
}

// A later line with the same key stands alone: what it does not hold is
// back at the new career's value, not left from the earlier line.
TEST(CareerText, ARepeatedKeyOverridesTheEarlierLineWhole) {
    dv::Career c = parsed("missions=111\nmissions=1\ngold=111111\ngold=01\nammo=10 20 30 40\nammo=5\n"
                          "cargo=7 8 9\ncargo=x\npotions=1 2 3 4 5 6\npotions=9 9\nsupplies=31\nsupplies=2\n"
                          "money=700\nmoney=abc\n");
    // missions=1 replaces 111 whole, so flags 1 and 2 are 0 again.
    EXPECT_EQ((std::vector<uint8_t>(c.missionsDone.begin(), c.missionsDone.begin() + 3)),
              (std::vector<uint8_t>{1, 0, 0}));
    // The gold line fills lootTaken, and 01 replaces 111111.
    EXPECT_EQ(c.lootTaken, (std::array<uint8_t, 6>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(c.ammo, (std::array<int32_t, 4>{5, 60, 0, 0}));
    // cargo=x reads nothing, yet it still wipes the 7 8 9 of the earlier line.
    EXPECT_EQ(c.cargo, (std::array<int32_t, 3>{0, 0, 0}));
    // Two potions replace six, so the other four go back to 0.
    EXPECT_EQ(c.potions, (std::array<int32_t, 6>{9, 9, 0, 0, 0, 0}));
    EXPECT_EQ(c.supplies, 2u);
    // A money line that does not read is ignored, so the earlier one stands.
    EXPECT_EQ(c.money, 700);
}

TEST(CareerText, RoundTrip) {
    dv::Career c;
    // A reset marks the career to be saved.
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
    // Money is written first and missions next, one digit per flag; here only flag 4 is set.
    EXPECT_EQ(text.rfind("money=777\nmissions=00001", 0), 0u);
    // Every list number, the last one included, is followed by a space before the newline.
    EXPECT_NE(text.find("\nammo=3 4 5 6 \n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    dv::Career back;
    // Starting from money 1 shows that the parse writes the value, rather than leaving a default
    // that happens to match.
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
    // 255 and 4294967295 both come out as 31, and a leading space with trailing letters still
    // gives 12. No digits or an empty value give 0.
    for (const auto& [value, supplies] : cases)
        EXPECT_EQ(parsed(std::string("supplies=") + value).supplies, supplies) << value;
}

TEST(CareerText, FlagListsKeepTheirTableSizes) {
    // 30 mission flags are more than the table holds, so the extra ones are dropped and every
    // mission counts as done. Eight gold flags fill all six loot slots.
    dv::Career c = parsed("missions=" + std::string(30, '1') + "\nsights=1x1\ngold=11111111");
    EXPECT_EQ(c.missionsDone, std::vector<uint8_t>(dv::missionTable().size(), 1));
    EXPECT_EQ(dv::countDoneMissions(c), int(dv::missionTable().size()));
    EXPECT_EQ(c.sightsSeen.size(), dv::sightsTable().size());
    // In sights=1x1 the x reads as an unset flag and the scan goes on, so flags 0 and 2 are set.
    EXPECT_EQ(c.sightsSeen[0] + c.sightsSeen[1] + c.sightsSeen[2], 2);
    EXPECT_EQ(c.lootTaken, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 1}));
    // With no shells line, every shell stays unfound.
    EXPECT_EQ(dv::countShellsFound(c), 0);
    // A new career is built with every list at its table's size, and is to be saved.
    const dv::Career fresh;
    EXPECT_EQ(fresh.shellsFound.size(), dv::shellTable().size());
    EXPECT_EQ(fresh.dirty, 1);
    EXPECT_EQ(fresh.money, 500);
}

// What a damaged file lost: the parse still reads what it can, and says what
// it could not, so that the player's file is copied before it is saved over.
TEST(CareerText, GapsOfADamagedText) {
    dv::Career c;
    dv::resetCareer(c);
    c.money = 12345;
    c.missionsDone.assign(c.missionsDone.size(), 1);
    // The full text of a reset career with money 12345 and every mission done. Each case below
    // damages a copy of it.
    const std::string whole = dv::serializeCareer(c);
    const size_t moneyEnd = whole.find('\n');
    struct Case {
        const char* name;
        std::string text;
        int32_t unreadLines, missingKeys;
        bool cutOff;
    };
    std::string badByte = whole;
    // Index 6 is the first digit after money=, so the money line can no longer be read.
    badByte[6] = 'x';
    std::string nul = whole;
    // A NUL among the digits also makes the money line count as unread.
    nul[7] = '\0';
    std::string flagsShort = whole;
    // Drops the last missions digit, the character just before the shells line, which leaves that
    // flag list one short.
    flagsShort.erase(whole.find("\nshells=") - 1, 1);
    // Nine keys are looked for, so an empty text misses all nine. The truncated text is money=123
    // with no newline: it reads, so the other 8 keys are missing and the text counts as cut off.
    // Cut just after the money line's newline, the same 8 are missing but nothing is cut off.
    // Joining the first two lines makes one unreadable line and loses the missions key. Unknown
    // keys and stray lines each count as unread, and an empty line does not.
    const Case cases[] = {
        {"whole", whole, 0, 0, false},
        {"bad byte in money", badByte, 1, 0, false},
        {"lost newline", whole.substr(0, moneyEnd) + whole.substr(moneyEnd + 1), 1, 1, false},
        {"NUL in money", nul, 1, 0, false},
        {"truncated", whole.substr(0, moneyEnd - 2), 0, 8, true},
        {"cut after a line", whole.substr(0, moneyEnd + 1), 0, 8, false},
        {"one flag short", flagsShort, 1, 0, false},
        {"unknown key and stray line", whole + "bonus=1\nstray\n\n", 2, 0, false},
        {"trailing junk in a list", whole + "ammo=1 2 3 4 x\n", 1, 0, false},
        {"empty", "", 0, 9, false},
    };
    for (const Case& k : cases) {
        dv::Career read;
        dv::CareerTextGaps gaps;
        // Set to -1 first, so the check proves that the parse writes this count itself.
        gaps.unreadLines = -1;
        dv::parseCareer(read, k.text, &gaps);
        EXPECT_EQ(gaps.unreadLines, k.unreadLines) << k.name;
        EXPECT_EQ(gaps.missingKeys, k.missingKeys) << k.name;
        EXPECT_EQ(gaps.cutOff, k.cutOff) << k.name;
        // any() is false only for the whole text and true for every damaged case.
        EXPECT_EQ(gaps.any(), std::string(k.name) != "whole") << k.name;
    }
}
