#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/world_grid.h"
#include "gl_context.h"
#include "platform/resources.h"
#include "render/render_passes.h"
#include "scene/model_catalog.h"
#include "support/process.h"

namespace {

constexpr int width = 640;
constexpr int height = 360;

struct Pixel {
    float r = 0, g = 0, b = 0;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// An off-screen RGBA8 target that frames are rendered into and read back from.
struct Capture {
    GLuint colour = 0, framebuffer = 0;
    std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(width) * height * 4);

    Capture() {
        dv::gl.CreateTextures(GL_TEXTURE_2D, 1, &colour);
        dv::gl.TextureStorage2D(colour, 1, GL_RGBA8, width, height);
        dv::gl.CreateFramebuffers(1, &framebuffer);
        dv::gl.NamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
    }
    ~Capture() {
        dv::gl.DeleteFramebuffers(1, &framebuffer);
        dv::gl.DeleteTextures(1, &colour);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void render(dv::Renderer& r, dv::SceneSource& source, const dv::CameraView& camera, float timeOfDay) {
        dv::FrameInfo frame;
        frame.width = width;
        frame.height = height;
        frame.timeOfDay = timeOfDay;
        frame.outputFramebuffer = framebuffer;
        dv::renderSceneFrom(r, source, camera, frame);
        dv::gl.GetTextureImage(colour, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(rgba.size()), rgba.data());
    }
    // Row 0 is the bottom of the picture.
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The picture stays beside the test for a look when a rule fails.
    void save(const std::filesystem::path& file) const {
        std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                ppm.append(reinterpret_cast<const char*>(&rgba[(size_t(y) * width + size_t(x)) * 4]), 3);
        dvtest::writeFile(file, ppm);
    }
};

float difference(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct ScreenRect {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    int area() const { return x1 < x0 || y1 < y0 ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// The screen rectangle (clipped to the picture) of a model's bounds under an instance matrix.
ScreenRect projectBounds(const dv::Mat4& viewProjection, const dv::Mat4& model, dv::Vec3 lo, dv::Vec3 hi) {
    ScreenRect rect;
    for (int corner = 0; corner < 8; ++corner) {
        dv::Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        dv::Vec4 c = viewProjection * (model * dv::Vec4(p, 1.0f));
        int x = int((c.x / c.w * 0.5f + 0.5f) * width);
        int y = int((c.y / c.w * 0.5f + 0.5f) * height);
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x), std::max(rect.y1, y)};
    }
    return {std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, width - 1), std::min(rect.y1, height - 1)};
}

// What a model changed against the empty picture inside a rectangle.
struct Coverage {
    int covered = 0; // Pixels that differ from the empty background
    int reddish = 0; // Of those, red clearly above green and blue
    int bluish = 0;  // Of those, blue clearly above red and green
};

Coverage coverage(const Capture& withModels, const Capture& empty, ScreenRect rect) {
    Coverage c;
    for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x) {
            Pixel p = withModels.at(x, y);
            if (difference(p, empty.at(x, y)) < 0.08f) continue;
            ++c.covered;
            c.reddish += p.r > std::max(p.g, p.b) + 0.15f ? 1 : 0;
            c.bluish += p.b > std::max(p.r, p.g) + 0.15f ? 1 : 0;
        }
    return c;
}

// A pack model fitted into a cube of `edge` metres centred on `centre`, turned
// about y so that long hulls show their side to a camera looking along -z.
dv::Instance fittedModel(int model, dv::Vec3 centre, float edge, float yaw, dv::Vec4 tint) {
    const dv::ModelInfo& info = dv::modelInfo(uint8_t(model));
    dv::Vec3 extent = info.boundsMax - info.boundsMin;
    float fit = edge / std::max({extent.x, extent.y, extent.z});
    dv::Mat4 m = dv::translate(dv::Mat4(1.0f), centre);
    m = dv::rotate(m, yaw, {0.0f, 1.0f, 0.0f});
    m = dv::scale(m, {fit, fit, fit});
    m = dv::translate(m, (info.boundsMin + info.boundsMax) * -0.5f);
    dv::Instance instance;
    instance.model = m;
    instance.tint = tint;
    instance.meshSlot = uint8_t(dv::modelPackFirstSlot + model);
    return instance;
}

// Negative red: the mesh's own vertex colours; material code 15 (object).
constexpr dv::Vec4 vertexColours{-1.0f, -1.0f, -1.0f, 15.0f};
// Paint travels in the tint as r = -paint.r - 1.
constexpr dv::Vec4 paintTint(dv::Vec3 paint) { return {-paint.x - 1.0f, paint.y, paint.z, 3.0f}; }

constexpr int sportsFirstModel = dv::worldModelCount; // The first car set, slots 34..46

}

