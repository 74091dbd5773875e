/*
 * Summarises a built StaticWorld. countWorld sums list sizes over every cell plus the world-wide
 * records. worldHash feeds the same content, in cell order, through Hasher, which keeps one
 * running 64-bit FNV-1a state. Lengths go in before each list's entries, so moving an entry from
 * one list to the next changes the hash.
 */
#include "world/world_summary.h"

#include <algorithm>

namespace dv {

namespace {

// The material number travels in tint.w and is truncated by int() before the comparison.
constexpr int lampMaterial = 6;

int64_t countLamps(const InstanceList& list) {
    return std::count_if(list.begin(), list.end(),
                         [](const Instance& inst) { return int(inst.tint.w) == lampMaterial; });
}

struct Hasher {
    // The 64-bit FNV-1a offset basis. Each byte is XORed in, then the state is multiplied by the
    // FNV prime, wrapping modulo 2^64.
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < n; ++k) {
            h ^= p[k];
            h *= 1099511628211ull;
        }
    }
    // Floats go in as raw bytes, so 0.0 and -0.0 hash differently, and the value depends on the
    // machine's byte order.
    void f(float v) { bytes(&v, sizeof v); }
    void i(int64_t v) { bytes(&v, sizeof v); }
    void v3(Vec3 v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    void box(const ColliderBox& b) {
        v3(b.min);
        v3(b.max);
    }
    void instance(const Instance& inst) {
        bytes(inst.model.m, sizeof inst.model.m);
        f(inst.tint.x);
        f(inst.tint.y);
        f(inst.tint.z);
        f(inst.tint.w);
        // Widening to int64_t fixes the byte count whatever meshSlot's own type.
        i(inst.meshSlot);
    }
    void list(const InstanceList& l) {
        i(int64_t(l.size()));
        for (const Instance& inst : l) instance(inst);
    }
};

}

WorldCounts countWorld(const StaticWorld& world) {
    WorldCounts c;
    c.cells = int64_t(world.cells.size());
    for (const WorldCell& cell : world.cells) {
        c.staticInstances += int64_t(cell.staticInstances.size());
        c.detailInstances += int64_t(cell.detailInstances.size());
        c.lampInstances += countLamps(cell.staticInstances) + countLamps(cell.detailInstances);
        c.vegetationInstances +=
            int64_t(cell.nearVegetation.size() + cell.farVegetation.size() + cell.smallPlants.size());
        c.colliders += int64_t(cell.colliders.size());
        c.plotColliders += int64_t(cell.plotColliders.size());
    }
    c.trees = int64_t(world.trees.size());
    c.lampPosts = int64_t(world.lampPosts.size());
    c.glassPanels = int64_t(world.glassPanels.size());
    return c;
}

uint64_t worldHash(const StaticWorld& world) {
    Hasher h;
    for (const WorldCell& cell : world.cells) {
        h.list(cell.staticInstances);
        h.list(cell.detailInstances);
        h.list(cell.nearVegetation);
        h.list(cell.farVegetation);
        h.list(cell.smallPlants);
        h.i(int64_t(cell.colliders.size()));
        for (const ColliderBox& b : cell.colliders) h.box(b);
        h.i(int64_t(cell.plotColliders.size()));
        for (const ColliderBox& b : cell.plotColliders) h.box(b);
        h.v3(cell.boundsMin);
        h.v3(cell.boundsMax);
        for (uint32_t k : cell.lampPosts) h.i(k);
        for (uint32_t k : cell.trees) h.i(k);
    }
    for (const LampPost& p : world.lampPosts) {
        h.v3(p.position);
        h.i(p.cell);
        h.i(p.armAlongX);
    }
    for (const Tree& t : world.trees) {
        h.v3(t.position);
        h.box(t.savedCollider);
        h.f(t.height);
        h.f(t.yaw);
        h.f(t.scale);
        h.i(int64_t(t.kind));
        h.i(t.cell);
    }
    for (const GlassPanel& g : world.glassPanels) {
        h.box(g.savedCollider);
        h.i(int64_t(g.cell));
    }
    // Each gate group's size is hashed before its boxes, so an empty group still changes the hash.
    for (const auto& group : world.gates) {
        h.i(int64_t(group.size()));
        for (const GateColliderRef& g : group) h.box(g.saved);
    }
    return h.h;
}

}
