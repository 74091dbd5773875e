// Passes whose systems are not built yet: each leaves everything as it is.
#include "render/render_passes.h"

namespace dv {

void drawWorldChunks(Renderer&, const FrustumPlanes&, Vec3, bool) {}
void drawWater(Renderer&, const FrustumPlanes&, const Mat4&, const Game&, Vec3, const FrameInfo&, Vec3) {}
void updateImpactParticles(Renderer&, const Game&, const FrameInfo&, const CameraView&, const Mat4&) {}
void drawSplashes(Renderer&, const Game&, const CameraView&, const FrameInfo&, const Mat4&) {}
void drawSmokePuffs(Renderer&, const Game&, const CameraView&, const FrameInfo&, const Mat4&) {}
void addFirstPersonArms(InstanceList&, const Game&, const CameraView&) {}

}
