#include <algorithm>
#include <cmath>

#include "core/ground.h"
#include "core/world_grid.h"
#include "scene/model_catalog.h"
#include "water/water.h"

namespace dv {

namespace {

// A floating model sinks by 8 % of its longest side, within these bounds (m).
constexpr float minimumDraft = 0.35f;
constexpr float maximumDraft = 9.0f;
constexpr float draftPerLength = 0.08f;
// Models taller than this collide only up to 45 % of their height (at least
// this much): masts and superstructures stay out of the way of what passes
// under their outline.
constexpr float fullColliderHeight = 12.0f;
constexpr float tallColliderShare = 0.45f;
constexpr float snapProbeHeight = 50.0f;

}

void StaticWorld::addStaticModel(int model, Vec3& p, float yaw, bool snapToGround, float fixedY) {
    const ModelInfo& info = modelInfo(uint8_t(model));
    Vec3 lo = info.boundsMin, hi = info.boundsMax;
    float width = hi.x - lo.x, height = hi.y - lo.y, length = hi.z - lo.z;
    if (fixedY > -999.0f) {
        p.y = fixedY;
    } else if (snapToGround) {
        p.y = groundHeight({p.x, p.y + snapProbeHeight, p.z});
    } else if (p.y == 0) {
        float draft = std::clamp(draftPerLength * std::max(width, length), minimumDraft, maximumDraft);
        p.y = waterLevel(WaterKind::Sea) - draft;
    }

    Mat4 m = rotate(translate(Mat4(1.0f), p), -yaw, {0, 1, 0});
    Instance inst;
    inst.model = m;
    // A negative red keeps the model's own vertex colours.
    inst.tint = {-1, -1, -1, 3};
    inst.meshSlot = uint8_t(model + 10);
    WorldCell& own = cellAt(p.x, p.z);
    own.staticInstances.push_back(inst);

    Vec3 centre = transformPoint(m, (lo + hi) * 0.5f);
    float c = std::fabs(std::cos(yaw)), s = std::fabs(std::sin(yaw));
    float hx = (c * width + s * length) / 2, hz = (s * width + c * length) / 2;
    float top = hi.y;
    if (height > fullColliderHeight) top = std::min(hi.y, std::max(fullColliderHeight, tallColliderShare * height));
    addWallColliders({centre.x - hx, p.y + lo.y, centre.z - hz}, {centre.x + hx, p.y + top, centre.z + hz});
    growBounds(own, {centre.x - hx, p.y + lo.y, centre.z - hz}, {centre.x + hx, p.y + hi.y, centre.z + hz});
}

}
