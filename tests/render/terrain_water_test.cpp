#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "render/terrain_chunks.h"
#include "render/water_meshes.h"

namespace {

using namespace dv;

bool naturalCell(int i, int j) {
    BlockKind k = blockKindOfCell(i, j);
    return k == BlockKind::Hills || k == BlockKind::Wild;
}

int naturalGroups() {
    int groups = 0;
    for (int gj = 0; gj < landGridSize; gj += 4)
        for (int gi = 0; gi < landGridSize; gi += 4) {
            bool any = false;
            for (int j = gj; j < std::min(gj + 4, landGridSize); ++j)
                for (int i = gi; i < std::min(gi + 4, landGridSize); ++i) any = any || naturalCell(i, j);
            groups += any ? 1 : 0;
        }
    return groups;
}

// Shares the indices between three threads, interleaved, so that a build
// which leans on the order of the calls shows it.
void threeThreads(int count, const std::function<void(int)>& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += 3) body(i);
        });
    for (std::thread& thread : threads) thread.join();
}

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}

TEST(TerrainChunks, CellGridsAndLevelOfDetail) {
    ChunkMesh mesh;
    addTerrainCell(mesh, 10, 20, 4.0f, false);
    EXPECT_EQ(mesh.vertices.size(), 19u * 19u);
    EXPECT_EQ(mesh.indices.size(), 18u * 18u * 6u);
    addTerrainCell(mesh, 10, 20, 12.0f, false);
    EXPECT_EQ(mesh.vertices.size(), 19u * 19u + 7u * 7u);
    EXPECT_EQ(mesh.vertices[19 * 19].position.x, 10 * 72.0f - 2239.0f);
    // Triangles face up (counter-clockwise seen from above).
    const Vec3 a = mesh.vertices[mesh.indices[0]].position, b = mesh.vertices[mesh.indices[1]].position,
               c = mesh.vertices[mesh.indices[2]].position;
    EXPECT_GT(cross(b - a, c - a).y, 0.0f);

    WorldChunk chunk;
    chunk.min[0] = 0.0f, chunk.max[0] = 288.0f, chunk.max[1] = 10.0f, chunk.min[2] = 0.0f, chunk.max[2] = 288.0f;
    chunk.nearFirst = 0, chunk.nearCount = 600, chunk.farFirst = 600, chunk.farCount = 60;
    struct Case {
        Vec3 eye;
        float detail;
        bool shadow;
        uint32_t first;
    };
    const Case cases[] = {
        {{100.0f, 5.0f, 100.0f}, 1.0f, false, 0},      // Inside
        {{-259.0f, 5.0f, 100.0f}, 1.0f, false, 0},     // Just within 260 m
        {{-261.0f, 5.0f, 100.0f}, 1.0f, false, 600},   // Just beyond
        {{-261.0f, 5.0f, 100.0f}, 1.25f, false, 0},    // A larger detail scale reaches further
        {{-2000.0f, 5.0f, 100.0f}, 1.0f, true, 0},     // Shadows always use the near level
    };
    for (const Case& k : cases) EXPECT_EQ(chunkRange(chunk, k.eye, k.detail, k.shadow).first, k.first) << k.eye.x;
}

