#include "Fishing/FishingRig.h"

#include "Fishing/FishingController.h"
#include "Raft/RaftModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void FishingRig::Build(engine::Scene& scene, FishingController& fishing) {
    using engine::MeshBuilder;
    scene.BeginBatch();
    const engine::MaterialPtr& mat = RaftModels::Material();

    // The rod points along its pivot's +Z: a tapered bamboo shaft with a grip.
    engine::GameObject* pivot = scene.CreateObject("FishingRod");
    engine::GameObject* shaft = scene.CreateObject("Shaft", &pivot->transform());
    shaft->transform().SetLocalRotation(engine::Euler(90, 0, 0));
    shaft->transform().SetLocalPosition({0, 0, 0.8f});
    shaft->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Cylinder(0.025f, 0.008f, 1.6f, 8, glm::vec4(0.78f, 0.62f, 0.36f, 1)), mat);
    engine::GameObject* grip = scene.CreateObject("Grip", &pivot->transform());
    grip->transform().SetLocalRotation(engine::Euler(90, 0, 0));
    grip->transform().SetLocalPosition({0, 0, 0.1f});
    grip->AddComponent<engine::MeshRenderer>(MeshBuilder::Cylinder(0.035f, 0.3f, 8, glm::vec4(0.25f, 0.2f, 0.18f, 1)),
                                             mat);
    engine::GameObject* tip = scene.CreateObject("RodTip", &pivot->transform());
    tip->transform().SetLocalPosition({0, 0, 1.6f});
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
    line->useWorldSpace = true;
    line->SetWidth(0.02f);
    line->SetColor({0.95f, 0.95f, 0.9f, 0.9f});
    line->SetMaterial(engine::Material::Create(glm::vec4(1.0f)));
    lineGo->SetActive(false);

    engine::GameObject* fish = scene.CreateObject("LandedFish");
    engine::GameObject* body = scene.CreateObject("Body", &fish->transform());
    body->transform().SetLocalRotation(engine::Euler(90, 0, 0));
    body->AddComponent<engine::MeshRenderer>(MeshBuilder::Capsule(0.12f, 0.55f, 12, 8, glm::vec4(0.45f, 0.62f, 0.75f, 1)),
                                             mat);
    fish->SetActive(false);
    scene.EndBatch();

    fishing.rodPivot = &pivot->transform();
    fishing.rodTip = &tip->transform();
    fishing.lure = &lure->transform();
    fishing.bobberVisual = &bobber->transform();
    fishing.line = line;
    fishing.fishVisual = &fish->transform();
}

}  // namespace game
