#pragma once
// The island's natural ground (hills and wild country) and the three roads
// laid over it, sampled once from the analytic geography into indexed
// triangle meshes cut into culled chunks with two levels of detail.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "render/mesh_vertex.h"
#include "render/water_meshes.h"

namespace dv {

struct WorldChunk {
    float min[3] = {};
    float max[3] = {};
    uint32_t nearFirst = 0, nearCount = 0; // Index range of the near level
    uint32_t farFirst = 0, farCount = 0;   // Far level; roads repeat the near range
    uint8_t road = 0;                      // Drawn as asphalt and left out of shadows
    // The chunk's pieces (terrain only; a road is drawn whole).
    uint32_t firstPiece = 0, pieceCount = 0;
};

// A band of rows of one terrain cell, culled on its own: a chunk is 288 m
// across, far more than a near shadow cascade or the edge of the view takes
// in, and the triangles set up only to be clipped away cost a software
// rasteriser's drawing thread as much as the ones it keeps. The pieces of a
// chunk tile its near range and its far range in order, so neighbouring
// pieces draw as one range.
struct ChunkPiece {
    float min[3] = {};
    float max[3] = {};
    uint32_t nearFirst = 0, nearCount = 0;
    uint32_t farFirst = 0, farCount = 0;
};

// What the chunk build produces before it is uploaded.
struct ChunkMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<WorldChunk> chunks;
    std::vector<ChunkPiece> pieces;
};

// Material codes of the two chunk instances (terrain, asphalt).
constexpr float terrainMaterialCode = 16.0f;
constexpr float asphaltMaterialCode = 1.0f;
// Terrain chunks nearer than this (times the profile's detail scale) use the 4 m grid.
constexpr float chunkNearDistance = 260.0f; // m
constexpr int terrainGroupCells = 4;         // Cells along one side of a terrain chunk
constexpr int terrainCellBands = 3;          // Pieces of a cell: bands of 24 m (6 near rows, 2 far)
constexpr float evergladesChunkLength = 120.0f; // m
constexpr float sentinelChunkLength = 96.0f;    // m

// Appends the grid of one 72 m cell of the land map with the given step (m).
void addTerrainCell(ChunkMesh& mesh, int column, int row, float step, bool hills);
Vec3 terrainColour(float x, float z, float height, bool hills);
// Every terrain and road chunk of the island, in drawing order; the terrain
// groups are built with the runner (see water_meshes.h).
ChunkMesh buildChunkMesh(const ParallelRunner& parallel = {});

class Renderer;
// Builds and uploads the chunks; sets chunksBuilt first, so it runs once
// even when it produces nothing.
void buildWorldChunks(Renderer& r, const ParallelRunner& parallel = {});

// The index range a chunk is drawn with: the far level beyond the near
// distance, the near level always in a shadow pass. Count 0 draws nothing.
struct IndexRange {
    uint32_t first = 0, count = 0;
};
IndexRange chunkRange(const WorldChunk& chunk, Vec3 eye, float detailScale, bool shadowPass);
bool chunkNearLevel(const WorldChunk& chunk, Vec3 eye, float detailScale, bool shadowPass);

}