TEST(TerrainChunks, IslandChunksRoadsAndShore) {
    ChunkMesh mesh = buildChunkMesh();
    int terrain = 0, roads = 0;
    for (const WorldChunk& c : mesh.chunks) {
        (c.road ? roads : terrain) += 1;
        EXPECT_LE(c.nearFirst + c.nearCount, mesh.indices.size());
        EXPECT_LE(c.farFirst + c.farCount, mesh.indices.size());
        if (c.road) {
            EXPECT_EQ(c.nearFirst, c.farFirst);
            EXPECT_EQ(c.nearCount, c.farCount);
        } else {
            // 18 x 18 quads near and 6 x 6 far per cell.
            EXPECT_EQ(c.nearCount % (18 * 18 * 6), 0u);
            EXPECT_EQ(c.nearCount / (18 * 18 * 6), c.farCount / (6 * 6 * 6));
            EXPECT_EQ(c.max[0] - c.min[0], 288.0f);
        }
    }
    // Groups without hills or wild cells make no chunk.
    EXPECT_EQ(terrain, naturalGroups());
    int everglades = int(std::ceil(evergladesRoadLength() / 120.0f));
    int loop = int(std::ceil(sentinelLoopLength() / 96.0f));
    EXPECT_EQ(roads, everglades + loop + 8);

    // Each Everglades chunk ends exactly where the next begins.
    const WorldChunk* previous = nullptr;
    int seen = 0;
    for (const WorldChunk& c : mesh.chunks) {
        if (!c.road || seen >= everglades) continue;
        ++seen;
        if (previous) {
            uint32_t lastLeft = mesh.indices[previous->nearFirst + previous->nearCount - 1];
            uint32_t firstLeft = mesh.indices[c.nearFirst];
            EXPECT_EQ(mesh.vertices[lastLeft].position, mesh.vertices[firstLeft].position);
        }
        previous = &c;
    }

    // On Sentinel Island's shore the hills dip to the sea floor at sea.
    int dipped = 0;
    for (const MeshVertex& v : mesh.vertices) {
        float x = v.position.x, z = v.position.z;
        if (!onSentinelIsland(x, z) || coastDistance(x, z) <= 0.0f) continue;
        int i = 0, j = 0;
        if (!landCellIndex(x, z, i, j) || blockKindOfCell(i, j) != BlockKind::Hills) continue;
        if (std::fabs(v.position.y - seaFloorHeight({x, 0.0f, z})) < 1e-4f) ++dipped;
    }
    EXPECT_GT(dipped, 0);
}

// The pieces of a terrain chunk tile both of its levels in order, 24 m
// bands three to a cell, each boxed around every vertex it draws: culling a
// piece outside a frustum then leaves out only triangles that the frustum
// would have clipped away.
TEST(TerrainChunks, PiecesTileBothLevelsInsideTheirBoxes) {
    ChunkMesh mesh = buildChunkMesh();
    uint32_t pieces = 0;
    for (const WorldChunk& c : mesh.chunks) {
        if (c.road) {
            EXPECT_EQ(c.pieceCount, 0u);
            continue;
        }
        ASSERT_EQ(c.firstPiece, pieces);
        EXPECT_EQ(c.pieceCount, c.nearCount / (18 * 18 * 6) * 3);
        pieces += c.pieceCount;
        ASSERT_LE(pieces, mesh.pieces.size());
        uint32_t nearEnd = c.nearFirst, farEnd = c.farFirst;
        for (uint32_t k = c.firstPiece; k < c.firstPiece + c.pieceCount; ++k) {
            const ChunkPiece& p = mesh.pieces[k];
            EXPECT_EQ(p.nearFirst, nearEnd);
            EXPECT_EQ(p.farFirst, farEnd);
            nearEnd += p.nearCount;
            farEnd += p.farCount;
            EXPECT_EQ(p.max[2] - p.min[2], 24.0f);
            EXPECT_TRUE(p.min[0] >= c.min[0] && p.max[0] <= c.max[0] && p.min[2] >= c.min[2] && p.max[2] <= c.max[2]);
            for (IndexRange r : {IndexRange{p.nearFirst, p.nearCount}, IndexRange{p.farFirst, p.farCount}})
                for (uint32_t i = r.first; i < r.first + r.count; ++i) {
                    const Vec3& v = mesh.vertices[mesh.indices[i]].position;
                    ASSERT_TRUE(v.x >= p.min[0] && v.x <= p.max[0] && v.y >= p.min[1] && v.y <= p.max[1] &&
                                v.z >= p.min[2] && v.z <= p.max[2])
                        << "piece " << k;
                }
        }
        EXPECT_EQ(nearEnd, c.nearFirst + c.nearCount);
        EXPECT_EQ(farEnd, c.farFirst + c.farCount);
    }
    EXPECT_EQ(pieces, mesh.pieces.size());
}

