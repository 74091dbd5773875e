#include "props/destruction.h"

namespace dv {

namespace {

// The two heavy trucks have an upright flat pane high on their cab.
bool hasTruckCab(int type) { return isBoxOrDumpTruck(type); }

}

float windscreenHeight(const Vehicle& vehicle) {
    if (hasTruckCab(vehicle.type)) return 0.61f;
    return 0.43f * vehicleType(vehicle.type).roofHeight;
}

Mat4 windscreenTransform(const Mat4& body, const Vehicle& vehicle) {
    const VehicleType& row = vehicleType(vehicle.type);
    const Vec3 xAxis{1.0f, 0.0f, 0.0f};
    if (hasTruckCab(vehicle.type)) {
        float roof = vehicle.type == 13 ? 2.34f : 2.42f;
        return rotate(translate(body, {0.0f, roof - 0.446f, row.cabinPosition - 0.733f}), 0.12f, xAxis);
    }
    return rotate(translate(body, {0.0f, 0.92f * row.roofHeight, row.cabinPosition - row.cabinLength / 2.0f - 0.145f}),
                  0.67f, xAxis);
}

}
