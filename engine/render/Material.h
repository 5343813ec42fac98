#pragma once
// Material: how a surface is shaded. Shared between renderers (one wood
// material for every raft tile); per-renderer differences go into the
// renderer's own values (Renderer::SetFloat/SetColor), never into the
// shared material.
//
// Lit: sun, shadows, two-colour ambient, fog, storm darkening and caustics
// below the sea surface. Unlit: colour x texture x vertex colour, fogged.
// Transparent materials are blended and drawn after the opaque ones, back
// to front; they cast no shadows.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/DrawList2D.h"

namespace engine {

enum class ShadingModel : uint8_t { Lit, Unlit };

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& c, bool transparent = false) : color(c), transparent(transparent) {}

    std::string name;
    glm::vec4 color{1.0f};
    TextureId texture = 0;  // 0: none (white)
    bool transparent = false;
    ShadingModel shading = ShadingModel::Lit;
    // Emission added after lighting (lamps, glowing relics), RGB.
    glm::vec3 emission{0.0f};
    // 0 = matte; raises a soft sun highlight (wet or varnished surfaces).
    float glossiness = 0.0f;

    // Extra named values (authored-shader contract, e.g. a sky material's
    // "_TopColor"); the built-in shaders read only the fields above.
    void SetVector(const std::string& name, const glm::vec4& v);
    bool GetVector(const std::string& name, glm::vec4& out) const;

    static std::shared_ptr<Material> Create(const glm::vec4& color, bool transparent = false) {
        return std::make_shared<Material>(color, transparent);
    }

private:
    std::vector<std::pair<std::string, glm::vec4>> values_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
