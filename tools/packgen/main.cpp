// packgen OUTPUT_DIR: writes models.bin, materials.bin and model_catalog_rows.cpp.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "packgen.h"
#include "scene/model_catalog.h"

namespace {

// Truncation lets a shorter output replace a longer old file; checking the stream after close
// catches a failed open, write or flush alike, each reported with the path.
bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "packgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}

int main(int argc, char** argv) {
    using namespace dv::packgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: packgen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error_code overload does not throw; if the directory cannot be made, the first writeFile
    // fails to open its file and main returns 1.
    std::filesystem::create_directories(dir, ec);

    std::vector<Mesh> models = buildWorldModels();
    // The leading meshes are named by index, so buildWorldModels must return them in the order of
    // worldModelNames.
    for (int i = 0; i < dv::worldModelCount; ++i)
        models[i].name = dv::worldModelNames[i];
    for (Mesh& part : buildCarSets())
        models.push_back(std::move(part));
    // The count is checked before anything is written, so a mismatch leaves the output directory
    // untouched.
    if (models.size() != dv::packModelCount) {
        std::fprintf(stderr, "packgen: %zu models built, %d expected\n", models.size(), dv::packModelCount);
        return 1;
    }

    std::vector<std::uint8_t> modelPack = modelPackBytes(models);
    std::vector<std::uint8_t> materialPack = materialPackBytes();
    std::string catalogue = catalogueSource(models);
    // The && chain stops at the first failed file and writes none after it.
    bool ok = writeFile(dir / "models.bin", modelPack.data(), modelPack.size()) &&
              writeFile(dir / "materials.bin", materialPack.data(), materialPack.size()) &&
              writeFile(dir / "model_catalog_rows.cpp", catalogue.data(), catalogue.size());
    return ok ? 0 : 1;
}