// Every world model and the 13 parts of one car set, drawn as hand-made
// instances in the open sky: each model covers pixels of its own place, the
// car's paint takes each instance's colour, and the parts assemble into one car
// standing on its wheels.
TEST(PackRender, WorldModelsAndACarSetDrawFromTheBuiltInPack) {
    TestGlContext context;
    dv::Renderer renderer(dvtest::freshTestDir("pack_render_models_assets") / "shaders", 1024);
    for (int i = 0; i < dv::packModelCount; ++i) {
        const dv::MeshSlot& slot = renderer.meshSlots[size_t(dv::modelPackFirstSlot + i)];
        ASSERT_GT(slot.vertexCount, 0u) << dv::modelInfo(uint8_t(i)).name;
        ASSERT_EQ(slot.vertexCount, dv::modelInfo(uint8_t(i)).vertexCount) << dv::modelInfo(uint8_t(i)).name;
    }

    // Three rows of eight 6 m cells hold the world models; below them the car
    // set stands twice, in red and in blue paint, seen from the side.
    constexpr float cell = 6.0f;
    auto cellCentre = [&](int column, int row) {
        return dv::Vec3{(float(column) - 3.5f) * cell, 22.0f - float(row) * cell, 0.0f};
    };
    dv::SceneSource source;
    std::vector<dv::Instance> worldModels;
    for (int i = 0; i < dv::worldModelCount; ++i)
        worldModels.push_back(fittedModel(i, cellCentre(i % 8, i / 8), 5.0f, 1.5708f, vertexColours));
    source.dynamicInstances = worldModels;
    struct Car {
        float x;
        dv::Vec3 paint;
        dv::Mat4 model;
    };
    Car cars[] = {{-9.0f, {0.85f, 0.08f, 0.05f}, {}}, {9.0f, {0.05f, 0.12f, 0.9f}, {}}};
    // All 13 parts under one matrix, the body's fit: the set shares one frame.
    for (Car& car : cars) {
        dv::Instance body = fittedModel(sportsFirstModel, {car.x, 4.0f, 0.0f}, 8.0f, 1.5708f, paintTint(car.paint));
        car.model = body.model;
        for (int part = 0; part < dv::packCarPartCount; ++part) {
            body.meshSlot = uint8_t(dv::modelPackFirstSlot + sportsFirstModel + part);
            source.dynamicInstances.push_back(body);
        }
    }

    // The eye at the cars' ground level, so the gap under each body shows
    // between its wheels.
    dv::CameraView camera;
    camera.eye = {0.0f, dv::transformPoint(cars[0].model, {0.0f, 0.0f, 0.0f}).y, 30.0f};
    camera.target = {0.0f, 13.0f, 0.0f};
    camera.fovY = 1.0f;
    Capture models;
    models.render(renderer, source, camera, 0.4f);
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    const std::filesystem::path out = dvtest::freshTestDir("pack_render_models_out");
    models.save(out / "models.ppm");
    const dv::Mat4 viewProjection = renderer.lastViewProjection;
    dv::SceneSource nothing;
    Capture empty;
    empty.render(renderer, nothing, camera, 0.4f);
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));

    for (int i = 0; i < dv::worldModelCount; ++i) {
        const dv::ModelInfo& info = dv::modelInfo(uint8_t(i));
        ScreenRect rect = projectBounds(viewProjection, worldModels[size_t(i)].model, info.boundsMin, info.boundsMax);
        ASSERT_GT(rect.area(), 400) << info.name;
        // Thin models (the pennant on its pole) fill little of their box.
        EXPECT_GT(coverage(models, empty, rect).covered, std::max(60, rect.area() / 20)) << info.name;
    }

    const dv::PackCarInfo& layout = dv::packCarInfo(0);
    Coverage red = coverage(models, empty, projectBounds(viewProjection, cars[0].model, layout.boundsMin, layout.boundsMax));
    Coverage blue = coverage(models, empty, projectBounds(viewProjection, cars[1].model, layout.boundsMin, layout.boundsMax));
    // Paint takes the instance's colour; glass and trim keep their own.
    EXPECT_GT(red.reddish, red.covered / 2);
    EXPECT_GT(blue.bluish, blue.covered / 2);
    EXPECT_GT(red.reddish, 2 * red.bluish);
    EXPECT_GT(blue.bluish, 2 * blue.reddish);
    EXPECT_GT(red.reddish, 10 * blue.reddish);
    EXPECT_GT(blue.bluish, 2 * red.bluish);

    // Dark tyres stand at the near (left) wheel centres of the car's layout,
    // with open sky under the body between the axles.
    for (const Car& car : cars) {
        auto pixelAt = [&](dv::Vec3 local) {
            dv::Vec4 c = viewProjection * (car.model * dv::Vec4(local, 1.0f));
            int x = int((c.x / c.w * 0.5f + 0.5f) * width), y = int((c.y / c.w * 0.5f + 0.5f) * height);
            return std::pair{models.at(x, y), empty.at(x, y)};
        };
        for (int w : {0, 2}) {
            dv::Vec3 hub = layout.wheelCentre[w];
            auto [tyre, sky] = pixelAt({hub.x, 0.1f, hub.z});
                    EXPECT_LT(tyre.luma(), 0.25f) << "wheel " << w;
            EXPECT_GT(sky.luma(), tyre.luma() + 0.3f) << "wheel " << w;
        }
        float between = 0.5f * (layout.wheelCentre[0].z + layout.wheelCentre[2].z);
        auto [under, sky] = pixelAt({layout.wheelCentre[0].x, 0.05f, between});
            EXPECT_LT(difference(under, sky), 0.08f);
    }
}
