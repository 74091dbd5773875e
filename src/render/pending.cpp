// Passes whose systems are not built yet: each leaves everything as it is.
#include "render/render_passes.h"

namespace dv {

void loadModelPack(Renderer&, std::vector<MeshVertex>&, const std::filesystem::path&) {}
void loadMaterialPack(Renderer&, const std::filesystem::path&) {}
void bindMaterialArrays(Renderer&, const ShaderProgram&) {}

}
