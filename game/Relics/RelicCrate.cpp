/*
 * Turns a quality into a colour, an emission rate and a pillar size with small static functions,
 * and pushes the results to whatever listed parts are still alive. Attach does the one-time
 * assembly on an item: it collects the model's renderers, builds the pillar and sparkles as
 * children, lists them all on a new component and applies Blue as a starting value. Callers then
 * set the real quality through SetQuality. Update depends on none of this beyond the pillar
 * handle.
 */
#include "Relics/RelicCrate.h"

#include <algorithm>

#include "Data/RelicInfo.h"
#include "Floating/FloatingItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// Quality as a table row (values outside the enumeration read as Red).
float Step(RelicQuality q) { return static_cast<float>(std::clamp(static_cast<int>(q), 0, 3)); }

// Built on first use and shared by every crate; size differences come from each pillar's
// transform, so the mesh itself must stay unmodified.
const engine::MeshPtr& PillarMesh() {
    // A tall, slightly tapering beam standing on the crate.
    static const engine::MeshPtr m = engine::MeshBuilder::Cylinder(0.28f, 0.18f, 6.0f, 12);
    return m;
}

// One material serves all pillars. SetQuality colours the renderer instead of this material, so
// one crate's tint does not spread to the others.
const engine::MaterialPtr& PillarMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), true);
        mat->name = "relic_pillar";
        mat->emission = {0.8f, 0.8f, 0.8f};
        return mat;
    }();
    return m;
}

}  // namespace

int RelicCrate::TintId() { return engine::Renderer::TintColorId(); }

// Only the alpha is derived here: step 0 gives 0.55 and step 3 gives 0.55 + 0.36 = 0.91.
glm::vec4 RelicCrate::TintFor(RelicQuality q) {
    const glm::vec4 c = RelicInfo::QualityColor(q);
    return {c.r, c.g, c.b, 0.55f + 0.12f * Step(q)};
}

float RelicCrate::EmissionFor(RelicQuality q) { return 6.0f + 5.0f * Step(q); }

// Height grows faster than width: step 3 gives (1.45, 1.55, 1.45), while step 0 is already
// shortened to 0.8.
glm::vec3 RelicCrate::PillarScaleFor(RelicQuality q) {
    const float s = Step(q);
    return {1.0f + 0.15f * s, 0.8f + 0.25f * s, 1.0f + 0.15f * s};
}

void RelicCrate::SetQuality(RelicQuality q) {
    quality_ = q;
    const glm::vec4 tint = TintFor(q);
    for (const auto& r : tintedRenderers)
        if (engine::Renderer* renderer = r.Get()) renderer->SetColor(TintId(), tint);
    const glm::vec4 colour = RelicInfo::QualityColor(q);
    for (const auto& p : tintedParticles) {
        if (engine::ParticleSystem* ps = p.Get()) {
            // Both start colours get the same value, leaving no spread between them.
            ps->startColor = colour;
            ps->startColor2 = colour;
            ps->emissionRateMultiplier = EmissionFor(q);
        }
    }
    if (engine::GameObject* beam = pillar.Get()) beam->transform().SetLocalScale(PillarScaleFor(q));
}

void RelicCrate::Update() {
    engine::GameObject* beam = pillar.Get();
    if (!beam) return;
    engine::Transform& t = beam->transform();
    // Multiplying on the right applies the turn in the pillar's own frame. A 0.05 s frame turns it
    // by 2°.
    t.SetLocalRotation(t.LocalRotation() * engine::AngleAxis(kPillarTurnSpeed * engine::Time::DeltaTime(), {0, 1, 0}));
}

RelicCrate* RelicCrate::Attach(FloatingItem& item) {
    engine::GameObject& root = item.gameObject();
    // A reused crate still shows the quality of its previous life, so the caller has to call
    // SetQuality after Attach.
    if (RelicCrate* existing = root.GetComponent<RelicCrate>()) return existing;

    // The item's own model is tinted before the glow parts join the tree.
    std::vector<engine::MeshRenderer*> model;
    root.GetComponentsInChildren(model, true);

    engine::Scene& scene = root.scene();
    engine::GameObject* beam = scene.CreateObject("Pillar", &root.transform());
    beam->transform().SetLocalPosition({0, 3.0f, 0});
    auto* beamRenderer = beam->AddComponent<engine::MeshRenderer>(PillarMesh(), PillarMaterial());
    beamRenderer->castShadows = false;
    beamRenderer->receiveShadows = false;

    engine::GameObject* sparkleObj = scene.CreateObject("Sparkles", &root.transform());
    sparkleObj->transform().SetLocalPosition({0, 0.3f, 0});
    auto* sparkles = sparkleObj->AddComponent<engine::ParticleSystem>();
    sparkles->loop = true;
    sparkles->playOnAwake = true;
    // Local space makes the sparkles travel with the drifting item.
    sparkles->worldSpace = false;
    sparkles->rateOverTime = 1.0f;  // × the quality's emission multiplier
    sparkles->shape = engine::ParticleShape::Cone;
    sparkles->radius = 0.35f;
    sparkles->startSpeedMin = 0.6f;
    sparkles->startSpeedMax = 1.4f;
    sparkles->startSizeMin = 0.08f;
    sparkles->startSizeMax = 0.18f;
    sparkles->startLifetimeMin = 0.8f;
    sparkles->startLifetimeMax = 1.4f;
    sparkles->maxParticles = 64;

    RelicCrate* crate = root.AddComponent<RelicCrate>();
    for (engine::MeshRenderer* r : model) crate->tintedRenderers.emplace_back(r);
    // The model list was gathered before the pillar existed, so its renderer is added here,
    // exactly once.
    crate->tintedRenderers.emplace_back(beamRenderer);
    crate->tintedParticles.emplace_back(sparkles);
    crate->pillar = beam;
    // Must come after the lists and the pillar are filled in, since SetQuality reaches only parts
    // already registered.
    crate->SetQuality(RelicQuality::Blue);
    return crate;
}

}  // namespace game
