#pragma once
// ShaderGlobals: named values every shader can read ("_OceanTime",
// "_CalmRadius", "_RaftAmbientSky" ...), the contract between game code and
// the shaders. Names resolve once to integer ids; setting by id is
// allocation-free. Backends read the table when they draw; the null backend
// leaves it for tests to inspect.

#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class ShaderGlobals {
public:
    // Stable id for a name (created on first use).
    static int PropertyToID(const std::string& name);
    static const std::string& NameOf(int id);

    static void SetFloat(int id, float v);
    static void SetVector(int id, const glm::vec4& v);
    static void SetColor(int id, const glm::vec4& rgba) { SetVector(id, rgba); }
    static void SetTexture(int id, TextureId tex);
    static void SetFloat(const std::string& name, float v) { SetFloat(PropertyToID(name), v); }
    static void SetVector(const std::string& name, const glm::vec4& v) { SetVector(PropertyToID(name), v); }
    static void SetColor(const std::string& name, const glm::vec4& v) { SetVector(PropertyToID(name), v); }
    static void SetTexture(const std::string& name, TextureId tex) { SetTexture(PropertyToID(name), tex); }

    // Values default to 0 (and texture 0) until set.
    static float GetFloat(int id);
    static glm::vec4 GetVector(int id);
    static TextureId GetTexture(int id);
    static float GetFloat(const std::string& name) { return GetFloat(PropertyToID(name)); }
    static glm::vec4 GetVector(const std::string& name) { return GetVector(PropertyToID(name)); }
    static TextureId GetTexture(const std::string& name) { return GetTexture(PropertyToID(name)); }

    // Number of ids handed out (backends iterate 0..Count-1).
    static int Count();
};

}  // namespace engine
