/*
 * Runs the probe tool's world command and checks its text output. parseStages sorts each output
 * line by its first word: stage lines give one stage's figures and hash, kept in print order, and
 * the hash, lamp_posts, gate_groups and beach_sign_z lines each fill one field of a StageReport.
 * The test runs the probe with --stages and compares the stage order to a fixed list and each
 * stage's figures to stageTable. It then checks that a plain run prints no stage lines but the
 * same final hash and gate groups, and that a misspelt flag gives exit code 2 and the usage text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

struct StageLine {
    // A stage line that ends early leaves the fields after it at -1, because extraction on a
    // failed stream leaves its target untouched, so a short line fails the comparison with the
    // table.
    int64_t instances = -1;
    int64_t colliders = -1;
    int64_t lamps = -1;
    int64_t trees = -1;
    std::string hash;
};

struct StageReport {
    std::vector<std::string> order;
    std::map<std::string, StageLine> stages;
    std::string finalHash;
    std::string gateGroups;
    std::string lampPosts;
    std::string beachSignZ;
};

StageReport parseStages(const std::string& out) {
    StageReport r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "stage") {
            std::string name, k1, k2, k3, k4, k5;
            StageLine s;
            // Labels and values alternate, so the five labels land in k1..k5 and the values land
            // in the StageLine.
            words >> name >> k1 >> s.instances >> k2 >> s.colliders >> k3 >> s.lamps >> k4 >> s.trees >> k5 >> s.hash;
            // Joining the labels checks all five in one expectation; a renamed or missing label
            // changes the joined string.
            EXPECT_EQ(k1 + k2 + k3 + k4 + k5, "instancescolliderslampstreeshash") << line;
            r.order.push_back(name);
            r.stages[name] = s;
        } else if (key == "hash") {
            words >> r.finalHash;
        } else if (key == "lamp_posts") {
            words >> r.lampPosts;
        } else if (key == "gate_groups") {
            // getline keeps the rest of the line with its leading space, which is why the expected
            // groups below begin with a space.
            std::getline(words, r.gateGroups);
        } else if (key == "beach_sign_z") {
            words >> r.beachSignZ;
        }
    }
    return r;
}

// The build stages in order, with what each adds: instances, colliders, lamp
// instances and trees. The stages before the hand-placed sites of the coast
// and the island keep the figures they had before those sites were built.
struct StageFigures {
    const char* name;
    int64_t instances, colliders, lamps, trees;
};
// Rows cover the checked figures; street_decor, last in the order list below, is checked only
// through its hash.
constexpr StageFigures stageTable[] = {
    {"city_pass", 47558, 7532, 3373, 426},
    {"all_cells", 34998, 20197, 2363, 16520},
    {"piers", 1695, 798, 12, 0},
    {"basin_streets", 96, 0, 0, 0},
    {"street_strips", 152, 0, 0, 0},
    {"bridges", 4913, 2553, 51, 0},
    {"marina", 65, 30, 0, 0},
    {"lighthouse_ships", 29, 267, 1, 0},
    {"shore_dressing", 129, 64, 0, 0},
    {"shops", 88, 44, 10, 4},
    {"landing_stages", 77, 42, 12, 0},
    {"pier_shelter", 8, 6, 1, 0},
    {"sentinel_compound", 1199, 841, 258, 0},
    {"sentinel_hangar", 1096, 585, 240, 0},
    {"sentinel_garrison", 474, 401, 39, 0},
    {"sentinel_landmarks", 130, 73, 28, 0},
    {"city_landmarks", 173, 405, 21, 0},
    {"airport", 651, 606, 303, 0},
    {"bridge_pylons", 62, 5, 5, 0},
    {"beach_sign", 109, 14, 0, 0},
    {"ferris_civic", 34, 7, 10, 0},
    {"everglades_markers", 543, 1, 178, 0},
};

TEST(WorldProbe, StagesReportWhatEachAddsInBuildOrder) {
    dvtest::ProcessResult r = dvtest::runProbe({"world", "--stages"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    StageReport report = parseStages(r.out);
    const std::vector<std::string> order = {
        "city_pass", "all_cells", "piers", "basin_streets", "street_strips", "bridges", "marina",
        "lighthouse_ships", "shore_dressing", "shops", "landing_stages", "pier_shelter", "sentinel_compound",
        "sentinel_hangar", "sentinel_garrison", "sentinel_landmarks", "city_landmarks", "airport",
        "bridge_pylons", "beach_sign", "ferris_civic", "everglades_markers", "street_decor"};
    EXPECT_EQ(report.order, order);
    for (const StageFigures& f : stageTable) {
        // A stage the output lacks is inserted here default-built, so its -1 figures fail each
        // expectation.
        const StageLine& s = report.stages[f.name];
        EXPECT_EQ(s.instances, f.instances) << f.name;
        EXPECT_EQ(s.colliders, f.colliders) << f.name;
        EXPECT_EQ(s.lamps, f.lamps) << f.name;
        EXPECT_EQ(s.trees, f.trees) << f.name;
    }
    // The city, cells, piers, streets and bridges are built exactly as before.
    EXPECT_EQ(report.stages["bridges"].hash, "61f762cbf92f4413");
    // The last stage's hash must equal the final hash line.
    EXPECT_EQ(report.stages["street_decor"].hash, report.finalHash);

    // A plain run prints the same world, and the gate groups it holds.
    dvtest::ProcessResult plain = dvtest::runProbe({"world"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    StageReport summary = parseStages(plain.out);
    // Without --stages the probe prints no stage lines.
    EXPECT_TRUE(summary.order.empty());
    EXPECT_EQ(summary.finalHash, report.finalHash);
    EXPECT_EQ(summary.gateGroups, report.gateGroups);
    EXPECT_EQ(summary.gateGroups, " 4 3 6 1 5");
    EXPECT_EQ(summary.lampPosts, "4908");
    // The coast scan finds the same beach row every time.
    EXPECT_EQ(summary.beachSignZ, "421");

    // "--stage" is not the accepted "--stages", so the probe must reject it with exit code 2.
    dvtest::ProcessResult bad = dvtest::runProbe({"world", "--stage"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("usage: dvprobe world"), std::string::npos);
}

}
