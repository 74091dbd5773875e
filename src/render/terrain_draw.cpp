// Uploading and drawing the terrain and road chunks.
#include <cstddef>

#include "render/render_passes.h"

namespace dv {

void buildWorldChunks(Renderer& r, const ParallelRunner& parallel) {
    r.chunksBuilt = true;
    ChunkMesh mesh = buildChunkMesh(parallel);
    r.worldChunks = std::move(mesh.chunks);
    r.chunkPieces = std::move(mesh.pieces);
    // The chunk and piece lists are kept even without vertices; with none, no vertex array is
    // made, so chunkVertexArray stays 0 and drawWorldChunks returns at its check every frame.
    if (mesh.vertices.empty()) return;
    gl.CreateVertexArrays(1, &r.chunkVertexArray);
    GLuint buffers[3] = {};
    gl.CreateBuffers(3, buffers);
    r.chunkVertexBuffer = buffers[0];
    r.chunkIndexBuffer = buffers[1];
    r.chunkInstanceBuffer = buffers[2];
    // Storage flags of 0 make each store immutable, so the mesh cannot be rewritten later; a
    // change needs new buffers.
    gl.NamedBufferStorage(r.chunkVertexBuffer, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)),
                          mesh.vertices.data(), 0);
    gl.NamedBufferStorage(r.chunkIndexBuffer, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                          mesh.indices.empty() ? nullptr : mesh.indices.data(), 0);
    // A negative red tint makes the scene program take the vertex colours;
    // instance 0 is terrain, instance 1 asphalt, chosen by the base instance.
    Instance instances[2];
    instances[0].model = Mat4(1.0f);
    instances[0].tint = {-1.0f, -1.0f, -1.0f, terrainMaterialCode};
    instances[1].model = Mat4(1.0f);
    instances[1].tint = {-1.0f, -1.0f, -1.0f, asphaltMaterialCode};
    // Both instances share an identity model; drawing with base instance 0 or 1 picks the terrain
    // or asphalt tint.
    gl.NamedBufferStorage(r.chunkInstanceBuffer, sizeof(instances), instances, 0);
    setupMeshVertexArray(r.chunkVertexArray, r.chunkVertexBuffer, r.chunkInstanceBuffer);
    gl.VertexArrayElementBuffer(r.chunkVertexArray, r.chunkIndexBuffer);
}

namespace {

// The offset is in bytes, so an index range starting at 600 reads from byte 2400. The chunk's road
// flag doubles as the base instance, so terrain uses instance 0 and roads instance 1.
void drawChunkRange(const Renderer& r, const WorldChunk& chunk, IndexRange range, long* unflushed) {
    gl.DrawElementsInstancedBaseInstance(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                                         reinterpret_cast<const void*>(size_t(range.first) * sizeof(uint32_t)), 1,
                                         GLuint(chunk.road));
    // Only counted when a tally is passed; shadow passes pass none.
    if (unflushed) flushSubmitted(r, *unflushed, long(range.count));
}

// Draws the visible pieces of a chunk at one level, neighbours as one range.
void drawChunkPieces(const Renderer& r, const WorldChunk& chunk, const FrustumPlanes& planes,
                     const OcclusionGrid* occlusion, bool nearLevel, long* unflushed) {
    // The pending merged range of visible pieces; a count of 0 means nothing is pending.
    IndexRange run;
    auto flushRun = [&] {
        if (run.count > 0) drawChunkRange(r, chunk, run, unflushed);
        run = {};
    };
    for (uint32_t k = chunk.firstPiece; k < chunk.firstPiece + chunk.pieceCount; ++k) {
        const ChunkPiece& piece = r.chunkPieces[k];
        Vec3 lo{piece.min[0], piece.min[1], piece.min[2]}, hi{piece.max[0], piece.max[1], piece.max[2]};
        // A culled piece ends the run, so its indices are never swept into a neighbour's draw.
        if (!boxVisible(planes, lo, hi) || (occlusion && boundsOccluded(*occlusion, lo, hi))) {
            flushRun();
            continue;
        }
        IndexRange range = nearLevel ? IndexRange{piece.nearFirst, piece.nearCount}
                                     : IndexRange{piece.farFirst, piece.farCount};
        // Pieces tile the chunk's ranges in order, so a run {100, 60} followed by {160, 60}
        // becomes one draw {100, 120}.
        if (run.count > 0 && run.first + run.count == range.first)
            run.count += range.count;
        else {
            flushRun();
            run = range;
        }
    }
    // The last visible pieces are still pending after the loop.
    flushRun();
}

}

void drawWorldChunks(Renderer& r, const FrustumPlanes& planes, Vec3 eye, bool shadowPass,
                     const ScenePrograms* programs, const ParallelRunner& parallel, const OcclusionGrid* occlusion) {
    // The build happens lazily on the first draw; chunksBuilt stops it repeating.
    if (!r.chunksBuilt) buildWorldChunks(r, parallel);
    if (r.chunkVertexArray == 0) return;
    gl.BindVertexArray(r.chunkVertexArray);
    const ShaderProgram* current = nullptr;
    long unflushed = 0;
    for (const WorldChunk& chunk : r.worldChunks) {
        // Roads cast no shadows, so they are skipped before any culling work.
        if (shadowPass && chunk.road) continue;
        Vec3 lo{chunk.min[0], chunk.min[1], chunk.min[2]}, hi{chunk.max[0], chunk.max[1], chunk.max[2]};
        if (!boxVisible(planes, lo, hi)) continue;
        // A terrain chunk's box is its far level's, with a margin; its pieces
        // hold exactly what they draw, so only they are tested for occlusion.
        if (occlusion && chunk.pieceCount == 0 && boundsOccluded(*occlusion, lo, hi)) continue;
        IndexRange range = chunkRange(chunk, eye, r.profile.detailScale, shadowPass);
        if (range.count == 0) continue;
        // Counted once the chunk passes its own tests, even if every piece is later culled.
        ++r.chunksDrawn;
        if (programs) {
            const ShaderProgram* program =
                (*programs)[size_t(sceneKindOf(chunk.road ? asphaltMaterialCode : terrainMaterialCode))];
            // Programs are switched only on change, since terrain and road chunks alternate rarely
            // in drawing order.
            if (program != current) gl.UseProgram(GLuint(program->program));
            current = program;
        }
        long* parts = shadowPass ? nullptr : &unflushed;
        // A chunk with pieces draws only its visible pieces at the chosen level; `range` still
        // decides whether anything is drawn at all.
        if (chunk.pieceCount > 0)
            drawChunkPieces(r, chunk, planes, occlusion, chunkNearLevel(chunk, eye, r.profile.detailScale, shadowPass),
                            parts);
        else
            drawChunkRange(r, chunk, range, parts);
    }
}

}
