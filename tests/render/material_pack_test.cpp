/*
 * Checks how a material pack is read: a 20-byte header (magic, version, layers, edge size,
 * levels), three mean-colour floats per layer, then a colour chain and a normal chain of levels
 * stored as 16-byte blocks. A bad header gives an empty pack with no exception. Data too short for
 * the levels the header promises throws "material pack truncated". Hand-built packs and the
 * built-in one are both used, and loadMaterialPack is checked for when it falls back to the
 * built-in pack.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "render/packs.h"
#include "support/process.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the value as four little-endian bytes, low byte first.
void putI32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

// A pack header with L mean colours and `chainBytes` bytes of block data.
Bytes materialPack(std::int32_t layers, std::int32_t size, std::int32_t levels, std::size_t chainBytes,
                   std::int32_t version = 1, const char* magic = "PLMT") {
    Bytes b(magic, magic + 4);
    putI32(b, version);
    putI32(b, layers);
    putI32(b, size);
    putI32(b, levels);
    // Means are written for at most 8 layers (24 floats), so a header claiming 9 layers carries
    // only 8 layers' means.
    for (int i = 0; i < 3 * std::max(layers, 0) && i < 3 * 8; ++i) {
        float f = 0.1f * float(i + 1);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        putI32(b, std::int32_t(bits));
    }
    b.insert(b.end(), chainBytes, 0x5a);
    return b;
}

Bytes builtinMaterials() {
    auto span = dv::builtinResource("materials.bin");
    return Bytes(span.begin(), span.end());
}

// Returns the runtime_error text, or "no error" when parsing succeeds; other exception types pass
// through.
std::string truncationMessage(Bytes bytes) {
    try {
        dv::parseMaterialPack(std::move(bytes));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

}

TEST(MaterialPack, BuiltInPackHasItsExactSizeAndLayout) {
    Bytes bytes = builtinMaterials();
    ASSERT_EQ(bytes.size(), 3495280u);
    dv::MaterialPack pack = dv::parseMaterialPack(bytes);
    EXPECT_EQ(pack.layers, 5);
    EXPECT_EQ(pack.size, 512);
    EXPECT_EQ(pack.levels, 8);
    EXPECT_FLOAT_EQ(pack.mean[0].x, 0.0280f);
    EXPECT_FLOAT_EQ(pack.mean[3].y, 0.154f);
    EXPECT_FLOAT_EQ(pack.mean[4].z, 0.299f);
    EXPECT_EQ(pack.mean[5].x, 0.0f);
    ASSERT_EQ(pack.colorLevels.size(), 8u);
    ASSERT_EQ(pack.normalLevels.size(), 8u);
    // The colour chain starts after the 20-byte header and 5 × 3 × 4 = 60 bytes of means. At edge
    // 512, level 0 holds 128 × 128 blocks of 16 bytes per layer.
    EXPECT_EQ(pack.colorLevels[0].offset, 20u + 60u);
    EXPECT_EQ(pack.colorLevels[0].byteCount, 5u * 128 * 128 * 16);
    EXPECT_EQ(pack.colorLevels[7].edge, 4);
    // The normal chain follows the colour chain directly and ends at the file's last byte.
    EXPECT_EQ(pack.normalLevels[0].offset, pack.colorLevels[7].offset + pack.colorLevels[7].byteCount);
    EXPECT_EQ(pack.normalLevels[7].offset + pack.normalLevels[7].byteCount, bytes.size());
    EXPECT_EQ(dv::materialLevelBytes(pack, pack.normalLevels[7]).size(), 5u * 16);
}

TEST(MaterialPack, OneByteShortIsTruncated) {
    Bytes bytes = builtinMaterials();
    bytes.pop_back();
    EXPECT_EQ(truncationMessage(bytes), "material pack truncated");
    // Within the first chain too.
    EXPECT_EQ(truncationMessage(materialPack(1, 8, 2, 4 * 16 + 15)), "material pack truncated");
    // Edge 8 with two levels needs 4 + 1 blocks, 80 bytes per chain, so 79 bytes cut the colour
    // chain and 160 fill both chains.
    EXPECT_EQ(truncationMessage(materialPack(1, 8, 2, 2 * (4 * 16 + 16))), "no error");
}

TEST(MaterialPack, InvalidHeadersLoadNothingSilently) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes meansCut = materialPack(8, 8, 1, 0);
    // Eight layers need 20 + 96 bytes through the means; one byte fewer cuts them.
    meansCut.resize(20 + 12 * 8 - 1);
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the header", Bytes(19, 0)},
        {"wrong magic", materialPack(1, 8, 1, 64, 1, "PLMD")},
        {"version 2", materialPack(1, 8, 1, 64, 2)},
        {"no layers", materialPack(0, 8, 1, 64)},
        {"nine layers", materialPack(9, 8, 1, 9 * 64)},
        {"size 3", materialPack(1, 3, 1, 64)},
        {"negative size", materialPack(1, -8, 1, 64)},
        {"no levels", materialPack(1, 8, 0, 64)},
        {"means cut short", meansCut},
    };
    for (const Case& c : cases) {
        dv::MaterialPack pack;
        EXPECT_NO_THROW(pack = dv::parseMaterialPack(c.bytes)) << c.what;
        EXPECT_EQ(pack.layers, 0) << c.what;
    }
}

TEST(MaterialPack, LevelsNeverGoBelowFourTexels) {
    EXPECT_EQ(dv::materialLevelEdge(6, 0), 6);
    // Halving 6 gives 3, which is raised to 4. materialLayerBytes(6) counts (6 / 4)^2 = 1 block.
    EXPECT_EQ(dv::materialLevelEdge(6, 1), 4);
    EXPECT_EQ(dv::materialLevelEdge(6, 2), 4);
    EXPECT_EQ(dv::materialLayerBytes(6), 16u);
    EXPECT_EQ(dv::materialLayerBytes(4), 16u);
    EXPECT_EQ(dv::materialLayerBytes(512), 128u * 128 * 16);
}

// Level edges that are not whole blocks are read as stored, (edge / 4)^2
// blocks a layer; only an edge past what every driver takes is refused.
TEST(MaterialPack, LevelsThatAreNotWholeBlocksAreRead) {
    struct Case {
        const char* what;
        Bytes bytes;
        int layers;
        std::vector<int> edges;
    };
    // Byte counts are two chains of per-level blocks times 16: edge 20 holds 25 blocks, and its
    // half, 10, holds 2 × 2 = 4. An edge of 1 << 30 gives no layers and no levels, with no
    // exception.
    const Case cases[] = {
        {"size 6, three levels", materialPack(1, 6, 3, 2 * 3 * 16), 1, {6, 4, 4}},
        {"level below four texels", materialPack(1, 8, 3, 2 * (64 + 16 + 16)), 1, {8, 4, 4}},
        {"level not a multiple of four", materialPack(1, 20, 2, 2 * (25 * 16 + 4 * 16)), 1, {20, 10}},
        {"whole blocks down to four texels", materialPack(2, 8, 2, 2 * 2 * (64 + 16)), 2, {8, 4}},
        {"edge over the GL limit", materialPack(1, 1 << 30, 1, 64), 0, {}},
    };
    for (const Case& c : cases) {
        dv::MaterialPack pack;
        EXPECT_NO_THROW(pack = dv::parseMaterialPack(c.bytes)) << c.what;
        EXPECT_EQ(pack.layers, c.layers) << c.what;
        ASSERT_EQ(pack.colorLevels.size(), c.edges.size()) << c.what;
        for (size_t m = 0; m < c.edges.size(); ++m) {
            EXPECT_EQ(pack.colorLevels[m].edge, c.edges[m]) << c.what << " level " << m;
            EXPECT_EQ(pack.normalLevels[m].edge, c.edges[m]) << c.what << " level " << m;
        }
    }
    // One byte short of the S = 6 pack's last level is truncated.
    EXPECT_EQ(truncationMessage(materialPack(1, 6, 3, 2 * 3 * 16 - 1)), "material pack truncated");
}

TEST(MaterialPack, HugeLevelsAreTruncatedWithoutOverflow) {
    // 8 layers of 16384 texels need 1 GiB per chain level; the pack holds 64 bytes.
    EXPECT_EQ(truncationMessage(materialPack(8, 16384, 1, 64)), "material pack truncated");
}

TEST(MaterialPack, EmptyFileTakesTheBuiltInPackAndABrokenOneDoesNot) {
    auto dir = dvtest::freshTestDir("material_pack_files");
    auto shaders = dir / "assets" / "shaders";
    auto file = dir / "assets" / "materials" / "materials.bin";
    std::filesystem::create_directories(file.parent_path());
    dvtest::writeFile(file, "");
    // An empty file falls back to the built-in 5-layer pack.
    EXPECT_EQ(dv::loadMaterialPack(shaders).layers, 5);
    dvtest::writeFile(file, "PLMT broken");
    // "PLMT broken" is 11 bytes, shorter than the header, so it parses as an empty pack and the
    // built-in one is not taken.
    EXPECT_EQ(dv::loadMaterialPack(shaders).layers, 0);
}
