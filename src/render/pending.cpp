// Passes whose systems are not built yet: each leaves everything as it is.
#include "render/camera.h"
#include "render/render_passes.h"

namespace dv {

void loadModelPack(Renderer&, std::vector<MeshVertex>&, const std::filesystem::path&) {}
void loadMaterialPack(Renderer&, const std::filesystem::path&) {}
void bindMaterialArrays(Renderer&, const ShaderProgram&) {}
void drawWorldChunks(Renderer&, const FrustumPlanes&, Vec3, bool) {}
void drawWater(Renderer&, const FrustumPlanes&, const Mat4&, const Game&, Vec3, const FrameInfo&, Vec3) {}
void updateImpactParticles(Renderer&, const Game&, const FrameInfo&, const CameraView&, const Mat4&) {}
void drawSplashes(Renderer&, const Game&, const CameraView&, const FrameInfo&, const Mat4&) {}
void drawSmokePuffs(Renderer&, const Game&, const CameraView&, const FrameInfo&, const Mat4&) {}
void addFirstPersonArms(InstanceList&, const Game&, const CameraView&) {}

// Until the rigs exist every frame looks north from the origin, and nothing
// follows the player.
void initCameraShake(CameraShake&, const Game&) {}
void cycleCameraMode(CameraState&) {}
void applyLookInput(CameraState&, float, float, bool) {}
CameraView updateCamera(CameraState&, Game&, float, float, bool) {
    CameraView view;
    view.target = {0.0f, 0.0f, -1.0f};
    return view;
}
void applyCameraShake(CameraShake&, CameraView&, const Game&, float, float, double, bool) {}
CameraView sequenceCamera(const Game&, float) { return CameraView{}; }
CameraView attractCamera(double) {
    CameraView view;
    view.target = {0.0f, 0.0f, -1.0f};
    return view;
}

}
