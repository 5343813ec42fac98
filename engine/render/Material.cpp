/*
 * Stores a material's named values in a plain list searched from the front. Setting an existing
 * name overwrites it, so names stay unique.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetVector(const std::string& n, const glm::vec4& v) {
    for (auto& [k, val] : values_)
        if (k == n) {
            val = v;
            return;
        }
    values_.emplace_back(n, v);
}

bool Material::GetVector(const std::string& n, glm::vec4& out) const {
    for (const auto& [k, val] : values_)
        if (k == n) {
            out = val;
            return true;
        }
    // out is left untouched, so a caller can preset a default.
    return false;
}

}  // namespace engine
