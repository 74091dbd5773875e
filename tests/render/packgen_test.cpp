// The generated packs and the model catalogue built with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <string>

#include "platform/resources.h"
#include "render/packs.h"
#include "scene/model_catalog.h"
#include "support/process.h"

namespace {

// Holds the parsed built-in model pack: one vertex array, and a slot table in which each slot
// names a run of that array by its first vertex and its vertex count.
struct LoadedPack {
    std::vector<dv::MeshVertex> vertices;
    std::array<dv::MeshSlot, dv::meshSlotCount> slots{};
};

// Parses models.bin only on the first call, into a function-local static, so every later call and
// every test reads that same parsed copy.
const LoadedPack& builtinPack() {
    static const LoadedPack pack = [] {
        LoadedPack p;
        dv::parseModelPack(dv::builtinResource("models.bin"), p.vertices, p.slots);
        return p;
    }();
    return pack;
}

// A model's slot sits modelPackFirstSlot entries into the slot table. The returned span views the
// static pack's vertex array, so it stays valid for the rest of the run.
std::span<const dv::MeshVertex> modelVertices(int model) {
    const LoadedPack& p = builtinPack();
    dv::MeshSlot s = p.slots[dv::modelPackFirstSlot + model];
    return std::span<const dv::MeshVertex>(p.vertices).subspan(s.firstVertex, s.vertexCount);
}

// World models take their names from worldModelNames. The models after them come in blocks of
// packCarPartCount parts, one block per car set. For example, model worldModelCount +
// packCarPartCount + 2 is set 1, part 2, and its name is "Car", then the set's name, then the
// part's name.
std::string expectedName(int model) {
    if (model < dv::worldModelCount)
        return dv::worldModelNames[model];
    int k = (model - dv::worldModelCount) / dv::packCarPartCount;
    int p = (model - dv::worldModelCount) % dv::packCarPartCount;
    return std::string("Car") + dv::packCarSetNames[k] + dv::packCarPartNames[p];
}

// The world's draft rule for a floating model.
float draft(const dv::ModelInfo& row) {
    // The draft is 8% of the larger horizontal extent, clamped to 0.35..9. For example, an extent
    // of 11 gives 0.88, while the cargo ship's 120 gives 9.6, which the clamp cuts to 9.0.
    float extent = std::max(row.boundsMax.x - row.boundsMin.x, row.boundsMax.z - row.boundsMin.z);
    return std::clamp(0.08f * extent, 0.35f, 9.0f);
}

}

// Both runs must be non-empty and byte-identical for every output. The two binary packs must also
// equal the resources built into the test program. The catalogue rows source is compared only
// between the two runs.
TEST(PackGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
    auto dir = dvtest::freshTestDir("packgen_runs");
    // The two runs go side by side: they share nothing but the program.
    auto generate = [&](const char* run) { return dvtest::runProcess(DV_PACKGEN_EXE, {(dir / run).string()}); };
    // Runs "b" on another thread while "a" runs on this one; get() waits for "b" to finish before
    // its result is used.
    auto second = std::async(std::launch::async, generate, "b");
    auto first = generate("a");
    auto other = second.get();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(other.exitCode, 0) << other.err;
    for (const char* file : {"models.bin", "materials.bin", "model_catalog_rows.cpp"}) {
        std::string a = dvtest::readFile(dir / "a" / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == dvtest::readFile(dir / "b" / file)) << file;
    }
    for (const char* file : {"models.bin", "materials.bin"}) {
        auto built = dv::builtinResource(file);
        EXPECT_TRUE(dvtest::readFile(dir / "a" / file) == std::string(built.begin(), built.end())) << file;
    }
}

// Walks models.bin record by record beside the catalogue rows. Each record starts with a 32-byte
// name, then six floats of bounds, and the record takes 60 bytes plus 36 bytes per vertex.
TEST(ModelCatalogue, RowsMatchThePackMeshes) {
    auto bytes = dv::builtinResource("models.bin");
    // The first record starts after a 12-byte header.
    std::size_t cursor = 12;
    for (int i = 0; i < dv::packModelCount; ++i) {
        const dv::ModelInfo& row = dv::modelInfo(std::uint8_t(i));
        auto vertices = modelVertices(i);
        ASSERT_FALSE(vertices.empty()) << i;
        // Seeding lo and hi from the first vertex relies on the non-empty check just above.
        dv::Vec3 lo = vertices[0].position, hi = lo;
        for (const dv::MeshVertex& v : vertices) {
            lo = dv::min(lo, v.position);
            hi = dv::max(hi, v.position);
        }
        EXPECT_EQ(row.name, expectedName(i));
        EXPECT_TRUE(row.boundsMin == lo && row.boundsMax == hi) << row.name;
        EXPECT_EQ(row.vertexCount, vertices.size()) << row.name;
        EXPECT_EQ(row.reserved, 0u);
        // The record's own name and bounds say the same.
        char name[33] = {};
        std::memcpy(name, bytes.data() + cursor, 32);
        EXPECT_EQ(expectedName(i), name);
        float recordBounds[6];
        std::memcpy(recordBounds, bytes.data() + cursor + 32, 24);
        EXPECT_TRUE(dv::Vec3(recordBounds[0], recordBounds[1], recordBounds[2]) == lo) << row.name;
        EXPECT_TRUE(dv::Vec3(recordBounds[3], recordBounds[4], recordBounds[5]) == hi) << row.name;
        // For example, a model of 100 vertices moves the cursor 60 + 3600 = 3660 bytes.
        cursor += 60 + 36 * vertices.size();
    }
    // Ending exactly at the file's size shows each record was read and no bytes follow the last
    // one.
    EXPECT_EQ(cursor, bytes.size());
    // Indices beyond the pack's models still give rows, with no name and no vertices.
    EXPECT_STREQ(dv::modelInfo(232).name, "");
    EXPECT_EQ(dv::modelInfo(255).vertexCount, 0u);
}

