// Terrain and road chunks: built once from the geography, then drawn with
// whole-chunk culling and a near and a far level of detail.
#include "render/terrain_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"

namespace dv {

namespace {

constexpr float nearStep = 4.0f;  // m between terrain vertices near the eye
constexpr float farStep = 12.0f;  // m beyond the near distance
// Side of a square group of cells, used for each group's horizontal box.
constexpr float groupSpan = landCellSize * float(terrainGroupCells);
constexpr float borderBand = 15.0f; // m of a hills cell's border that is lowered under the streets around it

constexpr Vec3 evergladesRoadColour{0.072f, 0.083f, 0.094f};
constexpr Vec3 sentinelRoadColour{0.155f, 0.163f, 0.152f};
constexpr Vec3 islandTrackColour{0.32f, 0.27f, 0.17f};
constexpr Vec3 shoreSand{0.42f, 0.37f, 0.26f};
constexpr Vec3 roadVerge{0.21f, 0.18f, 0.13f};

// The dirt track on Sentinel Island, one chunk per segment.
constexpr std::array<Vec2, 9> islandTrack{{{-367, 1875}, {-381, 1816}, {-359, 1758}, {-350, 1719}, {-347, 1662},
                                           {-354, 1616}, {-371, 1587}, {-400, 1557}, {-462, 1538}}};

// Clamped before smoothstep, so inputs below 0 give 0 and above 1 give 1.
float smooth01(float t) { return smoothstep(0.0f, 1.0f, clamp(t, 0.0f, 1.0f)); }

// Rows use it too, giving a row's starting z.
float cellX0(int column) { return float(column) * landCellSize + landGridOrigin; }

// The horizontal perpendicular of a direction, to the right of travel.
Vec3 crossDirection(Vec3 direction) {
    // Example: a direction (1, 0, 0) gives (0, 0, 1). A vertical or zero direction has no
    // horizontal perpendicular and falls back to the x axis.
    Vec3 r{-direction.z, 0.0f, direction.x};
    float l = length(r);
    return l > 1e-6f ? r / l : Vec3{1.0f, 0.0f, 0.0f};
}

// Consecutive cross sections (left, right pairs) joined by two triangles each.
void stitchStrip(ChunkMesh& mesh, uint32_t base, int sections) {
    // Section k owns vertices base + 2k (left) and base + 2k + 1 (right); n sections give n - 1
    // quads, and fewer than two give no triangles.
    for (int k = 0; k + 1 < sections; ++k) {
        uint32_t l0 = base + uint32_t(2 * k), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        mesh.indices.insert(mesh.indices.end(), {l0, r0, l1, r0, r1, l1});
    }
}

void addSection(ChunkMesh& mesh, Vec3 centre, Vec3 across, float halfWidth, Vec3 normal, Vec3 colour) {
    // Left vertex first, as stitchStrip expects.
    mesh.vertices.push_back({centre - across * halfWidth, normal, colour});
    mesh.vertices.push_back({centre + across * halfWidth, normal, colour});
}

// A road chunk over the vertices added since `firstVertex`: box widened by 1 m.
void closeRoadChunk(ChunkMesh& mesh, uint32_t firstVertex, uint32_t firstIndex) {
    WorldChunk chunk;
    // Only vertices from firstVertex on count, so each chunk's box covers its own strip alone.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t v = firstVertex; v < mesh.vertices.size(); ++v) {
        lo = min(lo, mesh.vertices[v].position);
        hi = max(hi, mesh.vertices[v].position);
    }
    for (int a = 0; a < 3; ++a) {
        chunk.min[a] = (&lo.x)[a] - 1.0f;
        chunk.max[a] = (&hi.x)[a] + 1.0f;
    }
    // Roads have one level of detail: the near and far ranges are the same indices.
    chunk.nearFirst = chunk.farFirst = firstIndex;
    chunk.nearCount = chunk.farCount = uint32_t(mesh.indices.size()) - firstIndex;
    chunk.road = 1;
    mesh.chunks.push_back(chunk);
}

// Widens a piece's box by the vertices of an index range.
void growPiece(ChunkPiece& piece, const ChunkMesh& mesh, uint32_t first, uint32_t count) {
    for (uint32_t k = first; k < first + count; ++k) {
        // Reads vertices through the index range, so only those the range draws count.
        const Vec3& p = mesh.vertices[mesh.indices[k]].position;
        for (int a = 0; a < 3; ++a) {
            piece.min[a] = std::min(piece.min[a], (&p.x)[a]);
            piece.max[a] = std::max(piece.max[a], (&p.x)[a]);
        }
    }
}

// The pieces of a group's cells: each cell's rows cut into bands, the same
// ground at both levels, boxed by the vertices of both.
void addCellBands(ChunkMesh& group, WorldChunk& chunk, size_t cellCount) {
    // Every cell of a level has the same index count, as one step serves all its cells, so this is
    // the length of one band; e.g. 2 cells, 4800 near indices and 4 bands give 600 per piece.
    const uint32_t nearBand = chunk.nearCount / uint32_t(cellCount * terrainCellBands);
    const uint32_t farBand = chunk.farCount / uint32_t(cellCount * terrainCellBands);
    // Piece numbers are local here; addTerrainGroups rebases them when the group is joined.
    chunk.firstPiece = 0;
    chunk.pieceCount = uint32_t(cellCount * terrainCellBands);
    for (uint32_t k = 0; k < chunk.pieceCount; ++k) {
        ChunkPiece piece;
        for (int a = 0; a < 3; ++a) {
            piece.min[a] = 1e30f;
            piece.max[a] = -1e30f;
        }
        // Piece k takes the k-th slice of both levels, which cover the same ground because both
        // levels add the cells in one order.
        piece.nearFirst = chunk.nearFirst + k * nearBand;
        piece.nearCount = nearBand;
        piece.farFirst = chunk.farFirst + k * farBand;
        piece.farCount = farBand;
        // Boxed by both levels, since their heights differ between the 4 m and 12 m grids.
        growPiece(piece, group, piece.nearFirst, nearBand);
        growPiece(piece, group, piece.farFirst, farBand);
        group.pieces.push_back(piece);
    }
}

// One group of 4 x 4 cells as a chunk of its own mesh (indices from 0).
ChunkMesh terrainGroup(int gi, int gj) {
    ChunkMesh group;
    std::vector<std::array<int, 2>> cells;
    for (int j = gj; j < std::min(gj + terrainGroupCells, landGridSize); ++j)
        for (int i = gi; i < std::min(gi + terrainGroupCells, landGridSize); ++i) {
            BlockKind kind = blockKindOfCell(i, j);
            // Only hills and wild cells get terrain; other cells add nothing.
            if (kind == BlockKind::Hills || kind == BlockKind::Wild) cells.push_back({i, j});
        }
    // An empty group has no chunk and is skipped when the groups are joined.
    if (cells.empty()) return group;
    WorldChunk chunk;
    chunk.nearFirst = 0;
    // All cells at the near step first, so the near indices form one range from 0.
    for (auto [i, j] : cells) addTerrainCell(group, i, j, nearStep, blockKindOfCell(i, j) == BlockKind::Hills);
    chunk.nearCount = uint32_t(group.indices.size());
    chunk.farFirst = chunk.nearCount;
    size_t farVertices = group.vertices.size();
    for (auto [i, j] : cells) addTerrainCell(group, i, j, farStep, blockKindOfCell(i, j) == BlockKind::Hills);
    chunk.farCount = uint32_t(group.indices.size()) - chunk.farFirst;
    addCellBands(group, chunk, cells.size());
    float lowest = 1e30f, highest = -1e30f;
    // The height range comes from the far vertices only, padded by 2 m.
    for (size_t v = farVertices; v < group.vertices.size(); ++v) {
        lowest = std::min(lowest, group.vertices[v].position.y);
        highest = std::max(highest, group.vertices[v].position.y);
    }
    // The horizontal box always spans a full group, even where the grid edge cuts the group short.
    chunk.min[0] = cellX0(gi);
    chunk.max[0] = cellX0(gi) + groupSpan;
    chunk.min[2] = cellX0(gj);
    chunk.max[2] = cellX0(gj) + groupSpan;
    chunk.min[1] = lowest - 2.0f;
    chunk.max[1] = highest + 2.0f;
    group.chunks.push_back(chunk);
    return group;
}

// The groups are built apart, perhaps on several threads, and joined in
// their order: rows of groups outer, columns inner.
void addTerrainGroups(ChunkMesh& mesh, const ParallelRunner& parallel) {
    // Rounded up, so a partial group covers the grid's last cells. Group g sits at column g %
    // across and row g / across; with across 5, g = 7 is column 2, row 1.
    const int across = (landGridSize + terrainGroupCells - 1) / terrainGroupCells;
    std::vector<ChunkMesh> groups(size_t(across) * size_t(across));
    // Each call writes only its own element, so parallel calls share no written state.
    auto build = [&](int g) {
        groups[size_t(g)] = terrainGroup((g % across) * terrainGroupCells, (g / across) * terrainGroupCells);
    };
    if (parallel)
        parallel(int(groups.size()), build);
    else
        for (int g = 0; g < int(groups.size()); ++g) build(g);
    for (const ChunkMesh& group : groups) {
        if (group.chunks.empty()) continue;
        // The group's indices start from 0, so they shift by the vertices already joined, and its
        // ranges by the indices already joined.
        uint32_t vertexBase = uint32_t(mesh.vertices.size()), indexBase = uint32_t(mesh.indices.size());
        mesh.vertices.insert(mesh.vertices.end(), group.vertices.begin(), group.vertices.end());
        for (uint32_t index : group.indices) mesh.indices.push_back(vertexBase + index);
        WorldChunk chunk = group.chunks.front();
        chunk.nearFirst += indexBase;
        chunk.farFirst += indexBase;
        chunk.firstPiece = uint32_t(mesh.pieces.size());
        for (ChunkPiece piece : group.pieces) {
            piece.nearFirst += indexBase;
            piece.farFirst += indexBase;
            mesh.pieces.push_back(piece);
        }
        mesh.chunks.push_back(chunk);
    }
}

void addEvergladesRoad(ChunkMesh& mesh) {
    float total = evergladesRoadLength();
    for (float start = 0.0f; start < total; start += evergladesChunkLength) {
        float end = std::min(start + evergladesChunkLength, total);
        uint32_t firstVertex = uint32_t(mesh.vertices.size()), firstIndex = uint32_t(mesh.indices.size());
        int sections = 0;
        // Samples every 2 m with the last clamped to the end: a chunk over 0 to 5 m samples 0, 2,
        // 4 and 5, giving 4 sections and 3 quads.
        for (float s = start;; s += 2.0f) {
            // The last sample sits exactly on the chunk end, where the next chunk starts again.
            s = std::min(s, end);
            Vec3 p = evergladesRoadPoint(s);
            // A central difference over 2 m gives the road's tangent, slope included.
            Vec3 direction = evergladesRoadPoint(s + 1.0f) - evergladesRoadPoint(s - 1.0f);
            Vec3 across = crossDirection(direction);
            // Perpendicular to both the across axis and the slope, so the normal tilts with the
            // grade.
            Vec3 up = normalize(cross(across, direction));
            // The strip is flat across at the centre's height plus 7.5 cm, and 10.4 m wide.
            addSection(mesh, p + Vec3{0.0f, 0.075f, 0.0f}, across, 5.2f, up, evergladesRoadColour);
            ++sections;
            if (s >= end) break;
        }
        stitchStrip(mesh, firstVertex, sections);
        closeRoadChunk(mesh, firstVertex, firstIndex);
    }
}

// A point of the draped roads: on the relief, with its normal.
void addDrapedSection(ChunkMesh& mesh, Vec3 p, Vec3 across, float halfWidth, float lift, Vec3 colour) {
    for (float side : {-1.0f, 1.0f}) {
        // Each edge takes the relief's height and normal at its own point, so the strip follows
        // the ground across its width.
        Vec3 q = p + across * (side * halfWidth);
        q.y = terrainHeight(q.x, q.z) + lift;
        mesh.vertices.push_back({q, terrainNormal(q.x, q.z), colour});
    }
}

void addSentinelLoop(ChunkMesh& mesh) {
    float total = sentinelLoopLength();
    for (float start = 0.0f; start < total; start += sentinelChunkLength) {
        float end = std::min(start + sentinelChunkLength, total);
        uint32_t firstVertex = uint32_t(mesh.vertices.size()), firstIndex = uint32_t(mesh.indices.size());
        int sections = 0;
        for (float s = start;; s += 2.0f) {
            s = std::min(s, end);
            Vec3 direction = sentinelLoopPoint(s + 1.0f) - sentinelLoopPoint(s - 1.0f);
            // 9.2 m wide, 10.5 cm above the relief.
            addDrapedSection(mesh, sentinelLoopPoint(s), crossDirection(direction), 4.6f, 0.105f, sentinelRoadColour);
            ++sections;
            if (s >= end) break;
        }
        stitchStrip(mesh, firstVertex, sections);
        closeRoadChunk(mesh, firstVertex, firstIndex);
    }
}

Vec3 segmentDirection(int k) {
    Vec2 d = islandTrack[size_t(k) + 1] - islandTrack[size_t(k)];
    // Horizontal unit direction from point k to point k + 1.
    return normalize(Vec3{d.x, 0.0f, d.y});
}

void addIslandTrack(ChunkMesh& mesh) {
    constexpr int segments = int(islandTrack.size()) - 1;
    // The direction at each point: the mean of the segments meeting there.
    std::array<Vec3, islandTrack.size()> pointDirection;
    // Ends take their one segment; inner points average two, so neighbouring segments share an
    // edge direction where they meet.
    for (int k = 0; k <= segments; ++k) {
        if (k == 0)
            pointDirection[0] = segmentDirection(0);
        else if (k == segments)
            pointDirection[size_t(k)] = segmentDirection(segments - 1);
        else
            pointDirection[size_t(k)] = normalize(segmentDirection(k - 1) + segmentDirection(k));
    }
    for (int k = 0; k < segments; ++k) {
        Vec2 a = islandTrack[size_t(k)], b = islandTrack[size_t(k) + 1];
        // At most 2 m between sections: the first segment, from (-367, 1875) to (-381, 1816), is
        // about 60.6 m long and gets 31 steps, 32 sections.
        int steps = int(std::ceil(distance(a, b) / 2.0f));
        uint32_t firstVertex = uint32_t(mesh.vertices.size()), firstIndex = uint32_t(mesh.indices.size());
        for (int n = 0; n <= steps; ++n) {
            float t = float(n) / float(steps);
            Vec2 p = mix(a, b, t);
            // crossDirection normalises its result, so the blended direction need not be unit
            // length.
            Vec3 direction = mix(pointDirection[size_t(k)], pointDirection[size_t(k) + 1], t);
            // The height passed is 0 because addDrapedSection replaces it with the relief's.
            addDrapedSection(mesh, {p.x, 0.0f, p.y}, crossDirection(direction), 3.0f, 0.15f, islandTrackColour);
        }
        stitchStrip(mesh, firstVertex, steps + 1);
        closeRoadChunk(mesh, firstVertex, firstIndex);
    }
}

float squaredDistanceToChunk(const WorldChunk& chunk, Vec3 p) {
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        float v = (&p.x)[a];
        // Per axis, the gap outside the box, 0 inside: a box from x 0 to 10 and x = 13 give 3,
        // adding 9.
        float d = std::max({chunk.min[a] - v, 0.0f, v - chunk.max[a]});
        sum += d * d;
    }
    return sum;
}

}

