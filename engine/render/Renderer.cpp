/*
 * Keeps the registry of live renderers and the values set on each one. Construction appends to the
 * registry and destruction fills the gap with the last entry; both notify Scene, as does a change
 * of the visible flag, so a cached list of renderers can tell that it is stale. Values sit in a
 * short list searched linearly, with tint and flash mirrored in fields for direct reading.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
void SetTree(Transform& t, bool visible) {
    for (const auto& c : t.gameObject().Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->SetVisible(visible);
    for (Transform* child : t.Children()) SetTree(*child, visible);
}
}  // namespace

Renderer::Renderer(RendererKind kind) : kind_(kind) {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
    Scene::NoteParticipationChange();
}

Renderer::~Renderer() {
    Scene::NoteParticipationChange();
    auto& reg = Registry();
    if (registryIndex_ < reg.size() && reg[registryIndex_] == this) {
        // Removal takes constant time but changes the order: taking B out of A, B, C, D leaves A,
        // D, C. D's stored index must follow the move, or its own removal would miss it.
        reg[registryIndex_] = reg.back();
        reg[registryIndex_]->registryIndex_ = registryIndex_;
        reg.pop_back();
    }
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetVisible(bool v) {
    // An unchanged flag returns early, so repeated calls don't invalidate cached lists.
    if (visible_ == v) return;
    visible_ = v;
    Scene::NoteParticipationChange();
}

void Renderer::SetTreeVisible(GameObject& root, bool visible) { SetTree(root.transform(), visible); }

int Renderer::FlashId() {
    static const int id = ShaderGlobals::PropertyToID("_Flash");
    return id;
}
int Renderer::TintColorId() {
    static const int id = ShaderGlobals::PropertyToID("_TintColor");
    return id;
}

// The other setters end here; a float arrives in x, which is why flash reads c.x.
void Renderer::SetColor(int id, const glm::vec4& c) {
    if (id == TintColorId()) tint_ = c;
    if (id == FlashId()) flash_ = c.x;
    for (auto& [k, v] : values_)
        if (k == id) {
            v = c;
            return;
        }
    values_.emplace_back(id, c);
}
void Renderer::SetFloat(int id, float v) { SetColor(id, glm::vec4(v, 0, 0, 0)); }
void Renderer::SetFloat(const std::string& name, float v) { SetFloat(ShaderGlobals::PropertyToID(name), v); }
void Renderer::SetColor(const std::string& name, const glm::vec4& c) { SetColor(ShaderGlobals::PropertyToID(name), c); }

bool Renderer::GetValue(int id, glm::vec4& out) const {
    for (const auto& [k, v] : values_)
        if (k == id) {
            out = v;
            return true;
        }
    return false;
}

void Renderer::ClearValues() {
    values_.clear();
    flash_ = 0.0f;
    tint_ = glm::vec4(1.0f);
}

}  // namespace engine
