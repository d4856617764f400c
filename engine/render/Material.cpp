/*
 * Makes a new material in code that names the given shader.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    auto m = std::make_shared<Material>();
    m->shaderName = std::move(shaderName);
    return m;
}

} // namespace engine
