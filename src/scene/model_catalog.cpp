#include "scene/model_catalog.h"

namespace dv {

// Written by the pack generator into the build tree, from the built-in pack's meshes.
extern const ModelInfo modelCatalogRows[packModelCount];

const ModelInfo& modelInfo(std::uint8_t model) {
    static const ModelInfo none{};
    return model < packModelCount ? modelCatalogRows[model] : none;
}

const PackCarInfo& packCarInfo(int packCar) {
    return packCarTable[packCar >= 0 && packCar < packCarCount ? packCar : 0];
}

}
