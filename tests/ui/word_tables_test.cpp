/*
 * Tests the word tables. A radio line is translated only when it matches a table entry exactly,
 * route status names come by index with an empty text outside the known range, and scenario titles
 * fall back to PELIMAR for indices past the table or below zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/word_tables.h"

namespace {

TEST(WordTables, RadioLinesTranslateOnlyExactMatchesInEnglish) {
    const char* line = dv::radioLines[10].pt;
    // In Portuguese the very same pointer comes back.
    EXPECT_EQ(dv::translateRadioLine(line, false), line);
    EXPECT_STREQ(dv::translateRadioLine(line, true), "UNIT: PIT MANEUVER!");
    EXPECT_STREQ(dv::translateRadioLine("CENTRAL: REFORCOS A CAMINHO", true), "DISPATCH: BACKUP ON THE WAY");
    const std::string trailing = std::string(line) + " ";
    // A trailing space or one missing character is no match, so the input pointer itself is
    // returned.
    EXPECT_EQ(dv::translateRadioLine(trailing.c_str(), true), trailing.c_str());
    const std::string shorter(line, std::string(line).size() - 1);
    EXPECT_EQ(dv::translateRadioLine(shorter.c_str(), true), shorter.c_str());
}

TEST(WordTables, StatusNamesAndSceneTitles) {
    struct Case {
        int32_t value;
        const char* pt;
        const char* en;
    };
    // Status 0, and any value past 4 or below zero, has no name.
    const Case statuses[] = {{0, "", ""}, {1, "PELAS RUAS", "VIA ROADS"}, {4, "VOCE CHEGOU", "DESTINATION REACHED"},
                             {5, "", ""}, {-1, "", ""}};
    for (const Case& c : statuses) {
        EXPECT_STREQ(dv::routeStatusName(c.value, false), c.pt) << c.value;
        EXPECT_STREQ(dv::routeStatusName(c.value, true), c.en) << c.value;
    }
    const Case scenes[] = {{0, "CIDADE ABERTA", "OPEN CITY"},
                           {29, "CAUSEWAY / PELIMAR BEACH", "CAUSEWAY / PELIMAR BEACH"},
                           {30, "AEROPORTO DE PELIMAR", "PELIMAR AIRPORT"},
                           {31, "PELIMAR", "PELIMAR"},
                           {-1, "PELIMAR", "PELIMAR"}};
    for (const Case& c : scenes) {
        EXPECT_STREQ(dv::scenarioTitle(c.value, false), c.pt) << c.value;
        EXPECT_STREQ(dv::scenarioTitle(c.value, true), c.en) << c.value;
    }
}

}
