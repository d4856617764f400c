#pragma once
// How a graphic is drawn: a shader by name. Known shaders: "UI/Default" (as is) and
// "UI/Default Grey" (desaturated). Materials may be loaded as settings assets
// ("<path>.asset": {"shaderName": "UI/Default Grey"}) or made in code.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

class Material : public Asset {
public:
    static constexpr const char* kGreyShader = "UI/Default Grey";

    std::string shaderName = "UI/Default";

    static std::shared_ptr<Material> Create(std::string shaderName);
    bool IsGrey() const { return shaderName == kGreyShader; }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("shaderName", &Material::shaderName);
    }
};

} // namespace engine
