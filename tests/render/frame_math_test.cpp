#include <gtest/gtest.h>

#include <cmath>

#include "render/render_passes.h"

namespace {

bool finite(const dv::Mat4& m) {
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

}

TEST(GraphicsProfile, PresetsNamesAndScaleClamp) {
    struct Row {
        int preset;
        int shadow;
        float distance, detail;
        int reflect;
        bool fxaa, ao, shadows;
    };
    const Row rows[] = {{0, 512, 600, 0.65f, 0, false, false, false}, {1, 1024, 900, 0.85f, 0, true, true, true},
                        {2, 2048, 1300, 1.0f, 6, true, true, true},  {3, 4096, 1800, 1.3f, 10, true, true, true},
                        {7, 1024, 900, 1.0f, 6, true, true, true}};
    for (const Row& row : rows) {
        dv::GraphicsProfile p = dv::qualitySettings(row.preset, 1.0f);
        EXPECT_EQ(p.preset, row.preset);
        EXPECT_EQ(p.shadowMapSize, row.shadow) << row.preset;
        EXPECT_FLOAT_EQ(p.drawDistance, row.distance);
        EXPECT_FLOAT_EQ(p.detailScale, row.detail);
        EXPECT_EQ(p.reflectSteps, row.reflect);
        EXPECT_EQ(p.fxaa, row.fxaa);
        EXPECT_EQ(p.ambientOcclusion, row.ao);
        EXPECT_EQ(p.shadows, row.shadows);
    }
    EXPECT_FLOAT_EQ(dv::qualitySettings(0, 0.3f).renderScale, 0.5f);
    EXPECT_FLOAT_EQ(dv::qualitySettings(3, 1.7f).renderScale, 1.0f);
    EXPECT_EQ(dv::qualityName(0, false), "BAIXO");
    EXPECT_EQ(dv::qualityName(1, true), "MEDIUM");
    EXPECT_EQ(dv::qualityName(2, false), "ALTO");
    EXPECT_EQ(dv::qualityName(7, false), "ULTRA");
}

// A camera straight above or below its target, as a fixed --camera view
// allows, still gets a usable view: finite, and the target in front.
TEST(FrameMath, ViewStraightUpOrDownIsValid) {
    struct Case {
        dv::Vec3 eye, target;
    };
    const Case cases[] = {{{10, 200, 5}, {10, 0, 5}}, {{0, -3, 0}, {0, 40, 0}}, {{1, 2, 3}, {1, 2, 3}}};
    for (const Case& c : cases) {
        dv::Mat4 view = dv::viewMatrix(c.eye, c.target, {0, 1, 0});
        ASSERT_TRUE(finite(view));
        dv::Vec3 local = dv::transformPoint(view, c.target + (c.target - c.eye) * 0.0f);
        if (!(c.eye == c.target)) {
            EXPECT_LT(local.z, 0.0f);
            EXPECT_NEAR(local.x, 0.0f, 1e-3f);
            EXPECT_NEAR(local.y, 0.0f, 1e-3f);
        }
        dv::Mat4 vp = dv::projectionMatrix(1.0f, 16.0f / 9.0f, 900.0f) * view;
        EXPECT_TRUE(finite(dv::inverse(vp)));
    }
    // An ordinary view is the plain look-at.
    dv::Mat4 a = dv::viewMatrix({0, 5, 10}, {0, 0, 0}, {0, 1, 0});
    dv::Mat4 b = dv::lookAt({0, 5, 10}, {0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f);
}

TEST(FrameMath, SunAndFrustum) {
    EXPECT_NEAR(dv::sunDirection(0.25f).y, 0.0f, 1e-6f);
    EXPECT_NEAR(dv::sunDirection(0.0f).y, -0.987f, 1e-3f);
    EXPECT_GT(dv::sunDirection(0.245f).y, -0.035f);
    EXPECT_LT(dv::sunDirection(0.245f).y, -0.02f);

    dv::Mat4 vp = dv::projectionMatrix(1.0f, 1.0f, 900.0f) * dv::viewMatrix({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    dv::FrustumPlanes planes = dv::extractFrustumPlanes(vp);
    EXPECT_TRUE(dv::boxVisible(planes, {-1, -1, -20}, {1, 1, -10}));
    EXPECT_FALSE(dv::boxVisible(planes, {-1, -1, 10}, {1, 1, 20}));       // Behind
    EXPECT_FALSE(dv::boxVisible(planes, {-1, -1, -1000}, {1, 1, -950}));  // Past the far plane
    EXPECT_TRUE(dv::boxVisible(planes, {-100, -1, -20}, {0, 1, -10}));    // Straddling a side
    EXPECT_FALSE(dv::boxVisible(planes, {200, -1, -20}, {300, 1, -10}));
}

// The scene is drawn without its lamps only in full daylight, when the
// headlight gives nothing, and with nothing under the hangar roof in view.
TEST(FrameMath, LampsLeftOutOnlyWhereTheyCannotShow) {
    const dv::Vec3 hangar{-201.0f, 12.0f, 1707.0f}; // The hangar's floor centre x, z and roof height
    struct Case {
        float timeOfDay;
        dv::Vec3 eye, target;
        bool lamps;
    };
    const dv::Vec3 street{5.0f, 2.0f, 505.0f}, ahead{30.0f, 1.0f, 420.0f};
    const Case cases[] = {
        {0.45f, street, ahead, false},  // Midday downtown
        {0.0f, street, ahead, true},    // Night: the headlight shines
        {0.27f, street, ahead, true},   // Morning, the sun too low for full daylight
        {0.45f, hangar + dv::Vec3{0.0f, -9.0f, 60.0f}, hangar + dv::Vec3{0.0f, -9.0f, 0.0f}, true}, // Into the hangar
        {0.45f, hangar + dv::Vec3{0.0f, -9.0f, 60.0f}, hangar + dv::Vec3{0.0f, -9.0f, 120.0f}, false}, // Away from it
    };
    for (const Case& c : cases) {
        dv::Mat4 vp = dv::projectionMatrix(1.08f, 16.0f / 9.0f, 900.0f) * dv::viewMatrix(c.eye, c.target, {0, 1, 0});
        EXPECT_EQ(dv::lampsMayShow(dv::sunDirection(c.timeOfDay), dv::extractFrustumPlanes(vp)), c.lamps)
            << "time " << c.timeOfDay << ", looking at " << c.target.x << " " << c.target.z;
    }
}

// An instance is left out of a pass only when no vertex of it can reach the
// frustum: its mesh sphere holds every vertex, and the instance's matrix
// moves and stretches the sphere with it.
TEST(FrameMath, InstanceCullingKeepsWhatMayShow) {
    std::vector<dv::MeshVertex> vertices;
    std::array<dv::MeshSlot, dv::meshSlotCount> slots{};
    dv::buildProceduralMeshes(vertices, slots);
    std::array<dv::Vec4, dv::meshSlotCount> spheres = dv::meshSpheres(vertices, slots);
    for (int s = 0; s < dv::modelPackFirstSlot; ++s) {
        dv::Vec3 c{spheres[s].x, spheres[s].y, spheres[s].z};
        for (uint32_t i = slots[s].firstVertex; i < slots[s].firstVertex + slots[s].vertexCount; ++i)
            EXPECT_LE(dv::length(vertices[i].position - c), spheres[s].w + 1e-5f) << "slot " << s;
    }
    EXPECT_EQ(spheres[dv::modelPackFirstSlot].w, 0.0f);

    // Looking down -z from the origin, 90 degrees wide: the side planes are x = +-z.
    dv::Mat4 vp = dv::projectionMatrix(1.5707963f, 1.0f, 900.0f) * dv::viewMatrix({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    dv::FrustumPlanes unit = dv::unitPlanes(dv::extractFrustumPlanes(vp));
    struct Case {
        dv::Vec3 at, size;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, -20}, {1, 1, 1}, true},
        {{0, 0, 20}, {1, 1, 1}, false},     // Behind the eye
        {{0, 0, -1000}, {1, 1, 1}, false},  // Past the far plane
        {{20.9f, 0, -20}, {1, 1, 1}, true}, // A corner inside the side plane
        {{23.0f, 0, -20}, {1, 1, 1}, false},
        {{30.0f, 0, -20}, {1, 1, 1}, false},
        {{30.0f, 0, -20}, {1, 1, 40}, true}, // Stretched along z, its far end is in view
    };
    for (const Case& c : cases) {
        dv::Instance instance;
        instance.model = dv::scale(dv::translate(dv::Mat4(1.0f), c.at), c.size);
        EXPECT_EQ(dv::instanceVisible(unit, spheres[0], instance), c.visible)
            << c.at.x << " " << c.at.z << ", " << c.size.z << " long";
    }
}

// Moving the camera by less than a shadow texel moves the cascade in whole
// texels only, so its shadows stay put.
TEST(FrameMath, CascadeSnapsToWholeTexels) {
    dv::CameraView camera;
    camera.eye = {10, 2, 10};
    camera.target = {10, 2, 0};
    dv::Vec3 sun = dv::sunDirection(0.4f);
    dv::Mat4 a = dv::cascadeLightMatrix(camera, 16.0f / 9.0f, sun, 0.16f, 34.0f, 1024);
    camera.eye.x += 0.001f;
    camera.target.x += 0.001f;
    dv::Mat4 b = dv::cascadeLightMatrix(camera, 16.0f / 9.0f, sun, 0.16f, 34.0f, 1024);
    dv::Vec4 pa = a * dv::Vec4(3.0f, 0.0f, -5.0f, 1.0f), pb = b * dv::Vec4(3.0f, 0.0f, -5.0f, 1.0f);
    EXPECT_NEAR(pa.x, pb.x, 1e-5f);
    EXPECT_NEAR(pa.y, pb.y, 1e-5f);
    // A sun straight overhead still gives a finite matrix.
    EXPECT_TRUE(finite(dv::cascadeLightMatrix(camera, 1.0f, {0, 1, 0}, 0.16f, 34.0f, 1024)));
}

// The casters' bounds are the light's box cut short past the far side of the
// slice's sphere: what lies beyond, seen from the sun, shades nothing the
// cascade lights; what lies between the sun and the slice still casts.
TEST(FrameMath, CasterBoundsStopPastTheSlice) {
    dv::CameraView camera;
    camera.eye = {0, 2, 0};
    camera.target = {0, 2, -10};
    dv::Vec3 sun = dv::sunDirection(0.4f);
    const float aspect = 16.0f / 9.0f, n = 106.0f * 0.79f, f = 244.0f;
    dv::FrustumPlanes light = dv::extractFrustumPlanes(dv::cascadeLightMatrix(camera, aspect, sun, n, f, 1024));
    dv::FrustumPlanes casters = dv::extractFrustumPlanes(dv::cascadeCasterBounds(camera, aspect, sun, n, f, 1024));
    dv::Vec3 centre = dv::cascadeCentre(camera, n, f);
    float t = std::tan(camera.fovY / 2.0f);
    float radius = std::sqrt((t * f) * (t * f) * (aspect * aspect + 1.0f) + (f - n) * (f - n) / 4.0f) + 3.0f;
    auto inside = [](const dv::FrustumPlanes& planes, dv::Vec3 p) { return dv::boxVisible(planes, p, p); };
    struct Case {
        float along; // metres from the centre towards the sun
        bool cast;
    } cases[] = {{0.0f, true}, {radius, true}, {radius + 120.0f, true}, {-radius, true},
                 {-radius - 10.0f, false}, {-radius - 100.0f, false}};
    for (const Case& c : cases) {
        dv::Vec3 p = centre + sun * c.along;
        EXPECT_TRUE(inside(light, p)) << c.along;
        EXPECT_EQ(inside(casters, p), c.cast) << c.along;
    }
}

TEST(ProceduralMeshes, SlotsCountsNormalsAndBounds) {
    std::vector<dv::MeshVertex> vertices;
    std::array<dv::MeshSlot, dv::meshSlotCount> slots{};
    dv::buildProceduralMeshes(vertices, slots);
    const uint32_t counts[10] = {36, 180, 180, 180, 384, 84, 84, 90, 144, 180};
    uint32_t first = 0;
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(slots[s].firstVertex, first) << s;
        EXPECT_EQ(slots[s].vertexCount, counts[s]) << s;
        first += counts[s];
    }
    EXPECT_EQ(vertices.size(), first);
    EXPECT_EQ(slots[10].vertexCount, 0u);
    for (uint32_t i = 0; i < 36; ++i) {
        dv::Vec3 n = vertices[i].normal;
        EXPECT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f);
    }
    for (const dv::MeshVertex& v : vertices) {
        EXPECT_GE(v.position.y, -0.83f - 1e-5f);
        EXPECT_LE(v.position.y, 0.51f + 1e-5f);
        EXPECT_LE(std::fabs(v.position.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(v.position.z), 0.5f + 1e-5f);
        EXPECT_NEAR(dv::length(v.normal), 1.0f, 1e-4f);
    }
    // Closed meshes face outwards: every normal of the cube and the lofts
    // points away from the centre.
    for (int s : {0, 1, 2, 3, 4, 9})
        for (uint32_t i = slots[s].firstVertex; i < slots[s].firstVertex + slots[s].vertexCount; i += 3) {
            dv::Vec3 c = (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) * (1.0f / 3.0f);
            EXPECT_GT(dv::dot(vertices[i].normal, c), 0.0f) << "slot " << s;
        }
}

// Both textures are the same on every run and every lattice wraps, so the
// seam between the last and the first column is no sharper than the rest.
TEST(ProceduralTextures, DeterministicAndTiling) {
    std::vector<uint8_t> noise = dv::noiseTexels();
    EXPECT_EQ(noise, dv::noiseTexels());
    ASSERT_EQ(noise.size(), 128u * 128u * 4u);
    auto seamAndInterior = [](const std::vector<uint8_t>& t, int size, int channel) {
        double seam = 0, interior = 0;
        for (int y = 0; y < size; ++y) {
            seam += std::abs(t[(size_t(y) * size + size - 1) * 4 + channel] - t[(size_t(y) * size) * 4 + channel]);
            interior += std::abs(t[(size_t(y) * size + size / 2) * 4 + channel] - t[(size_t(y) * size + size / 2 - 1) * 4 + channel]);
        }
        return std::pair{seam, interior};
    };
    auto [seamG, interiorG] = seamAndInterior(noise, 128, 1);
    EXPECT_LT(seamG, interiorG * 2.0 + 128.0);
    for (int layer = 0; layer < 5; ++layer) {
        std::vector<uint8_t> surface = dv::surfaceLayerTexels(layer);
        ASSERT_EQ(surface.size(), 256u * 256u * 4u);
        auto [seam, interior] = seamAndInterior(surface, 256, 0);
        EXPECT_LT(seam, interior * 2.0 + 256.0) << layer;
    }
}
