#pragma once
// Renderer: base of every component that puts something on screen (meshes,
// lines, trails, particles, the sea).
//
// A renderer draws while its component is active and enabled and its own
// Visible() flag is set. SetTreeVisible switches the flag for a whole tree
// (hide a building's model while its logic keeps running).
//
// Per-renderer values override material inputs for this renderer only:
// "_TintColor" multiplies the material colour, "_Flash" (0..1) blends the
// lit colour towards white (hit flashes). Other names are kept for
// inspection but no built-in shader reads them.
//
// Every live renderer is listed in a registry the backends walk each frame,
// so drawing never searches the scene.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

enum class RendererKind : uint8_t { Mesh, Line, Trail, Particles, Ocean };

// One vertex of the camera-facing geometry lines, trails and particles make
// each frame. uv.x < 0 marks a plain quad; otherwise uv in 0..1 across a
// soft round particle.
struct ColorVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 uv;
};

// The camera axes camera-facing geometry is built against.
struct ViewBasis {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
};

class Renderer : public Component {
public:
    explicit Renderer(RendererKind kind);
    ~Renderer() override;

    RendererKind Kind() const { return kind_; }

    // Visibility.
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Sets Visible on every renderer of root's tree (inactive ones too).
    static void SetTreeVisible(GameObject& root, bool visible);
    // Active, enabled and visible.
    bool IsDrawn() const { return visible_ && IsActiveAndEnabled(); }

    // The shared material (may be null: white lit).
    const MaterialPtr& material() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
    bool castShadows = true;
    bool receiveShadows = true;

    // Per-renderer values (see the header comment).
    void SetFloat(int id, float v);
    void SetColor(int id, const glm::vec4& c);
    void SetFloat(const std::string& name, float v);
    void SetColor(const std::string& name, const glm::vec4& c);
    // False when the value was never set on this renderer.
    bool GetValue(int id, glm::vec4& out) const;
    void ClearValues();
    float Flash() const { return flash_; }
    const glm::vec4& TintColor() const { return tint_; }

    // World-space box for culling.
    virtual Bounds WorldBounds() const = 0;
    // Lines, trails and particles append their camera-facing triangles
    // (three vertices each); meshes and the sea append nothing.
    virtual void BuildGeometry(const ViewBasis& /*view*/, std::vector<ColorVertex>& /*out*/) const {}

    // Every live renderer (any scene), in creation order until removals.
    static const std::vector<Renderer*>& All();

    // Shader ids of the two built-in per-renderer values.
    static int FlashId();
    static int TintColorId();

private:
    RendererKind kind_;
    bool visible_ = true;
    size_t registryIndex_ = 0;
    MaterialPtr material_;
    float flash_ = 0.0f;
    glm::vec4 tint_{1.0f};
    std::vector<std::pair<int, glm::vec4>> values_;
};

}  // namespace engine
