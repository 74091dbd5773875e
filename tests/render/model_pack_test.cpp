/*
 * Tests for reading model packs and pack files. The byte helpers build a pack as a 12-byte header
 * (magic, version 1, model count) followed by records, each a 60-byte head whose last four bytes
 * hold the vertex count, then 36 bytes of floats per vertex. parseModelPack appends vertices to
 * the vector it is given and fills mesh slots from index 10 onward. loadModelPack and
 * readPackBytes turn to the built-in resource only when the file is missing or empty; a damaged or
 * oversized file yields nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/resources.h"
#include "render/packs.h"
#include "support/process.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Slots = std::array<dv::MeshSlot, dv::meshSlotCount>;

// Writes the value little-endian, lowest byte first.
void putU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// Twelve bytes: four of magic, version 1, then the model count.
Bytes packHeader(std::uint32_t count, const char* magic = "PLMD") {
    Bytes b(magic, magic + 4);
    putU32(b, 1);
    putU32(b, count);
    return b;
}

// A record with the given vertex count field and `vertices` vertices of data.
void putModel(Bytes& b, std::uint32_t countField, std::uint32_t vertices, float tag) {
    // The 56 zero bytes plus the count field form the 60-byte record head.
    b.insert(b.end(), 56, 0);
    putU32(b, countField);
    // Nine floats per vertex, valued tag, tag+1, and so on, so each read value shows its offset.
    for (std::uint32_t v = 0; v < vertices * 9; ++v) {
        std::uint32_t bits;
        float f = tag + float(v);
        std::memcpy(&bits, &f, 4);
        putU32(b, bits);
    }
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    dvtest::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

}

TEST(ModelPack, BuiltInPackFillsEverySlotBackToBack) {
    std::vector<dv::MeshVertex> vertices(5);
    Slots slots{};
    // The vector already holds 5 vertices, so the first pack model must start at vertex 5, not 0.
    ASSERT_EQ(dv::parseModelPack(dv::builtinResource("models.bin"), vertices, slots), 232);
    std::uint32_t next = 5;
    for (int s = 0; s < dv::meshSlotCount; ++s) {
        // Slots 0 to 9 are outside the pack's range and stay empty.
        if (s < 10) {
            EXPECT_EQ(slots[s].vertexCount, 0u);
            continue;
        }
        EXPECT_EQ(slots[s].firstVertex, next) << s;
        EXPECT_GT(slots[s].vertexCount, 0u) << s;
        EXPECT_EQ(slots[s].vertexCount % 3, 0u) << s;
        next += slots[s].vertexCount;
    }
    EXPECT_EQ(vertices.size(), next);
}

TEST(ModelPack, MissingOrEmptyFileTakesTheBuiltInPackButADamagedOneDoesNot) {
    auto dir = dvtest::freshTestDir("model_pack_files");
    auto shaders = dir / "assets" / "shaders";
    auto file = dir / "assets" / "models" / "models.bin";
    struct Case {
        const char* what;
        bool write;
        Bytes bytes;
        int models;
    };
    Bytes wrongMagic = packHeader(1, "PLMX");
    putModel(wrongMagic, 3, 3, 0);
    const Case cases[] = {
        {"no assets directory", false, {}, 232},
        {"empty file", true, {}, 232},
        {"wrong magic", true, wrongMagic, 0},
        {"shorter than the header", true, Bytes{'P', 'L', 'M', 'D', 1, 0, 0, 0, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Clearing the assets each round keeps one case's file out of the next.
        std::filesystem::remove_all(dir / "assets");
        if (c.write)
            writeBytes(file, c.bytes);
        std::vector<dv::MeshVertex> vertices;
        Slots slots{};
        EXPECT_EQ(dv::loadModelPack(shaders, vertices, slots), c.models) << c.what;
        // A rejected file leaves no partial vertices or slots behind.
        if (c.models == 0) {
            EXPECT_TRUE(vertices.empty()) << c.what;
            EXPECT_EQ(slots[10].vertexCount, 0u) << c.what;
        }
    }
}

TEST(ModelPack, CutRecordsKeepTheModelsBeforeThem) {
    Bytes full = packHeader(3);
    putModel(full, 3, 3, 1);
    putModel(full, 0, 0, 2);
    putModel(full, 6, 6, 3);
    struct Case {
        std::size_t cut;
        int models;
    };
    // Cut inside the third model's vertices, inside its 60-byte head, and not at all.
    const Case cases[] = {{full.size() - 10, 2}, {full.size() - 6 * 36 - 20, 2}, {full.size(), 3}};
    for (const Case& c : cases) {
        std::vector<dv::MeshVertex> vertices;
        Slots slots{};
        Bytes bytes(full.begin(), full.begin() + std::ptrdiff_t(c.cut));
        EXPECT_EQ(dv::parseModelPack(bytes, vertices, slots), c.models) << c.cut;
        EXPECT_EQ(slots[10].firstVertex, 0u);
        EXPECT_EQ(slots[10].vertexCount, 3u);
        // A model with no vertices still gets its slot at the current length.
        EXPECT_EQ(slots[11].firstVertex, 3u);
        EXPECT_EQ(slots[11].vertexCount, 0u);
        EXPECT_EQ(slots[12].vertexCount, c.models == 3 ? 6u : 0u);
        EXPECT_FLOAT_EQ(vertices[0].position.x, 1.0f);
        // The third vertex spans float offsets 18 to 26; its last float is 1 + 26.
        EXPECT_FLOAT_EQ(vertices[2].color.z, 1.0f + 26.0f);
    }
}

TEST(ModelPack, VertexCountThatWrapsIn32BitsIsACutRecord) {
    // 36 x 0x71C71C72 is 8 modulo 2^32: a 32-bit end check would accept this
    // record and read far past the end of the bytes.
    Bytes b = packHeader(2);
    putModel(b, 3, 3, 0);
    putModel(b, 0x71C71C72u, 0, 0);
    // These 8 bytes are exactly what the wrapped size of 8 would claim to need.
    b.insert(b.end(), 8, 0);
    std::vector<dv::MeshVertex> vertices;
    Slots slots{};
    EXPECT_EQ(dv::parseModelPack(b, vertices, slots), 1);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(slots[11].vertexCount, 0u);
}

TEST(ModelPack, ModelsPastTheLastSlotAreIgnored) {
    Bytes b = packHeader(240);
    for (int i = 0; i < 240; ++i)
        putModel(b, 3, 3, float(i));
    std::vector<dv::MeshVertex> vertices;
    Slots slots{};
    // The header promises 240 models, but only 232 slots exist, so parsing stops at 232.
    EXPECT_EQ(dv::parseModelPack(b, vertices, slots), 232);
    EXPECT_EQ(vertices.size(), 232u * 3);
    // The 232nd model has tag 231, and its first vertex sits at 231 × 3.
    EXPECT_FLOAT_EQ(vertices[231 * 3].position.x, 231.0f);
}

TEST(PackFiles, FileOverTheCapIsUnusableNotMissing) {
    auto dir = dvtest::freshTestDir("pack_cap");
    auto file = dir / "models.bin";
    writeBytes(file, Bytes(100, 7));
    // A 100-byte file over a 99-byte cap comes back empty rather than falling back to the built-in
    // pack.
    EXPECT_TRUE(dv::readPackBytes(file, "models.bin", 99).empty());
    EXPECT_EQ(dv::readPackBytes(file, "models.bin", 100).size(), 100u);
    // A missing file returns the built-in bytes instead.
    EXPECT_EQ(dv::readPackBytes(dir / "none.bin", "models.bin", 99).size(), dv::builtinResource("models.bin").size());
}

TEST(PackFiles, AssetFilesSitBesideTheShaderDirectory) {
    EXPECT_EQ(dv::assetFileBesideShaders("a/shaders", "models", "models.bin"), std::filesystem::path("a/models/models.bin"));
    // A trailing slash on the shader path gives the same sibling path.
    EXPECT_EQ(dv::assetFileBesideShaders("a/shaders/", "materials", "materials.bin"),
              std::filesystem::path("a/materials/materials.bin"));
}