TEST(ModelCatalogue, BoatsFloatAtTheirDrafts) {
    struct Case {
        int model;
        float draft;
    };
    // Each expected value is draft() worked backwards. For example, 0.76 means a larger extent of
    // 9.5, and 0.35 is the lower clamp, so model 10's extent is at most 4.375.
    const Case cases[] = {{0, 0.88f}, {3, 0.68f}, {4, 0.76f}, {5, 0.72f}, {7, 1.28f}, {9, 9.0f}, {10, 0.35f}};
    for (const Case& c : cases)
        EXPECT_NEAR(draft(dv::modelInfo(std::uint8_t(c.model))), c.draft, 1e-4f) << c.model;
    const dv::ModelInfo& cargo = dv::modelInfo(9);
    EXPECT_NEAR(cargo.boundsMax.x - cargo.boundsMin.x, 44.562f, 1e-3f);
    EXPECT_NEAR(cargo.boundsMax.z - cargo.boundsMin.z, 120.0f, 1e-3f);
    // Hulls rest their keel on the model's origin so that the draft sinks them.
    for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12})
        EXPECT_EQ(dv::modelInfo(std::uint8_t(m)).boundsMin.y, 0.0f) << m;
}

// For each set: the parts before the wheels together fill the car's box, and each wheel's box is
// centred on its listed centre and is one diameter tall. The hood lies wholly at lower z than the
// trunk, and each door lies on its own side of x = 0.
TEST(ModelCatalogue, CarSetsFillTheirBoxAndStandOnTheirWheels) {
    for (int k = 0; k < dv::packCarCount; ++k) {
        const dv::PackCarInfo& car = dv::packCarInfo(k);
        // Car sets are consecutive blocks of 13 models, starting at model 24.
        EXPECT_EQ(car.firstModel, 24 + 13 * k);
        // The ±1e9 seeds let the first part's bounds replace lo and hi.
        dv::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (int p = 0; p < dv::PartWheelFL; ++p) {
            const dv::ModelInfo& row = dv::modelInfo(std::uint8_t(car.firstModel + p));
            lo = dv::min(lo, row.boundsMin);
            hi = dv::max(hi, row.boundsMax);
        }
        for (float d : {lo.x - car.boundsMin.x, lo.y - car.boundsMin.y, lo.z - car.boundsMin.z,
                        hi.x - car.boundsMax.x, hi.y - car.boundsMax.y, hi.z - car.boundsMax.z})
            EXPECT_NEAR(d, 0.0f, 2e-4f) << dv::packCarSetNames[k];
        for (int w = 0; w < 4; ++w) {
            const dv::ModelInfo& row = dv::modelInfo(std::uint8_t(car.firstModel + dv::PartWheelFL + w));
            dv::Vec3 centre = (row.boundsMin + row.boundsMax) * 0.5f;
            EXPECT_NEAR(centre.x, car.wheelCentre[w].x, 1e-4f);
            EXPECT_NEAR(centre.y, car.wheelCentre[w].y, 1e-4f);
            EXPECT_NEAR(centre.z, car.wheelCentre[w].z, 1e-4f);
            EXPECT_NEAR(row.boundsMax.y - row.boundsMin.y, 2 * car.wheelRadius, 1e-4f);
        }
        // The hood hinges at its rear edge, the trunk at its front edge, behind it.
        const dv::ModelInfo& hood = dv::modelInfo(std::uint8_t(car.firstModel + dv::PartHood));
        const dv::ModelInfo& trunk = dv::modelInfo(std::uint8_t(car.firstModel + dv::PartTrunk));
        EXPECT_LT(hood.boundsMax.z, trunk.boundsMin.z) << dv::packCarSetNames[k];
        // Left door on -x, right door on +x.
        EXPECT_LT(dv::modelInfo(std::uint8_t(car.firstModel + dv::PartDoorL)).boundsMax.x, 0.0f);
        EXPECT_GT(dv::modelInfo(std::uint8_t(car.firstModel + dv::PartDoorR)).boundsMin.x, 0.0f);
    }
    EXPECT_EQ(dv::packCarInfo(15).kindFlag, 0);
    EXPECT_EQ(dv::packCarInfo(10).wheelCentre[1].x, 0.4f);
}

TEST(ModelCatalogue, OnlyCarPanelsCarryPaint) {
    // A vertex counts as painted when its red channel is negative.
    auto painted = [](int model) {
        auto v = modelVertices(model);
        return std::any_of(v.begin(), v.end(), [](const dv::MeshVertex& x) { return x.color.x < 0.0f; });
    };
    for (int m = 0; m < dv::worldModelCount; ++m)
        EXPECT_FALSE(painted(m)) << dv::worldModelNames[m];
    for (int k = 0; k < dv::packCarCount; ++k) {
        int first = dv::packCarInfo(k).firstModel;
        for (int p : {dv::PartBody, dv::PartHood, dv::PartTrunk, dv::PartDoorL, dv::PartDoorR, dv::PartBumperF})
            EXPECT_TRUE(painted(first + p)) << dv::packCarSetNames[k] << p;
        for (int p : {dv::PartGlass, dv::PartLamps, dv::PartWheelFL})
            EXPECT_FALSE(painted(first + p)) << dv::packCarSetNames[k] << p;
    }
    // Paint vertices carry their shade in green, within 0..1.
    for (const dv::MeshVertex& v : modelVertices(24)) {
        if (v.color.x < 0.0f) {
            EXPECT_TRUE(v.color.y > 0.0f && v.color.y <= 1.0f);
        }
    }
}
