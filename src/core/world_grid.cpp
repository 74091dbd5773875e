#include "core/world_grid.h"

namespace dv {

namespace {

// Drawn boxes are cut into pieces of at most 60 m so that each piece sits in
// the cell of its centre; colliders into pieces of at most 6 m so that the
// queries find them with a 7 m reach.
constexpr float tileLength = 60.0f;
constexpr float colliderPieceLength = 6.0f;
// Piece counts are capped well above anything the island holds (4464 m
// across), so a bad size cannot make the build loop without end.
constexpr int maxTilesPerAxis = 128;
constexpr int maxColliderPiecesPerAxis = 1024;
// How far an open gate's colliders are lifted, metres.
constexpr float gateLift = 8.65f;

const Mat4 identity(1.0f);

}

Instance makeInstance(Vec3 position, Vec3 size, Vec3 colour, int material, const Mat4& rotation) {
    Mat4 m = translate(rotation, position);
    Instance inst;
    inst.model.setColumn(0, m.column(0) * size.x);
    inst.model.setColumn(1, m.column(1) * size.y);
    inst.model.setColumn(2, m.column(2) * size.z);
    inst.model.setColumn(3, m.column(3));
    inst.tint = Vec4(colour, float(material));
    inst.meshSlot = 0;
    return inst;
}

void StaticWorld::addTiledBox(Vec3 c, Vec3 s, Vec3 colour, int material, bool withCollider, bool detailList) {
    int nx = stepCount(s.x, tileLength, maxTilesPerAxis);
    int nz = stepCount(s.z, tileLength, maxTilesPerAxis);
    Vec3 piece{s.x / float(nx), s.y, s.z / float(nz)};
    for (int r = 0; r < nz; ++r)
        for (int k = 0; k < nx; ++k) {
            Vec3 pc{c.x - s.x / 2 + (float(k) + 0.5f) * piece.x, c.y, c.z - s.z / 2 + (float(r) + 0.5f) * piece.z};
            WorldCell& cell = cellAt(pc.x, pc.z);
            (detailList ? cell.detailInstances : cell.staticInstances)
                .push_back(makeInstance(pc, piece, colour, material, identity));
            // The padding keeps small pieces from popping in late at the
            // cell's edge and reaches below the sea floor.
            growBounds(cell, {pc.x - 8, -14, pc.z - 8}, {pc.x + 8, c.y + s.y / 2 + 2, pc.z + 8});
            growBounds(cell, pc - piece / 2, pc + piece / 2);
        }
    if (withCollider) addWallColliders(c - s / 2, c + s / 2);
}

void StaticWorld::addInstanceAt(const Instance& instance, Vec3 point, bool detailList, float topY) {
    WorldCell& cell = cellAt(point.x, point.z);
    (detailList ? cell.detailInstances : cell.staticInstances).push_back(instance);
    growBounds(cell, {point.x - 8, -14, point.z - 8}, {point.x + 8, topY, point.z + 8});
}

void StaticWorld::addSlab(float x, float z, float sizeX, float sizeZ, float topY, Vec3 colour, int material) {
    constexpr float thickness = 0.32f;
    Vec3 size{sizeX, thickness, sizeZ};
    Vec3 centre{x, topY - thickness / 2, z};
    WorldCell& cell = cellAt(x, z);
    cell.staticInstances.push_back(makeInstance(centre, size, colour, material, identity));
    growBounds(cell, centre - size / 2, centre + size / 2);
}

void StaticWorld::addCollider(const ColliderBox& box) {
    // The far corner pulled 1 cm inwards: a box ending exactly on a cell edge
    // belongs to the cell on its lower side.
    WorldCell& cell = cellAt(box.max.x - 0.01f, box.max.z - 0.01f);
    cell.colliders.push_back(box);
    growBounds(cell, box.min, box.max);
}

void StaticWorld::addWallColliders(Vec3 lo, Vec3 hi) {
    int nx = stepCount(hi.x - lo.x, colliderPieceLength, maxColliderPiecesPerAxis);
    int nz = stepCount(hi.z - lo.z, colliderPieceLength, maxColliderPiecesPerAxis);
    for (int r = 0; r < nz; ++r)
        for (int k = 0; k < nx; ++k) {
            float x0 = mix(lo.x, hi.x, float(k) / float(nx)), x1 = mix(lo.x, hi.x, float(k + 1) / float(nx));
            float z0 = mix(lo.z, hi.z, float(r) / float(nz)), z1 = mix(lo.z, hi.z, float(r + 1) / float(nz));
            addCollider({{x0, lo.y, z0}, {x1, hi.y, z1}});
        }
}

void addBoxAt(StaticWorld& world, Vec3 origin, Vec3 offset, Vec3 size, Vec3 colour, int material, bool withCollider) {
    world.addTiledBox(origin + offset, size, colour, material, withCollider, false);
}

void addBoxWithCollider(InstanceList& target, StaticWorld& world, Vec3 centre, Vec3 size, Vec3 colour,
                        bool withCollider) {
    constexpr int metalMaterial = 3;
    target.push_back(makeInstance(centre, size, colour, metalMaterial, identity));
    if (withCollider) world.addCollider({centre - size / 2, centre + size / 2});
}

void addCellBox(const CellView& view, float x, float y, float z, float sx, float sy, float sz, Vec3 colour,
                int material, bool detailList) {
    Instance inst = makeInstance({view.originX + x, y, view.originZ + z}, {sx, sy, sz}, colour, material, identity);
    (detailList ? view.cell->detailInstances : view.cell->staticInstances).push_back(inst);
}

void StaticWorld::removeLampPost(int index) {
    if (index < 0 || index >= int(lampPosts.size())) return;
    LampPost& post = lampPosts[size_t(index)];
    if (post.knocked) return;
    post.knocked = 1;
    WorldCell& cell = cells[size_t(post.cell)];
    ++cell.changeCounter;
    // An all-zero model matrix draws nothing.
    cell.staticInstances[size_t(post.staticInstance)].model = Mat4();
    cell.detailInstances[size_t(post.detailInstances[1])].model = Mat4();
    cell.detailInstances[size_t(post.detailInstances[2])].model = Mat4();
    Vec3 p = post.position;
    Instance& stump = cell.detailInstances[size_t(post.detailInstances[0])];
    stump.model = Mat4();
    stump.model[0] = 0.5f;
    stump.model[5] = 0.14f;
    stump.model[10] = 0.5f;
    stump.model.setColumn(3, {p.x, p.y + 0.07f, p.z, 1.0f});
    stump.tint = {0.15f, 0.15f, 0.15f, 0.0f};
    stump.meshSlot = 0;
    // Far below the foot, where nothing can meet it.
    cell.colliders[size_t(post.collider)] = {{p.x, p.y - 1001, p.z}, {p.x, p.y - 1000, p.z}};
}

void StaticWorld::restoreLampPost(int index) {
    if (index < 0 || index >= int(lampPosts.size())) return;
    LampPost& post = lampPosts[size_t(index)];
    if (!post.knocked) return;
    WorldCell& cell = cells[size_t(post.cell)];
    cell.staticInstances[size_t(post.staticInstance)] = post.savedStatic;
    for (int k = 0; k < 3; ++k) cell.detailInstances[size_t(post.detailInstances[k])] = post.savedDetail[k];
    cell.colliders[size_t(post.collider)] = post.savedCollider;
    post.knocked = 0;
    ++cell.changeCounter;
}

int StaticWorld::nearestLampPost(Vec3 point, float radius) const {
    int ci = cellCoord(point.x), cj = cellCoord(point.z);
    int best = -1;
    float bestDistance = radius * radius;
    for (int j = std::max(cj - 1, 0); j <= std::min(cj + 1, gridCellsPerSide - 1); ++j)
        for (int i = std::max(ci - 1, 0); i <= std::min(ci + 1, gridCellsPerSide - 1); ++i)
            for (uint32_t k : cells[size_t(cellIndex(i, j))].lampPosts) {
                const LampPost& post = lampPosts[k];
                if (post.knocked) continue;
                float dx = post.position.x - point.x, dz = post.position.z - point.z;
                float d = dx * dx + dz * dz;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(k);
                }
            }
    return best;
}

void StaticWorld::setGateOpen(int group, bool open) {
    if (group < 0 || group >= gateGroupCount) return;
    // Every write starts from the saved box, so opening twice lifts once.
    for (const GateColliderRef& ref : gates[size_t(group)]) {
        ColliderBox box = ref.saved;
        if (open) {
            box.min.y += gateLift;
            box.max.y += gateLift;
        }
        cells[ref.cell].colliders[ref.collider] = box;
    }
}

}