TEST(WaterMeshes, StripsByKindAndGrid) {
    WaterMesh one;
    addWaterStrip(one, {0.0f, 0.0f}, {10.0f, 7.0f}, 3.2f, 0, 1);
    ASSERT_EQ(one.strips.size(), 1u);
    EXPECT_EQ(one.points.size(), 5u * 4u); // ceil(10 / 3.2) = 4, ceil(7 / 3.2) = 3
    EXPECT_EQ(one.strips[0].indexCount, 4u * 3u * 6u);
    EXPECT_EQ(one.points.back().x, 10.0f);
    EXPECT_EQ(one.strips[0].min[1], -2.0f);

    struct Cell {
        float coast, bed, surface;
    };
    for (Cell c : {Cell{20.0f, 3.2f, 3.2f}, Cell{150.0f, 8.0f, 6.0f}, Cell{400.0f, 36.0f, 12.0f}}) {
        EXPECT_EQ(seaBedCell(c.coast), c.bed);
        EXPECT_EQ(seaSurfaceCell(c.coast), c.surface);
    }

    WaterMesh mesh = buildWaterMesh();
    int basins = 0, inland = 0, ocean = 0;
    for (const WaterStrip& s : mesh.strips) {
        basins += s.kind == 1;
        inland += s.kind == 2;
        ocean += s.kind == 0 && s.max[0] - s.min[0] > seaTileSize;
        EXPECT_LE(s.firstIndex + s.indexCount, mesh.indices.size());
        if (s.kind == 2) {
            EXPECT_EQ(s.layer, 1);
        }
    }
    EXPECT_EQ(basins, 4);
    EXPECT_EQ(ocean, 4);
    int pools = 0, dryWild = 0;
    for (int j = 0; j < landGridSize; ++j)
        for (int i = 0; i < landGridSize; ++i) {
            if (blockKindOfCell(i, j) != BlockKind::Wild) continue;
            float x0 = i * 72.0f - 2239.0f, z0 = j * 72.0f - 2239.0f, lowest = 1e30f;
            for (int r = 0; r <= 12; ++r)
                for (int c = 0; c <= 12; ++c) lowest = std::min(lowest, terrainHeight(x0 + 6.0f * c, z0 + 6.0f * r));
            (lowest < -0.42f ? pools : dryWild) += 1;
        }
    EXPECT_EQ(inland, pools);
    EXPECT_GT(dryWild + pools, 0);
}