void addTerrainCell(ChunkMesh& mesh, int column, int row, float step, bool hills) {
    float x0 = cellX0(column), z0 = cellX0(row);
    // Rounded, so the cell has n quads per side and (n + 1) squared vertices.
    int n = int(std::lround(landCellSize / step));
    bool islandShore = hills && onSentinelIsland(x0 + 36.0f, z0 + 36.0f);
    uint32_t base = uint32_t(mesh.vertices.size());
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c <= n; ++c) {
            float cs = float(c) * step, rs = float(r) * step;
            float x = x0 + cs, z = z0 + rs;
            float h = terrainHeight(x, z);
            // On the island the relief dips under the sea instead of hanging over it.
            if (islandShore) {
                // Points on the sea side of the coast take the sea floor's height.
                if (coastDistance(x, z) > 0.0f) h = seaFloorHeight({x, 0.0f, z});
            } else if (hills && (cs < borderBand || rs < borderBand || cs > 71.0f || rs > 71.0f)) {
                // Other hills vertices within the border band of the cell's starting edges, or
                // past 71 m along either axis, drop 12 cm.
                h -= 0.12f;
            }
            mesh.vertices.push_back({{x, h, z}, terrainNormal(x, z), terrainColour(x, z, h, hills)});
        }
    }
    uint32_t stride = uint32_t(n) + 1;
    for (uint32_t r = 0; r < uint32_t(n); ++r)
        for (uint32_t c = 0; c < uint32_t(n); ++c) {
            // a is row r, column c, and b the same column in the next row; each quad gives
            // triangles a, b, a + 1 and a + 1, b, b + 1.
            uint32_t a = base + r * stride + c, b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

Vec3 terrainColour(float x, float z, float h, bool hills) {
    // A smooth pattern in 0 to 1 that weighs the two tones of each colour.
    float g = 0.5f + 0.5f * std::sin(2.0f * std::sin(0.053f * z) + 0.071f * x) * std::sin(0.083f * z - 0.021f * x);
    float g1 = 1.0f - g;
    Vec3 colour;
    // Wild ground blends mud in over h from -0.67 to -0.27 m and green from 0.15 to 0.55 m.
    if (!hills) {
        float l = smooth01((h + 0.67f) / 0.4f); // Wet mud below
        float m = smooth01((h - 0.15f) / 0.4f); // Green above
        colour = {((0.24f * g + 0.17f * g1) * l + 0.075f * (1 - l)) * (1 - m) + 0.055f * m,
                  ((0.22f * g + 0.17f * g1) * l + 0.065f * (1 - l)) * (1 - m) + 0.11f * m,
                  ((0.1f * g + 0.075f * g1) * l + 0.045f * (1 - l)) * (1 - m) + 0.045f * m};
    } else {
        float o = 0.5f * smooth01((g - 0.82f) / 0.13f); // Dry patches
        colour = {(0.105f * g + 0.06f * g1) * (1 - o) + 0.3f * o, (0.135f * g + 0.115f * g1) * (1 - o) + 0.27f * o,
                  (0.06f * g + 0.045f * g1) * (1 - o) + 0.19f * o};
    }
    float v = -coastDistance(x, z); // Metres inland
    // The island returns here, so shore sand and road verge never apply to it; rock needs height
    // from 13 m and full weight from 30 m, beach fades out from 10 to 32 m inland.
    if (onSentinelIsland(x, z)) {
        float A = clamp((h - 13.0f) / 17.0f, 0.0f, 1.0f);
        float rock = 0.5f * std::sin(std::cos(0.067f * z) + 0.031f * x) * std::cos(0.048f * z - 0.027f * x) + 0.5f;
        float D = smooth01((rock - 0.47f) / 0.42f) * smooth01(A) * 0.58f;
        float E = smooth01((v - 10.0f) / 22.0f); // Pale beach near the shore
        return {((0.113f * g + 0.053f * g1) * (1 - D) + 0.14f * D) * E + 0.54f * (1 - E),
                ((0.204f * g + 0.137f * g1) * (1 - D) + 0.17f * D) * E + 0.46f * (1 - E),
                ((0.107f * g + 0.074f * g1) * (1 - D) + 0.14f * D) * E + 0.3f * (1 - E)};
    }
    // Mainland sand fades out from 18 to 40 m inland.
    float w = smooth01((v - 18.0f) / 22.0f);
    colour = mix(shoreSand, colour, w);
    if (!hills) {
        // Wild ground browns within 6 to 8.7 m of the Everglades road.
        float k = smooth01((evergladesRoadDistance({x, 0.0f, z}) - 6.0f) / 2.7f);
        colour = mix(roadVerge, colour, k);
    }
    return colour;
}

ChunkMesh buildChunkMesh(const ParallelRunner& parallel) {
    ChunkMesh mesh;
    // Terrain chunks come first in the chunk list, then the road chunks in this order.
    addTerrainGroups(mesh, parallel);
    addEvergladesRoad(mesh);
    addSentinelLoop(mesh);
    addIslandTrack(mesh);
    return mesh;
}

bool chunkNearLevel(const WorldChunk& chunk, Vec3 eye, float detailScale, bool shadowPass) {
    float reach = chunkNearDistance * detailScale;
    // Shadow passes always take the near level; otherwise the box must lie closer than the scaled
    // distance.
    return shadowPass || squaredDistanceToChunk(chunk, eye) < reach * reach;
}

IndexRange chunkRange(const WorldChunk& chunk, Vec3 eye, float detailScale, bool shadowPass) {
    if (chunkNearLevel(chunk, eye, detailScale, shadowPass)) return {chunk.nearFirst, chunk.nearCount};
    return {chunk.farFirst, chunk.farCount};
}

}
