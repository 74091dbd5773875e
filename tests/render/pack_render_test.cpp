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
#include "render/packs.h"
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
    auto carCoverage = [&](const Car& car) {
        return coverage(models, empty, projectBounds(viewProjection, car.model, layout.boundsMin, layout.boundsMax));
    };
    Coverage red = carCoverage(cars[0]);
    Coverage blue = carCoverage(cars[1]);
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

namespace {

// A close-up of the ground: paving on the left, asphalt on the right.
void renderGroundCloseUp(dv::Renderer& renderer, Capture& capture) {
    dv::StaticWorld world;
    world.addTiledBox({-6.0f, -0.5f, 0.0f}, {12.0f, 1.0f, 40.0f}, {0.55f, 0.53f, 0.5f}, 0, false, false);
    world.addTiledBox({6.0f, -0.5f, 0.0f}, {12.0f, 1.0f, 40.0f}, {0.2f, 0.2f, 0.21f}, 1, false, false);
    dv::SceneSource source;
    source.world = &world;
    dv::CameraView camera;
    camera.eye = {0.0f, 3.0f, 9.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.fovY = 1.0f;
    capture.render(renderer, source, camera, 0.45f);
}

GLint textureLevelValue(GLuint texture, int level, GLenum name) {
    GLint value = -1;
    dv::gl.GetTextureLevelParameteriv(texture, level, name, &value);
    return value;
}

GLint textureValue(GLuint texture, GLenum name) {
    GLint value = -1;
    dv::gl.GetTextureParameteriv(texture, name, &value);
    return value;
}

float textureFloat(GLuint texture, GLenum name) {
    GLfloat value = -1;
    dv::gl.GetTextureParameterfv(texture, name, &value);
    return value;
}

GLint materialsUniform(const dv::Renderer& renderer) {
    const dv::ShaderProgram& scene = renderer.programs[dv::programScene];
    GLint value = -1;
    dv::gl.GetUniformiv(GLuint(scene.program), scene.materials, &value);
    return value;
}

void writePack(const std::filesystem::path& assets, const std::string& bytes) {
    std::filesystem::create_directories(assets / "materials");
    dvtest::writeFile(assets / "materials" / "materials.bin", bytes);
}

std::string loadError(dv::Renderer& renderer, const std::filesystem::path& shaders) {
    try {
        dv::loadMaterialPack(renderer, shaders);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

}

// The built-in material pack becomes two compressed arrays that the scene
// program samples, and a close-up of paving and asphalt looks different from
// the same close-up drawn from an assets directory whose packs are broken,
// which leave no materials, no pack models and no GL error behind.
TEST(PackRender, GroundCloseUpsTakeTheMaterialPackAndFallBackWithoutIt) {
    TestGlContext context;
    const std::filesystem::path dir = dvtest::freshTestDir("pack_render_materials");
    const std::filesystem::path out = dvtest::freshTestDir("pack_render_materials_out");
    auto span = dv::builtinResource("materials.bin");
    const std::vector<unsigned char> builtin(span.begin(), span.end());
    const dv::MaterialPack pack = dv::parseMaterialPack(builtin);
    ASSERT_EQ(pack.layers, 5);

    dv::Renderer withPack(dir / "builtin" / "shaders", 1024);
    ASSERT_EQ(withPack.materialLayers, 5);
    for (int l = 0; l < 8; ++l) EXPECT_TRUE(withPack.materialMean[size_t(l)] == pack.mean[size_t(l)]) << l;
    struct Array {
        GLuint texture;
        GLenum format;
    };
    // A software rasteriser (llvmpipe here) takes the texels decoded and
    // filters them without anisotropy; a GPU takes the blocks and 8.
    const bool software = withPack.software;
    for (Array a : {Array{withPack.materialColorArray, software ? GLenum(GL_RGBA8) : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
                    Array{withPack.materialNormalArray, software ? GLenum(GL_RG8) : GL_COMPRESSED_RG_RGTC2}}) {
        ASSERT_NE(a.texture, 0u);
        EXPECT_EQ(textureValue(a.texture, GL_TEXTURE_IMMUTABLE_FORMAT), GL_TRUE);
        EXPECT_EQ(textureValue(a.texture, GL_TEXTURE_IMMUTABLE_LEVELS), 8);
        EXPECT_EQ(textureValue(a.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(textureValue(a.texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureFloat(a.texture, GL_TEXTURE_MAX_ANISOTROPY), software ? 1.0f : 8.0f);
        EXPECT_EQ(textureLevelValue(a.texture, 0, GL_TEXTURE_INTERNAL_FORMAT), GLint(a.format));
        EXPECT_EQ(textureLevelValue(a.texture, 0, GL_TEXTURE_WIDTH), 512);
        EXPECT_EQ(textureLevelValue(a.texture, 0, GL_TEXTURE_DEPTH), 5);
        EXPECT_EQ(textureLevelValue(a.texture, 7, GL_TEXTURE_WIDTH), 4);
        if (!software) {
            EXPECT_EQ(textureLevelValue(a.texture, 7, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), 5 * 16);
        }
    }
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    Capture textured;
    renderGroundCloseUp(withPack, textured);
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(materialsUniform(withPack), 1);
    textured.save(out / "textured.ppm");

    // A version the reader does not know: the built-in pack does not stand in.
    std::string broken(reinterpret_cast<const char*>(builtin.data()), builtin.size());
    broken[4] = 2;
    writePack(dir / "broken", broken);
    // Its model pack has the wrong magic: no pack model at all.
    std::filesystem::create_directories(dir / "broken" / "models");
    dvtest::writeFile(dir / "broken" / "models" / "models.bin", "PLMX");
    dv::Renderer withoutPack(dir / "broken" / "shaders", 1024);
    for (int slot = dv::modelPackFirstSlot; slot < dv::meshSlotCount; ++slot)
        ASSERT_EQ(withoutPack.meshSlots[size_t(slot)].vertexCount, 0u) << slot;
    EXPECT_EQ(withoutPack.materialLayers, 0);
    EXPECT_EQ(withoutPack.materialColorArray, 0u);
    EXPECT_EQ(withoutPack.materialNormalArray, 0u);
    Capture plain;
    renderGroundCloseUp(withoutPack, plain);
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(materialsUniform(withoutPack), 0);
    plain.save(out / "plain.ppm");

    // The lower half of the picture is all ground: the photo detail changes
    // most of it.
    int changed = 0, ground = 0;
    double sum = 0;
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x, ++ground) {
            float d = difference(textured.at(x, y), plain.at(x, y));
            sum += d;
            changed += d > 0.03f ? 1 : 0;
        }
    EXPECT_GT(changed, ground / 2);
    EXPECT_GT(sum / ground, 0.025);
    // The photo keeps each surface's own colour and brings only relative
    // detail: paving and asphalt stay as bright as without it.
    for (int half = 0; half < 2; ++half) {
        double withDetail = 0, without = 0;
        for (int y = 0; y < height / 2; ++y)
            for (int x = half * width / 2; x < (half + 1) * width / 2; ++x) {
                withDetail += textured.at(x, y).luma();
                without += plain.at(x, y).luma();
            }
        EXPECT_NEAR(withDetail / without, 1.0, 0.08) << (half == 0 ? "paving" : "asphalt");
    }

    // Level edges that are not whole blocks (20 texels, then 10) are read
    // and given to the GL decoded, at the texture's own edges: no error for a
    // later frame's check to find. A pack one byte short loads nothing.
    std::string uneven(reinterpret_cast<const char*>(builtin.data()), builtin.size());
    uneven[12] = 20;
    uneven[13] = 0;
    uneven[16] = 2;
    writePack(dir / "uneven", uneven);
    std::string shortPack(reinterpret_cast<const char*>(builtin.data()), builtin.size() - 1);
    writePack(dir / "short", shortPack);
    EXPECT_EQ(loadError(withPack, dir / "uneven" / "shaders"), "no error");
    EXPECT_EQ(withPack.materialLayers, 5);
    for (GLuint texture : {withPack.materialColorArray, withPack.materialNormalArray}) {
        EXPECT_EQ(textureValue(texture, GL_TEXTURE_IMMUTABLE_LEVELS), 2);
        EXPECT_EQ(textureLevelValue(texture, 1, GL_TEXTURE_WIDTH), 10);
    }
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(loadError(withPack, dir / "short" / "shaders"), "material pack truncated");
    EXPECT_EQ(withPack.materialLayers, 0);
    EXPECT_EQ(withPack.materialColorArray, 0u);
    EXPECT_EQ(withPack.materialNormalArray, 0u);
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
}

// The texels decoded for a software rasteriser are the driver's own reading
// of the built-in pack's blocks, level by level: each channel within one
// step of rounding, and on average much closer.
TEST(PackRender, DecodedMaterialLevelsMatchTheDriversDecoding) {
    TestGlContext context;
    auto span = dv::builtinResource("materials.bin");
    const dv::MaterialPack pack = dv::parseMaterialPack(std::vector<unsigned char>(span.begin(), span.end()));
    ASSERT_EQ(pack.layers, 5);
    struct Chain {
        GLenum format, layout;
        int channels;
        const std::vector<dv::MaterialLevel>& levels;
        std::vector<unsigned char> (*decode)(std::span<const unsigned char>, int, int);
    };
    for (const Chain& c : {Chain{GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA, 4, pack.colorLevels, dv::decodeBc3Level},
                           Chain{GL_COMPRESSED_RG_RGTC2, GL_RG, 2, pack.normalLevels, dv::decodeBc5Level}}) {
        GLuint texture = 0;
        dv::gl.CreateTextures(GL_TEXTURE_2D_ARRAY, 1, &texture);
        dv::gl.TextureStorage3D(texture, pack.levels, c.format, pack.size, pack.size, pack.layers);
        for (int m : {0, pack.levels - 1}) {
            const dv::MaterialLevel& level = c.levels[size_t(m)];
            std::span<const unsigned char> blocks = dv::materialLevelBytes(pack, level);
            dv::gl.CompressedTextureSubImage3D(texture, m, 0, 0, 0, level.edge, level.edge, pack.layers, c.format,
                                               GLsizei(blocks.size()), blocks.data());
            std::vector<unsigned char> driver(size_t(level.edge) * size_t(level.edge) * size_t(pack.layers) *
                                              size_t(c.channels));
            dv::gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
            dv::gl.GetTextureImage(texture, m, c.layout, GL_UNSIGNED_BYTE, GLsizei(driver.size()), driver.data());
            ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
            std::vector<unsigned char> ours = c.decode(blocks, level.edge, pack.layers);
            ASSERT_EQ(ours.size(), driver.size());
            int worst = 0;
            double sum = 0;
            for (size_t i = 0; i < ours.size(); ++i) {
                int d = std::abs(int(ours[i]) - int(driver[i]));
                worst = std::max(worst, d);
                sum += d;
            }
            EXPECT_LE(worst, 1) << "level " << m << " of " << c.channels << "-channel chain";
            EXPECT_LT(sum / double(ours.size()), 0.1) << "level " << m << " of " << c.channels << "-channel chain";
        }
        dv::gl.DeleteTextures(1, &texture);
    }
}

// A pack of edge 6 with three levels reads levels of edge 6, 4 and 4, one
// block a layer each. The texture has the GL's levels of 6, 3 and 1 texels:
// each takes its block's texels, those past the block repeating its last row
// and column.
TEST(PackRender, SixTexelPackReadsThreeLevels) {
    TestGlContext context;
    const std::filesystem::path dir = dvtest::freshTestDir("pack_render_six");
    // One block per level and chain, each a single colour: BC3 with both
    // colour endpoints the same 5:6:5 value and alpha 255; BC5 with both
    // channels' endpoints the same.
    const std::uint16_t colours[3] = {0xf800, 0x07e0, 0x001f}; // Red, green, blue
    std::string bytes = "PLMT";
    auto putI32 = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char(std::uint32_t(v) >> (8 * i)));
    };
    putI32(1);
    putI32(1);
    putI32(6);
    putI32(3);
    bytes.append(12, '\0');
    for (std::uint16_t c : colours) {
        const unsigned char block[16] = {255, 255, 0, 0, 0, 0, 0, 0, (unsigned char)(c & 0xff), (unsigned char)(c >> 8),
                                         (unsigned char)(c & 0xff), (unsigned char)(c >> 8), 0, 0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(block), 16);
    }
    for (int level = 0; level < 3; ++level) {
        const unsigned char v = (unsigned char)(60 * (level + 1));
        const unsigned char block[16] = {v, v, 0, 0, 0, 0, 0, 0, v, v, 0, 0, 0, 0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(block), 16);
    }
    writePack(dir, bytes);
    dv::Renderer renderer(dir / "shaders", 256);
    ASSERT_EQ(renderer.materialLayers, 1);
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    dv::gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int edges[3] = {6, 3, 1};
    for (int level = 0; level < 3; ++level) {
        const int e = edges[level];
        EXPECT_EQ(textureLevelValue(renderer.materialColorArray, level, GL_TEXTURE_WIDTH), e);
        std::vector<unsigned char> rgba(size_t(e) * size_t(e) * 4), rg(size_t(e) * size_t(e) * 2);
        dv::gl.GetTextureImage(renderer.materialColorArray, level, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(rgba.size()),
                               rgba.data());
        dv::gl.GetTextureImage(renderer.materialNormalArray, level, GL_RG, GL_UNSIGNED_BYTE, GLsizei(rg.size()),
                               rg.data());
        for (int t = 0; t < e * e; ++t) {
            EXPECT_EQ(rgba[size_t(t) * 4 + size_t(level)], 255) << "level " << level << " texel " << t;
            EXPECT_EQ(rgba[size_t(t) * 4 + 3], 255) << "level " << level << " texel " << t;
            EXPECT_EQ(rg[size_t(t) * 2], 60 * (level + 1)) << "level " << level << " texel " << t;
        }
    }
    dv::gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
}
