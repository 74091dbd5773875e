/*
 * Tests the scene project file format end to end, from text parsing and file loading through
 * installing objects into a `StaticWorld` to the engine's `--validate-project` command.
 * `parseSceneProject` is driven with strings and its `runtime_error` message is compared to an
 * expected one, so each refusal rule shows up as a case in `badFiles`. `loadSceneProject` adds the
 * byte limit and open failures on top of parsing. The command tests run the built program with an
 * empty `DISPLAY` and check its exit code and both output streams.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "support/process.h"
#include "world/scene_project.h"

namespace dv {
namespace {

// Object fields after the name are position, size, colour, rotation, material, solid flag and
// visible flag, as the install test shows. So this wall sits at (2, 1, -20), measures 6 by 2 by
// 0.5, uses material 3 and is solid and visible.
const std::string exampleProject =
    "DKSCENE 1\nenvironment 0.8 0\nspawn 1 2 0 -11 0\nobjects 1\n"
    "object wall 2 1 -20 6 2 0.5 0.5 0.52 0.56 0 3 1 1\n";

// Builds a minimal valid prefix with no spawn pose, so a case only varies the object count and
// records. Tokens are separated by whitespace, so one line works as well as several.
std::string header(const std::string& objects) { return "DKSCENE 1 environment 0.5 0 spawn 0 objects " + objects; }

// Returns the parser's message, or an empty string when parsing succeeds. The empty string is what
// the edge tests compare against to mean "accepted".
std::string messageOf(const std::string& text) {
    try {
        parseSceneProject(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// One refusal case: a short label, the file text, and the exact message the parser or engine must
// give.
struct BadFile {
    const char* name;
    std::string text;
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

// One character over the name limit that the `name_long` case checks.
std::string name97(97, 'n');

const BadFile badFiles[] = {
    {"magic", "DKSCEN 1 environment 0 0 spawn 0 objects 0", "Formato de cena invalido. Esperado DKSCENE 1"},
    {"version", "DKSCENE 2 environment 0 0 spawn 0 objects 0", "Formato de cena invalido. Esperado DKSCENE 1"},
    {"environment", "DKSCENE 1 env 0 0 spawn 0 objects 0", "Registro environment invalido"},
    {"environment_value", "DKSCENE 1 environment x 0 spawn 0 objects 0", "Registro environment invalido"},
    {"spawn_flag", "DKSCENE 1 environment 0 0 spawn 2 objects 0", "Registro spawn invalido"},
    {"spawn_pose", "DKSCENE 1 environment 0 0 spawn 1 1 2 objects 0", "Posicao inicial invalida"},
    {"count", header("1025"), "Quantidade de objetos invalida"},
    {"count_negative", header("-1"), "Quantidade de objetos invalida"},
    {"missing_object", header("2 object a 0 0 0 1 1 1 0 0 0 0 0 1 1"), "Registro invalido no objeto 2"},
    {"solid_flag", header("1 object a 0 0 0 1 1 1 0 0 0 0 0 2 1"), "Registro invalido no objeto 1"},
    {"keyword", header("1 box a 0 0 0 1 1 1 0 0 0 0 0 1 1"), "Registro invalido no objeto 1"},
    {"extra", header("0 trailing"), "Conteudo extra ou erro de leitura na cena"},
    {"light", "DKSCENE 1 environment 1.5 0 spawn 0 objects 0", "Luz e chuva devem estar entre 0 e 1"},
    {"spawn_range", "DKSCENE 1 environment 0 0 spawn 1 2232 0 0 0 objects 0",
     "Inicio do jogador: coordenadas fora do mapa"},
    {"spawn_range_z", "DKSCENE 1 environment 0 0 spawn 1 0 0 -2231.5 0 objects 0",
     "Inicio do jogador: coordenadas fora do mapa"},
    {"spawn_yaw", "DKSCENE 1 environment 0 0 spawn 1 0 0 0 400 objects 0", "Rotacao inicial invalida"},
    {"name_long", header("1 object " + name97 + " 0 0 0 1 1 1 0 0 0 0 0 1 1"), "Nome de objeto invalido"},
    {"object_range", header("1 object far 2240 0 0 1 1 1 0 0 0 0 0 1 1"), "far: coordenadas fora do mapa"},
    {"material", header("1 object m 0 0 0 1 1 1 0 0 0 0 7 1 1"), "m: dimensoes, cor, rotacao ou material invalidos"},
    {"size", header("1 object s 0 0 0 0.01 1 1 0 0 0 0 0 1 1"), "s: dimensoes, cor, rotacao ou material invalidos"},
};

TEST(SceneProject, ExampleParses) {
    // The parsed fields must match the object written in `exampleProject`.
    SceneProject p = parseSceneProject(exampleProject);
    EXPECT_FLOAT_EQ(p.light, 0.8f);
    EXPECT_EQ(p.hasSpawn, 1);
    EXPECT_FLOAT_EQ(p.spawnZ, -11);
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_EQ(p.objects[0].name, "wall");
    EXPECT_EQ(p.objects[0].material, 3);
}

TEST(SceneProject, NamesAndEmptyProjects) {
    // The quoted name keeps its escaped quotes once unescaped. A UTF-8 name passes through byte
    // for byte.
    SceneProject p = parseSceneProject(
        header("2 object \"big \\\"red\\\" box\" 0 0 0 1 1 1 0 0 0 0 0 1 1 object caf\xc3\xa9 0 0 0 1 1 1 0 0 0 0 0 0 1"));
    EXPECT_EQ(p.objects[0].name, "big \"red\" box");
    EXPECT_EQ(p.objects[1].name, "caf\xc3\xa9");
    // Trailing whitespace after the last object is allowed, unlike the stray word in the `extra`
    // case.
    EXPECT_TRUE(parseSceneProject(header("0 \n\t ")).objects.empty());
}

TEST(SceneProject, BadFilesGiveTheirMessages) {
    // Streaming the label into the check means a failure names its case, not just the message
    // text.
    for (const BadFile& bad : badFiles) EXPECT_EQ(messageOf(bad.text), bad.message) << bad.name;
}

// Start points and objects share the map's limits.
TEST(SceneProject, StartPointOnTheMapEdgeIsValid) {
    // Both edges sit on the map limit itself, so the limit is inclusive.
    EXPECT_EQ(messageOf("DKSCENE 1 environment 0 0 spawn 1 2231 0 -2231 0 objects 0"), "");
    EXPECT_EQ(messageOf("DKSCENE 1 environment 0 0 spawn 1 -2228 0 2228 0 objects 0"), "");
}

TEST(SceneProject, SizeLimitIsReadBounded) {
    auto dir = dvtest::freshTestDir("scene_size");
    std::string exact = header("0");
    // Padding with spaces hits `sceneProjectMaxBytes` exactly, and trailing spaces are accepted,
    // so this file must load. One more byte must be refused.
    exact.resize(sceneProjectMaxBytes, ' ');
    dvtest::writeFile(dir / "exact.dkscene", exact);
    EXPECT_NO_THROW(loadSceneProject(dir / "exact.dkscene"));
    dvtest::writeFile(dir / "over.dkscene", exact + " ");
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message, then rethrows so `EXPECT_THROW` still sees
                // the exception.
                loadSceneProject(dir / "over.dkscene");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Arquivo de cena excede 512 KiB");
                throw;
            }
        },
        std::runtime_error);
    // A device with no end is refused by size, not read forever.
    EXPECT_THROW(loadSceneProject("/dev/zero"), std::runtime_error);
    // Opening a missing file must throw. `ADD_FAILURE` marks the case where no exception came.
    try {
        loadSceneProject(dir / "missing.dkscene");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Nao foi possivel abrir a cena: " + (dir / "missing.dkscene").string());
    }
}

TEST(SceneProject, InstallTurnsBoxesAndListsSolidOnes) {
    // "turned" is solid and rotated 45 degrees, "ghost" is not solid, and "edge" is solid but
    // invisible.
    SceneProject p = parseSceneProject(header(
        "3 object turned 10 1 10 4 2 2 1 0 0 45 0 1 1 object ghost 100 1 100 2 2 2 0 1 0 0 0 0 1 "
        "object edge -2160 1 0 4 2 2 0 0 1 0 0 1 0"));
    auto world = std::make_unique<StaticWorld>();
    installSceneProject(*world, p);
    ASSERT_EQ(world->projectObjects.size(), 3u);
    const ColliderBox& box = world->projectObjects[0].box;
    // The half sizes 2 and 1, turned 45 degrees, project onto x and z as 2·cos45 + 1·sin45 = 3/√2
    // ≈ 2.1213.
    float half = (2.0f + 1.0f) / std::sqrt(2.0f);
    EXPECT_NEAR(box.max.x - 10, half, 1e-4f);
    EXPECT_NEAR(box.max.z - 10, half, 1e-4f);
    EXPECT_NEAR(box.max.y, 2, 1e-5f);
    // The cell lists cover the whole grid once any object is solid.
    ASSERT_EQ(world->projectObjectCells.size(), size_t(gridCellCount));
    // Checks whether object index `k` is listed in the grid cell holding point (x, z).
    auto listed = [&](float x, float z, uint64_t k) {
        const auto& l = world->projectObjectCells[cellIndexAt(x, z)];
        return std::find(l.begin(), l.end(), k) != l.end();
    };
    EXPECT_TRUE(listed(10, 10, 0));
    EXPECT_FALSE(listed(100, 100, 1)); // Not solid
    // The edge box spans x -2162 to -2158 across a cell edge at -2160.
    EXPECT_TRUE(listed(-2161, 0, 2));  // Straddles a cell edge: in both cells
    EXPECT_TRUE(listed(-2159, 0, 2));
    EXPECT_EQ(world->projectObjects[2].visible, 0);

    auto empty = std::make_unique<StaticWorld>();
    // With no solid object at all, no cell lists are built.
    installSceneProject(*empty, parseSceneProject(header("1 object g 0 0 0 1 1 1 0 0 0 0 0 0 1")));
    EXPECT_TRUE(empty->projectObjectCells.empty());
}

// The stand-alone check runs without a window.
TEST(ValidateProjectCommand, ExampleIsValid) {
    auto dir = dvtest::freshTestDir("validate_example");
    dvtest::writeFile(dir / "example.dkscene", exampleProject);
    // An empty `DISPLAY` proves validation needs no window.
    auto r = dvtest::runEngine({"--validate-project", (dir / "example.dkscene").string()}, {"DISPLAY="});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Valid project: 1 objects\n");
}

// A few bad files through the built program (the parser's table above covers
// every message); each case runs as its own test so they run side by side.
class ValidateProjectFailure : public testing::TestWithParam<BadFile> {};

// Each case gets its own directory, so cases running in parallel never share a file.
TEST_P(ValidateProjectFailure, ExitsWithItsMessage) {
    const BadFile& bad = GetParam();
    auto dir = dvtest::freshTestDir(std::string("validate_") + bad.name);
    auto path = dir / "project.dkscene";
    dvtest::writeFile(path, bad.text);
    auto r = dvtest::runEngine({"--validate-project", path.string()}, {"DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    // Errors go to stderr with the engine prefix and exit code 1. Stdout stays empty.
    EXPECT_EQ(r.err, "Dorvik Engine: " + bad.message + "\n");
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, ValidateProjectFailure,
    testing::Values(
        BadFile{"magic", "DKSCEN 1 environment 0 0 spawn 0 objects 0", "Formato de cena invalido. Esperado DKSCENE 1"},
        BadFile{"extra", header("0 trailing"), "Conteudo extra ou erro de leitura na cena"},
        BadFile{"spawn_range", "DKSCENE 1 environment 0 0 spawn 1 2232 0 0 0 objects 0",
                "Inicio do jogador: coordenadas fora do mapa"},
        // On the map, so the file is valid, but past the edge where the player
        // can stand: placing the player refuses it.
        BadFile{"spawn_edge", "DKSCENE 1 environment 0 0 spawn 1 2228 0 0 0 objects 0",
                "project spawn overlaps a collider or the starting car"},
        BadFile{"material", header("1 object m 0 0 0 1 1 1 0 0 0 0 7 1 1"),
                "m: dimensoes, cor, rotacao ou material invalidos"},
        // A start point on the starting car, and one inside a solid box of the project.
        BadFile{"spawn_car", "DKSCENE 1 environment 0 0 spawn 1 4.6 0 -13.5 0 objects 0",
                "project spawn overlaps a collider or the starting car"},
        BadFile{"spawn_box",
                "DKSCENE 1 environment 0 0 spawn 1 2 0 -20 0 objects 1 object wall 2 1 -20 6 2 2 0.5 0.5 0.5 0 3 1 1",
                "project spawn overlaps a collider or the starting car"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Through the command too, an endless device is refused by the size limit rather than read without
// end.
TEST(ValidateProjectCommand, DeviceFileIsRefusedBySize) {
    auto r = dvtest::runEngine({"--validate-project", "/dev/zero"}, {"DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Dorvik Engine: Arquivo de cena excede 512 KiB\n");
}

}
}

