/*
 * Assembles the player's figure and the throwing hooks out of procedural parts and links the
 * components to each other. CreateHero takes a built person, adds the Hero component and looks up
 * its limbs by name. CreateHooks makes one controller and calls CreateHook for each hook, which
 * hangs a visual and an attach point under a fresh root. The hook mesh and material are built once
 * and shared by all hooks, while each rope gets a material of its own.
 */
#include "Player/PlayerRig.h"

#include "Characters/CharacterAnimator.h"
#include "Characters/FigureBuilder.h"
#include "Player/Hero.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Built on the first call and kept in a function-local static, so later hooks only copy the
// pointer. With the shank centred at y = 0.05 and 0.42 long, it spans -0.16 to 0.26, so the eye at
// 0.28 with radius 0.06 overlaps its top.
engine::MeshPtr HookMesh() {
    using engine::MeshBuilder;
    static const engine::MeshPtr mesh = [] {
        const glm::vec4 metal{0.72f, 0.74f, 0.78f, 1};
        auto shank = MeshBuilder::Cylinder(0.035f, 0.42f, 6);
        auto bend = MeshBuilder::Box({0.07f, 0.07f, 0.22f});
        auto tip = MeshBuilder::Cone(0.05f, 0.14f, 6);
        auto eye = MeshBuilder::Sphere(0.06f, 6, 4);
        auto combined = MeshBuilder::Combine({
            {shank.get(), MeshBuilder::TRS({0, 0.05f, 0}), metal},
            {bend.get(), MeshBuilder::TRS({0, -0.17f, 0.08f}, {20, 0, 0}), metal},
            {tip.get(), MeshBuilder::TRS({0, -0.08f, 0.2f}), metal},
            {eye.get(), MeshBuilder::TRS({0, 0.28f, 0}), {0.55f, 0.4f, 0.25f, 1}},
        });
        return MeshBuilder::Flatten(*combined);
    }();
    return mesh;
}

const engine::MaterialPtr& HookMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f));
        mat->name = "hook";
        mat->glossiness = 0.6f;
        return mat;
    }();
    return m;
}

}  // namespace

Hero* PlayerRig::CreateHero(engine::Scene& scene, engine::Transform* parent, const glm::vec3& at) {
    scene.BeginBatch();
    FigureBuilder::Palette palette;
    palette.shirt = {0.85f, 0.3f, 0.25f, 1};
    palette.trousers = {0.2f, 0.3f, 0.5f, 1};
    palette.hat = true;
    engine::GameObject* figure = FigureBuilder::Person(scene, "Hero", parent, palette);
    figure->transform().SetLocalPosition(at);
    auto* hero = figure->AddComponent<Hero>();
    hero->anim = figure->GetComponent<CharacterAnimator>();
    hero->hand = hero->anim ? hero->anim->Hand() : nullptr;
    // The body is replaced only when the figure has one, so the component's own value survives a
    // failed lookup; the arms below are assigned either way.
    if (engine::Transform* body = figure->transform().FindDeep("Body")) hero->body = body;
    hero->throwArm = figure->transform().FindDeep("ArmR");
    hero->otherArm = figure->transform().FindDeep("ArmL");
    scene.EndBatch();
    return hero;
}

Hook* PlayerRig::CreateHook(engine::Scene& scene, const std::string& name) {
    scene.BeginBatch();
    engine::GameObject* root = scene.CreateObject(name);
    auto* rope = root->AddComponent<engine::LineRenderer>();
    rope->useWorldSpace = true;
    rope->SetWidth(0.035f);
    rope->SetColor({0.55f, 0.45f, 0.3f, 1});
    rope->SetMaterial(engine::Material::Create(glm::vec4(1.0f)));
    engine::GameObject* visual = scene.CreateObject("HookVisual", &root->transform());
    visual->AddComponent<engine::MeshRenderer>(HookMesh(), HookMaterial());
    engine::GameObject* attach = scene.CreateObject("Attach", &root->transform());
    // 0.15 below the root lies just above the centre of the bend at -0.17.
    attach->transform().SetLocalPosition({0, -0.15f, 0});
    auto* hook = root->AddComponent<Hook>();
    hook->rope = rope;
    hook->hookVisual = &visual->transform();
    hook->attachPoint = &attach->transform();
    scene.EndBatch();
    return hook;
}

HookController* PlayerRig::CreateHooks(engine::Scene& scene, int count) {
    scene.BeginBatch();
    engine::GameObject* obj = scene.CreateObject("Hooks");
    auto* controller = obj->AddComponent<HookController>();
    // A count of 0 or less still makes Hook0; a count of 5 makes Hook0 to Hook4.
    for (int i = 0; i < (count < 1 ? 1 : count); ++i)
        controller->hooks.push_back(CreateHook(scene, "Hook" + std::to_string(i)));
    scene.EndBatch();
    return controller;
}

}  // namespace game