TEST(WaterMeshes, FarGridsAndThreadedBuild) {
    // A 9 x 6 grid keeps every third point far off, a 4 x 3 one draws its whole grid there.
    WaterMesh mesh;
    addWaterStrip(mesh, {0.0f, 0.0f}, {9.0f, 6.0f}, 1.0f, 0, 0);
    addWaterStrip(mesh, {0.0f, 0.0f}, {10.0f, 7.0f}, 3.2f, 0, 1);
    ASSERT_EQ(mesh.strips.size(), 2u);
    const WaterStrip& coarse = mesh.strips[0];
    EXPECT_EQ(coarse.indexCount, 9u * 6u * 6u);
    EXPECT_EQ(coarse.farIndexCount, 3u * 2u * 6u);
    EXPECT_LE(coarse.farFirstIndex + coarse.farIndexCount, mesh.indices.size());
    // The far grid spans the whole strip: its corners are the strip's corners.
    float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (uint32_t i = 0; i < coarse.farIndexCount; ++i) {
        Vec3 p = mesh.points[mesh.indices[coarse.farFirstIndex + i]];
        lowX = std::min(lowX, p.x), highX = std::max(highX, p.x), lowZ = std::min(lowZ, p.z), highZ = std::max(highZ, p.z);
    }
    EXPECT_EQ(lowX, 0.0f);
    EXPECT_EQ(highX, 9.0f);
    EXPECT_EQ(lowZ, 0.0f);
    EXPECT_EQ(highZ, 6.0f);
    const WaterStrip& whole = mesh.strips[1];
    EXPECT_EQ(whole.farFirstIndex, whole.firstIndex);
    EXPECT_EQ(whole.farIndexCount, whole.indexCount);

    struct Case {
        Vec3 eye;
        float detail;
        bool coarseFar; // A software rasteriser's frames; a graphics card draws every strip whole
        bool far;
    };
    const float reach = waterFarDistance;
    const Case cases[] = {
        {{4.0f, 0.0f, 3.0f}, 1.0f, true, false},                 // Over the strip
        {{9.0f + reach - 1.0f, 0.0f, 3.0f}, 1.0f, true, false},  // Just within reach
        {{9.0f + reach + 1.0f, 0.0f, 3.0f}, 1.0f, true, true},   // Just beyond
        {{9.0f + reach + 1.0f, 0.0f, 3.0f}, 1.3f, true, false},  // A larger detail scale reaches further
        {{4.0f, reach + 1.0f, 3.0f}, 1.0f, true, true},          // High above counts too
        {{9.0f + 10.0f * reach, 0.0f, 3.0f}, 1.0f, false, false}, // Far off on a graphics card
    };
    for (const Case& k : cases) {
        WaterRange range = waterStripRange(coarse, k.eye, k.detail, k.coarseFar);
        EXPECT_EQ(range.first, k.far ? coarse.farFirstIndex : coarse.firstIndex) << k.eye.x << " " << k.eye.y;
        EXPECT_EQ(range.count, k.far ? coarse.farIndexCount : coarse.indexCount) << k.eye.x << " " << k.eye.y;
    }

    // Built on several threads, the island's water and ground come out as built on one.
    WaterMesh serial = buildWaterMesh(), threaded = buildWaterMesh(threeThreads);
    EXPECT_TRUE(sameBytes(serial.points, threaded.points));
    EXPECT_TRUE(sameBytes(serial.indices, threaded.indices));
    EXPECT_TRUE(sameBytes(serial.strips, threaded.strips));
    ChunkMesh serialGround = buildChunkMesh(), threadedGround = buildChunkMesh(threeThreads);
    EXPECT_TRUE(sameBytes(serialGround.vertices, threadedGround.vertices));
    EXPECT_TRUE(sameBytes(serialGround.indices, threadedGround.indices));
    ASSERT_EQ(serialGround.chunks.size(), threadedGround.chunks.size());
    for (size_t i = 0; i < serialGround.chunks.size(); ++i) {
        const WorldChunk &a = serialGround.chunks[i], &b = threadedGround.chunks[i];
        EXPECT_TRUE(a.nearFirst == b.nearFirst && a.nearCount == b.nearCount && a.farFirst == b.farFirst &&
                    a.farCount == b.farCount && a.road == b.road && a.firstPiece == b.firstPiece &&
                    a.pieceCount == b.pieceCount && std::memcmp(a.min, b.min, sizeof a.min) == 0 &&
                    std::memcmp(a.max, b.max, sizeof a.max) == 0)
            << "chunk " << i;
    }
    EXPECT_TRUE(sameBytes(serialGround.pieces, threadedGround.pieces));

    // A bed and surface of one grid share it; every range lies in the mesh.
    int shared = 0;
    for (const WaterStrip& s : serial.strips) {
        EXPECT_LE(s.farFirstIndex + s.farIndexCount, serial.indices.size());
        EXPECT_LE(s.farIndexCount, s.indexCount);
        if (s.layer != 1) continue;
        for (const WaterStrip& bed : serial.strips)
            shared += bed.layer == 0 && bed.firstIndex == s.firstIndex && bed.min[0] == s.min[0] && bed.min[2] == s.min[2];
    }
    EXPECT_GT(shared, 0);
}
