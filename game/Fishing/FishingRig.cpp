/*
 * Assembles five separate root objects (rod, lure, line, landed fish, ripples) in the scene and
 * then stores pointers to their parts in the controller. Moving parts hang under a parent, so the
 * controller can place the parent while the child carries the mesh or marks a point. The first
 * four roots start inactive; the ripples stay active but silent until played. No state is kept
 * here once the pointers are handed over.
 */
#include "Fishing/FishingRig.h"

#include "Fishing/FishingController.h"
#include "Fishing/RodModels.h"
#include "Raft/RaftModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Each call creates a new set of objects and overwrites the controller's pointers, so a second
// call on the same scene would leave the first set behind, unreferenced.
void FishingRig::Build(engine::Scene& scene, FishingController& fishing) {
    using engine::MeshBuilder;
    // Must be paired with EndBatch below; an early return added in between would leave the batch
    // open.
    scene.BeginBatch();
    const engine::MaterialPtr& mat = RaftModels::Material();

    // The rod points along its pivot's +Z; its holder shows the equipped
    // rod's model (the bamboo rod until one is owned).
    engine::GameObject* pivot = scene.CreateObject("FishingRod");
    engine::GameObject* rodModel = scene.CreateObject("RodModel", &pivot->transform());
    auto* rodMesh = rodModel->AddComponent<engine::MeshRenderer>(RodModels::Default(), mat);
    engine::GameObject* tip = scene.CreateObject("RodTip", &pivot->transform());
    // As a child of the pivot, the tip follows every swing of the rod, which gives the line its
    // upper end.
    tip->transform().SetLocalPosition({0, 0, RodModels::kLength});
    pivot->SetActive(false);

    // The float: white above, red below.
    engine::GameObject* lure = scene.CreateObject("Lure");
    engine::GameObject* bobber = scene.CreateObject("Bobber", &lure->transform());
    const engine::MeshPtr ball = MeshBuilder::Sphere(0.09f, 12, 8);
    const engine::MeshPtr stick = MeshBuilder::Cylinder(0.02f, 0.16f, 6);
    bobber->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Combine({{ball.get(), MeshBuilder::TRS({0, 0, 0}), glm::vec4(0.92f, 0.2f, 0.16f, 1)},
                              {stick.get(), MeshBuilder::TRS({0, 0.12f, 0}), glm::vec4(1, 1, 1, 1)}}),
        mat);
    lure->SetActive(false);

    engine::GameObject* lineGo = scene.CreateObject("FishingLine");
    auto* line = lineGo->AddComponent<engine::LineRenderer>();
    // The controller computes the line's points in world space, so this object's own transform
    // must not shift them.
    line->useWorldSpace = true;
    line->SetWidth(0.02f);
    line->SetColor({0.95f, 0.95f, 0.9f, 0.9f});
    line->SetMaterial(engine::Material::Create(glm::vec4(1.0f)));
    lineGo->SetActive(false);

    // The landed fish: its holder gets the hooked species' model.
    engine::GameObject* fish = scene.CreateObject("LandedFish");
    engine::GameObject* body = scene.CreateObject("Body", &fish->transform());
    // Starts without a mesh because the species is known only once a fish is hooked.
    auto* fishMesh = body->AddComponent<engine::MeshRenderer>(nullptr, mat);
    fish->SetActive(false);

    // Rings spreading from the lure when a fish bites: three in a row.
    engine::GameObject* ripplesGo = scene.CreateObject("BiteRipples");
    auto* ripples = ripplesGo->AddComponent<engine::ParticleSystem>();
    ripples->playOnAwake = false;
    ripples->loop = false;
    // Must outlast the last burst at 0.5 s, or the third ring would be lost.
    ripples->duration = 0.7f;
    ripples->bursts = {{0.0f, 1}, {0.25f, 1}, {0.5f, 1}};
    // One play emits three rings that live 1.2 s each, so the last fades at 1.7 s; six leaves room
    // for a second bite to overlap the first.
    ripples->maxParticles = 6;
    ripples->shape = engine::ParticleShape::Point;
    ripples->look = engine::ParticleLook::Ring;
    ripples->horizontal = true;
    ripples->startSpeedMin = ripples->startSpeedMax = 0.0f;
    ripples->startLifetimeMin = ripples->startLifetimeMax = 1.2f;
    ripples->startSizeMin = ripples->startSizeMax = 2.2f;
    ripples->sizeAtStart = 0.2f;
    ripples->sizeAtEnd = 1.5f;
    ripples->startColor = ripples->startColor2 = glm::vec4(0.92f, 0.97f, 1.0f, 0.9f);
    ripples->alphaAtStart = 0.9f;
    ripples->alphaAtEnd = 0.0f;
    scene.EndBatch();

    // These are plain pointers that own nothing: the objects must outlive the controller's use of
    // them.
    fishing.rodPivot = &pivot->transform();
    fishing.rodMesh = rodMesh;
    fishing.rodTip = &tip->transform();
    fishing.lure = &lure->transform();
    fishing.bobberVisual = &bobber->transform();
    fishing.line = line;
    fishing.fishVisual = &fish->transform();
    fishing.fishMesh = fishMesh;
    fishing.ripples = ripples;
}

}  // namespace game
