// The sixteen car sets. Each set is 13 meshes in one car-local frame (front
// toward -z, left at -x) fitted to its row of the pack-car table: the parts
// other than the wheels fill exactly the row's box, and the wheels sit on the
// row's wheel centres with its radius. Painted panels carry paint vertices.
#include <algorithm>
#include <string>

#include "packgen.h"
#include "scene/model_catalog.h"

namespace dv::packgen {

namespace {

enum class Shape { Saloon, Pickup, Van, Formula };

// Proportions of one set: the waist height as a fraction of the box height,
// the cabin's front and rear as fractions of the length (0 = front), where a
// van's load box begins, and the roof height left for a roof sign.
struct CarStyle {
    Shape shape;
    float waist;
    float cabinFront;
    float cabinRear;
    float roofSign;
};

constexpr CarStyle carStyles[packCarCount] = {
    {Shape::Saloon, 0.42f, 0.38f, 0.76f, 0.0f},   // Sports
    {Shape::Saloon, 0.45f, 0.33f, 0.78f, 0.0f},   // Sedan
    {Shape::Van, 0.40f, 0.05f, 0.30f, 0.0f},      // Truck
    {Shape::Saloon, 0.45f, 0.32f, 0.86f, 0.0f},   // Compact
    {Shape::Saloon, 0.45f, 0.30f, 0.92f, 0.0f},   // Wagon
    {Shape::Saloon, 0.50f, 0.30f, 0.90f, 0.0f},   // Suv
    {Shape::Saloon, 0.48f, 0.26f, 0.95f, 0.0f},   // Utility
    {Shape::Saloon, 0.42f, 0.33f, 0.78f, 0.15f},  // Taxi
    {Shape::Pickup, 0.45f, 0.28f, 0.58f, 0.0f},   // Pickup
    {Shape::Van, 0.38f, 0.05f, 0.30f, 0.0f},      // Ambulance
    {Shape::Van, 0.38f, 0.05f, 0.30f, 0.0f},      // Firetruck
    {Shape::Van, 0.38f, 0.05f, 0.28f, 0.0f},      // Garbage
    {Shape::Pickup, 0.45f, 0.10f, 0.38f, 0.0f},   // Flatbed
    {Shape::Formula, 0.0f, 0.0f, 0.0f, 0.0f},     // Formula
    {Shape::Saloon, 0.52f, 0.25f, 0.85f, 0.0f},   // Volt
    {Shape::Saloon, 0.45f, 0.33f, 0.78f, 0.0f},   // Police
};

constexpr Vec3 trim{0.03f, 0.032f, 0.035f};
constexpr Vec3 tyre{0.025f, 0.025f, 0.028f};
constexpr Vec3 rim{0.42f, 0.43f, 0.45f};
constexpr Vec3 glassTint{0.05f, 0.12f, 0.15f};
constexpr Vec3 headLamp{1.0f, 0.95f, 0.82f};
constexpr Vec3 tailLamp{0.65f, 0.02f, 0.015f};
constexpr Vec3 signYellow{0.85f, 0.62f, 0.05f};

// A box given by its two corners.
void addSpan(Mesh& m, Vec3 lo, Vec3 hi, Vec3 color) { addBox(m, (lo + hi) * 0.5f, hi - lo, color); }

struct CarFrame {
    Vec3 lo, hi;
    float waistY, roofY;
    float cabinZ0, cabinZ1;
    float bodyZ0, bodyZ1;
};

CarFrame carFrame(const PackCarInfo& info, const CarStyle& style) {
    CarFrame f;
    f.lo = info.boundsMin;
    f.hi = info.boundsMax;
    float length = f.hi.z - f.lo.z;
    f.waistY = f.lo.y + style.waist * (f.hi.y - f.lo.y);
    f.roofY = f.hi.y - style.roofSign;
    f.cabinZ0 = f.lo.z + style.cabinFront * length;
    f.cabinZ1 = f.lo.z + style.cabinRear * length;
    f.bodyZ0 = f.lo.z + 0.12f;
    f.bodyZ1 = f.hi.z - 0.12f;
    return f;
}

// Everything painted that does not open: the lower body, pillars, roof and load box.
Mesh body(const CarFrame& f, const CarStyle& style, int set) {
    Mesh m;
    float x0 = f.lo.x + 0.04f, x1 = f.hi.x - 0.04f;
    if (style.shape == Shape::Formula) {
        addSpan(m, {-0.25f, f.lo.y + 0.05f, f.bodyZ0}, {0.25f, 0.42f, f.bodyZ1}, paint(0.9f));
        addSpan(m, {-0.2f, 0.42f, 0.1f}, {0.2f, 0.55f, 0.6f}, paint(0.8f));
        addSpan(m, {-0.12f, 0.30f, -0.35f}, {0.12f, 0.44f, 0.05f}, trim);
        return m;
    }
    addSpan(m, {x0, f.lo.y + 0.06f, f.bodyZ0}, {x1, f.waistY, f.bodyZ1}, paint(0.92f));
    // Dark sills and wheel-arch band so the painted body reads from a distance.
    addSpan(m, {x0 - 0.005f, f.lo.y + 0.06f, f.bodyZ0 + 0.1f}, {x1 + 0.005f, f.lo.y + 0.14f, f.bodyZ1 - 0.1f}, trim);
    float inset = 0.12f;
    float cx0 = f.lo.x + inset, cx1 = f.hi.x - inset;
    float cabinTop = style.shape == Shape::Van ? f.waistY + 0.72f * (f.roofY - f.waistY) : f.roofY;
    // Roof and the four pillars around the glass.
    addSpan(m, {cx0 + 0.04f, cabinTop - 0.05f, f.cabinZ0 + 0.12f}, {cx1 - 0.04f, cabinTop, f.cabinZ1 - 0.04f}, paint(1.0f));
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? cx1 - 0.07f : cx0 + 0.03f;
        float z = (i & 2) ? f.cabinZ1 - 0.1f : f.cabinZ0 + 0.12f;
        addSpan(m, {x, f.waistY, z}, {x + 0.04f, cabinTop - 0.05f, z + 0.06f}, paint(0.85f));
    }
    if (style.shape == Shape::Van) {
        // The load box behind the cab reaches the full height of the set.
        addSpan(m, {x0, f.waistY, f.cabinZ1}, {x1, f.roofY, f.bodyZ1 - 0.02f}, paint(0.97f));
        if (set == 10) {
            // Fire engine ladder on the roof.
            addSpan(m, {-0.3f, f.roofY - 0.01f, f.cabinZ1 + 0.1f}, {-0.22f, f.roofY, f.bodyZ1 - 0.1f}, rim);
            addSpan(m, {0.22f, f.roofY - 0.01f, f.cabinZ1 + 0.1f}, {0.3f, f.roofY, f.bodyZ1 - 0.1f}, rim);
        }
    } else if (style.shape == Shape::Pickup) {
        float wallTop = std::min(f.waistY + 0.2f, f.roofY);
        addSpan(m, {x0, f.waistY, f.cabinZ1}, {x0 + 0.05f, wallTop, f.bodyZ1 - 0.04f}, paint(0.9f));
        addSpan(m, {x1 - 0.05f, f.waistY, f.cabinZ1}, {x1, wallTop, f.bodyZ1 - 0.04f}, paint(0.9f));
        addSpan(m, {x0, f.waistY, f.cabinZ1}, {x1, f.waistY + 0.02f, f.bodyZ1}, trim);
    }
    if (style.roofSign > 0.0f) {
        float zc = 0.5f * (f.cabinZ0 + f.cabinZ1);
        addSpan(m, {-0.22f, f.roofY, zc - 0.08f}, {0.22f, f.hi.y, zc + 0.08f}, signYellow);
    }
    return m;
}

Mesh glass(const CarFrame& f, const CarStyle& style) {
    Mesh m;
    if (style.shape == Shape::Formula) {
        addTaperedBox(m, {0.0f, 0.5f, -0.05f}, {0.36f, 0.16f, 0.04f}, 0.8f, 1.0f, glassTint);
        return m;
    }
    float cx0 = f.lo.x + 0.13f, cx1 = f.hi.x - 0.13f;
    float cabinTop = style.shape == Shape::Van ? f.waistY + 0.72f * (f.roofY - f.waistY) : f.roofY;
    float h = cabinTop - 0.05f - f.waistY;
    Vec3 centre{0.5f * (cx0 + cx1), f.waistY + 0.5f * h, 0.5f * (f.cabinZ0 + f.cabinZ1) + 0.02f};
    addTaperedBox(m, centre, {cx1 - cx0, h, f.cabinZ1 - f.cabinZ0 - 0.1f}, 0.9f, 0.78f, glassTint);
    return m;
}

Mesh lamps(const CarFrame& f, const CarStyle& style) {
    Mesh m;
    float y = style.shape == Shape::Formula ? 0.3f : f.waistY - 0.12f;
    float xo = std::max(0.18f, f.hi.x - 0.2f);
    for (float s : {-1.0f, 1.0f}) {
        addSpan(m, {s * xo - 0.09f, y - 0.05f, f.bodyZ0 - 0.02f}, {s * xo + 0.09f, y + 0.05f, f.bodyZ0 + 0.01f}, headLamp);
        addSpan(m, {s * xo - 0.08f, y - 0.05f, f.bodyZ1 - 0.01f}, {s * xo + 0.08f, y + 0.05f, f.bodyZ1 + 0.02f}, tailLamp);
    }
    return m;
}

Mesh hood(const CarFrame& f, const CarStyle& style) {
    Mesh m;
    if (style.shape == Shape::Formula) {
        addSpan(m, {-0.22f, 0.42f, f.bodyZ0 + 0.05f}, {0.22f, 0.46f, -0.35f}, paint(1.0f));
        return m;
    }
    addSpan(m, {f.lo.x + 0.06f, f.waistY, f.bodyZ0 + 0.02f}, {f.hi.x - 0.06f, f.waistY + 0.04f, f.cabinZ0 + 0.1f},
            paint(1.0f));
    return m;
}

Mesh trunk(const CarFrame& f, const CarStyle& style) {
    Mesh m;
    if (style.shape == Shape::Formula) {
        addSpan(m, {-0.2f, 0.55f, 0.6f}, {0.2f, 0.6f, f.bodyZ1 - 0.1f}, paint(0.95f));
    } else if (style.shape == Shape::Van) {
        // The load box's rear door.
        addSpan(m, {f.lo.x + 0.08f, f.waistY, f.bodyZ1 - 0.02f}, {f.hi.x - 0.08f, f.roofY - 0.04f, f.bodyZ1},
                paint(0.9f));
    } else {
        float z0 = std::min(f.cabinZ1, f.bodyZ1 - 0.1f);
        addSpan(m, {f.lo.x + 0.06f, f.waistY, z0}, {f.hi.x - 0.06f, f.waistY + 0.04f, f.bodyZ1 - 0.02f},
                paint(1.0f));
    }
    return m;
}

Mesh door(const CarFrame& f, const CarStyle& style, const PackCarInfo& info, bool left) {
    Mesh m;
    float front = info.wheelCentre[0].z + info.wheelRadius + 0.04f;
    float rear = std::max(front + 0.4f, info.wheelCentre[2].z - info.wheelRadius - 0.04f);
    if (style.shape == Shape::Van || style.shape == Shape::Pickup)
        rear = std::min(rear, std::max(front + 0.4f, f.cabinZ1));
    float yTop = style.shape == Shape::Formula ? 0.38f : f.waistY + 0.02f;
    float yBottom = style.shape == Shape::Formula ? 0.16f : f.lo.y + 0.14f;
    if (style.shape == Shape::Formula) {
        // The side pods stand in for doors.
        float x0 = left ? f.lo.x : f.hi.x - 0.2f;
        addSpan(m, {x0, yBottom, -0.2f}, {x0 + 0.2f, yTop, 0.5f}, paint(0.9f));
        return m;
    }
    // The handle stands 5 mm proud of the panel and marks the car's outer side.
    float panelX = left ? f.lo.x + 0.005f : f.hi.x - 0.045f;
    float handleX = left ? f.lo.x : f.hi.x - 0.005f;
    addSpan(m, {panelX, yBottom, front}, {panelX + 0.04f, yTop, rear}, paint(0.95f));
    addSpan(m, {handleX, yTop - 0.12f, rear - 0.16f}, {handleX + 0.005f, yTop - 0.09f, rear - 0.06f}, trim);
    return m;
}

Mesh bumper(const CarFrame& f, const CarStyle& style, bool front) {
    Mesh m;
    float z0 = front ? f.lo.z : f.bodyZ1;
    float z1 = front ? f.bodyZ0 : f.hi.z;
    if (style.shape == Shape::Formula) {
        // Front and rear wings.
        if (front)
            addSpan(m, {f.lo.x, f.lo.y, z0}, {f.hi.x, f.lo.y + 0.06f, z1}, paint(0.85f));
        else
            addSpan(m, {f.lo.x + 0.1f, f.hi.y - 0.08f, z0}, {f.hi.x - 0.1f, f.hi.y, z1}, paint(0.85f));
        addSpan(m, {-0.05f, front ? f.lo.y : 0.4f, z0 + 0.02f}, {0.05f, front ? 0.3f : f.hi.y - 0.08f, z1 - 0.02f},
                trim);
        return m;
    }
    // A rubbing strip 5 mm proud of the bumper's face forms the car's end.
    float face = front ? z0 : z1 - 0.005f;
    addSpan(m, {f.lo.x + 0.05f, f.lo.y, front ? z0 + 0.005f : z0}, {f.hi.x - 0.05f, f.lo.y + 0.24f, front ? z1 : z1 - 0.005f},
            paint(0.8f));
    addSpan(m, {f.lo.x + 0.15f, f.lo.y + 0.03f, face}, {f.hi.x - 0.15f, f.lo.y + 0.09f, face + 0.005f}, trim);
    return m;
}

Mesh wheel(const PackCarInfo& info, int corner) {
    Mesh m;
    Vec3 c = info.wheelCentre[corner];
    float r = info.wheelRadius;
    addCylinder(m, c, 0, r, 0.22f, 16, tyre);
    addCylinder(m, c, 0, 0.58f * r, 0.226f, 10, rim);
    return m;
}

}

std::vector<Mesh> buildCarSets() {
    std::vector<Mesh> parts;
    for (int set = 0; set < packCarCount; ++set) {
        const PackCarInfo& info = packCarTable[set];
        const CarStyle& style = carStyles[set];
        CarFrame f = carFrame(info, style);
        std::vector<Mesh> car;
        car.push_back(body(f, style, set));
        car.push_back(glass(f, style));
        car.push_back(lamps(f, style));
        car.push_back(hood(f, style));
        car.push_back(trunk(f, style));
        car.push_back(door(f, style, info, true));
        car.push_back(door(f, style, info, false));
        car.push_back(bumper(f, style, true));
        car.push_back(bumper(f, style, false));
        for (int w = 0; w < 4; ++w)
            car.push_back(wheel(info, w));
        for (int p = 0; p < packCarPartCount; ++p) {
            car[p].name = std::string("Car") + packCarSetNames[set] + packCarPartNames[p];
            parts.push_back(std::move(car[p]));
        }
    }
    return parts;
}

}
