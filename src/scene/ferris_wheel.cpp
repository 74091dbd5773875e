#include "scene/ferris_wheel.h"

#include "core/geography.h"

namespace dv {

namespace {

constexpr float siteZ = -900;
constexpr float fallbackX = 1815;
// The wheel's footprint along z, sampled every 5 m.
constexpr float footprintHalf = 25;
constexpr float sampleStep = 5;
// The wheel stands on beach sand, clear of the water's edge.
constexpr float inlandMargin = 10;

bool siteFits(float x) {
    for (float z = siteZ - footprintHalf; z <= siteZ + footprintHalf; z += sampleStep) {
        Vec3 p{x, 0, z};
        if (landCellAt(p) == LandClass::Land || !(coastDistance(p) < -inlandMargin)) return false;
    }
    return true;
}

}

Vec3 findFerrisWheelSite() {
    for (float x = 1790; x < 1860; x += 2)
        if (siteFits(x)) return {x, ferrisHubHeight, siteZ};
    return {fallbackX, ferrisHubHeight, siteZ};
}

Vec3 ferrisWheelSite() {
    // A function-local static: concurrent first callers wait for the one search.
    static const Vec3 site = findFerrisWheelSite();
    return site;
}

}
