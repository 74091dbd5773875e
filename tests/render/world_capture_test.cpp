#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/geography.h"
#include "gl_context.h"
#include "render/render_passes.h"
#include "support/process.h"

namespace {

using namespace dv;

constexpr int width = 640;
constexpr int height = 360;

struct Pixel {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// Renders frames of the whole island into an offscreen target and reads them back.
struct Capturer {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("world_capture_assets") / "shaders", 1024};
    TestColourTarget target{width, height};
    std::vector<uint8_t> rgba;

    Capturer() { applyGraphicsSettings(renderer, qualitySettings(1, 1.0f)); }
    void render(Game& game, const CameraView& camera, float timeOfDay, float rain, const std::string& name) {
        FrameInfo frame;
        frame.width = width;
        frame.height = height;
        frame.timeOfDay = timeOfDay;
        frame.rain = rain;
        frame.dt = 1.0f / 60.0f;
        frame.alpha = 1.0f;
        frame.outputFramebuffer = target.framebuffer;
        renderScene(renderer, game, camera, frame);
        rgba = target.read();
        ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        // The picture stays beside the test for a look when a rule fails.
        std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) ppm.append(reinterpret_cast<const char*>(&rgba[(size_t(y) * width + x) * 4]), 3);
        dvtest::writeFile(dvtest::freshTestDir("world_capture_" + name) / (name + ".ppm"), ppm);
    }
    // Row 0 is the bottom of the picture.
    Pixel at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * width + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Pixel around(int cx, int cy) const {
        Pixel s{0, 0, 0};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Pixel p = at(cx + dx, cy + dy);
                s = {s.r + p.r / 25, s.g + p.g / 25, s.b + p.b / 25};
            }
        return s;
    }
    struct Point {
        int x, y;
    };
    Point project(Vec3 p) const {
        Vec4 c = renderer.lastViewProjection * Vec4(p, 1.0f);
        return {int((c.x / c.w * 0.5f + 0.5f) * width), int((c.y / c.w * 0.5f + 0.5f) * height)};
    }
    // Pixels of a rectangle (x0, y0) .. (x1, y1) that satisfy a rule.
    template <class Rule>
    int count(int x0, int y0, int x1, int y1, Rule rule) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += rule(at(x, y)) ? 1 : 0;
        return n;
    }
};

CameraView lookFrom(Vec3 eye, Vec3 target, float fovDegrees) {
    CameraView v;
    v.eye = eye;
    v.target = target;
    v.fovY = fovDegrees * 0.017453292f;
    return v;
}

}

// The shore south of the city, looking out to sea towards a low morning sun;
// then the same place at night and in the rain, and a first-person view on foot.
TEST(WorldCapture, CoastNightRainAndFirstPerson) {
    auto game = std::make_unique<Game>();
    game->clock = 3.0f;
    Capturer cap;
    float morning = 0.3f;
    Vec3 sun = sunDirection(morning);
    Vec3 toSun = normalize(Vec3{sun.x, 0.0f, sun.z});
    Vec3 eye{4.6f, 7.0f, 590.0f};
    CameraView coast = lookFrom(eye, eye + toSun * 100.0f + Vec3{0.0f, -6.0f, 0.0f}, 62.0f);

    cap.render(*game, coast, morning, 0.0f, "coast");
    // The sun: a blinding spot where its direction projects.
    Capturer::Point sunAt = cap.project(eye + sun * 400.0f);
    ASSERT_GT(sunAt.y, height / 2);
    ASSERT_LT(sunAt.y, height);
    EXPECT_GT(cap.around(sunAt.x, sunAt.y).luma(), 0.9f);
    // Sky: blue away from the sun, at the top of the picture.
    Pixel sky = cap.around(sunAt.x < width / 2 ? width - 20 : 20, height - 6);
    EXPECT_GT(sky.b, sky.r);
    // The sea far out is blue-green, and the waves and foam make it uneven.
    // Off the sun's glitter path, to the right of the view.
    Vec3 seaward = normalize(toSun + Vec3{-toSun.z, 0.0f, toSun.x} * 0.5f);
    Capturer::Point sea = cap.project(Vec3{eye.x, 0.0f, eye.z} + seaward * 40.0f);
    Pixel water = cap.around(sea.x, sea.y);
    EXPECT_GT(water.b + water.g, 2.0f * water.r);
    float lo = 1.0f, hi = 0.0f;
    for (int x = 40; x < width - 40; x += 4) {
        float l = cap.at(x, sea.y).luma();
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    EXPECT_GT(hi - lo, 0.05f);
    int foam = cap.count(0, 0, width, sea.y + 20, [](Pixel p) { return p.luma() > 0.7f && p.b > 0.6f && p.r > 0.55f; });
    EXPECT_GT(foam, 20);
    // The ground in front of the camera is not water.
    // The shore on the left is land, not water.
    Vec3 shore{140.0f, 0.2f, 565.0f};
    ASSERT_LT(coastDistance(shore.x, shore.z), -5.0f);
    Capturer::Point ground = cap.project(shore);
    ASSERT_GE(ground.x, 0);
    Pixel land = cap.around(ground.x, ground.y);
    EXPECT_LT(land.g - land.r, water.g - water.r - 0.1f);

    // Night: a dark sky over the city and lit windows.
    Vec3 street{4.6f, 6.0f, 540.0f};
    CameraView city = lookFrom(street, street + Vec3{0.0f, 4.0f, -100.0f}, 62.0f);
    cap.render(*game, city, 0.0f, 0.0f, "night");
    Pixel nightSky = cap.around(width / 2, height - 6);
    EXPECT_LT(nightSky.luma(), 0.12f);
    int windows = cap.count(0, 0, width, height, [](Pixel p) { return p.luma() > 0.45f; });
    EXPECT_GT(windows, 30);

    // Rain: a grey sky and streaks in front of the camera.
    cap.render(*game, coast, morning, 1.0f, "rain");
    Pixel grey = cap.around(20, height - 6);
    EXPECT_LT(std::fabs(grey.b - grey.r), 0.2f);
    EXPECT_LT(grey.b - grey.r, sky.b - sky.r);

    // First person on foot: the arms fill the lower corners.
    Transform& player = *game->entities.transform(game->entities.playerCharacterId);
    player.position = player.previousPosition = Vec3{street.x, 0.0f, street.z};
    Vec3 head{street.x, 1.63f, street.z};
    CameraView first = lookFrom(head, head + toSun * 12.0f, 72.0f);
    first.firstPerson = 1;
    cap.render(*game, first, morning, 0.0f, "first");
    Vec3 right = normalize(cross(toSun, Vec3{0.0f, 1.0f, 0.0f}));
    Capturer::Point rightHand = cap.project(head + right * 0.232f - Vec3{0.0f, 0.291f, 0.0f} + toSun * 0.53f);
    Capturer::Point leftHand = cap.project(head - right * 0.232f - Vec3{0.0f, 0.291f, 0.0f} + toSun * 0.53f);
    Pixel hand = cap.around(rightHand.x, rightHand.y);
    Pixel otherHand = cap.around(leftHand.x, leftHand.y);
    // Brown hands: redder than the grey pavement and the blue sky.
    for (Pixel p : {hand, otherHand}) EXPECT_GT(p.r, p.b + 0.15f);
}
