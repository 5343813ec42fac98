/*
 * Builds the object trees of the enemies and their shots in code and offers them as templates
 * through one shared instance. Each builder creates a root with its gameplay component, hangs the
 * visible parts below it and stores pointers to those parts in the component, which later drives
 * them. Meshes are function-local statics, built on first use and shared by later objects of the
 * same kind. Both enemies keep what is punched or tilted under "Visual", and their collider and
 * health bar outside it.
 */
#include "Combat/CombatTemplates.h"

#include "Characters/CharacterAnimator.h"
#include "Characters/FigureBuilder.h"
#include "Combat/HealthBar.h"
#include "Combat/HitCollider.h"
#include "Combat/PirateShip.h"
#include "Combat/Projectile.h"
#include "Combat/Shark.h"
#include "Core/GameManager.h"
#include "Raft/ModelKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Scene;
using glm::vec3;
using glm::vec4;

// White and shared by every mesh renderer set up here; colour comes from the mesh or from a tint
// on the single renderer. Changing this material would alter all of them.
const engine::MaterialPtr& Plain() {
    static const engine::MaterialPtr m = engine::Material::Create(vec4(1.0f));
    return m;
}

// A back plate, a pale lagging fill and a red front fill, `y` above the
// enemy's origin.
HealthBar* AddHealthBar(Scene& s, engine::Transform* parent, float y, float width) {
    GameObject* root = s.CreateObject("HealthBar", parent);
    root->transform().SetLocalPosition({0.0f, y, 0.0f});
    auto* bar = root->AddComponent<HealthBar>();
    bar->width = width;
    // One unit wide, so a part's x scale is its width in world units while its parents are
    // unscaled.
    static const engine::MeshPtr unit = engine::MeshBuilder::Box(vec3(1.0f, 0.14f, 0.02f));
    auto part = [&](const char* name, const vec4& color, float z) {
        GameObject* go = s.CreateObject(name, &root->transform());
        // The plates are 0.02 thick and spaced 0.02 apart in z, so back, lag and fill touch
        // without cutting into each other.
        go->transform().SetLocalPosition({0.0f, 0.0f, z});
        auto* r = go->AddComponent<engine::MeshRenderer>(unit, Plain());
        // The tint is set on the renderer because the material is shared.
        r->SetColor(engine::Renderer::TintColorId(), color);
        r->castShadows = false;
        bar->group.push_back(r);
        return &go->transform();
    };
    engine::Transform* back = part("Back", {0.1f, 0.1f, 0.12f, 1.0f}, 0.02f);
    // The plate stands out by 0.04 at each end: a bar of width 1.2 gets a back of 1.28.
    back->SetLocalScale({width + 0.08f, 1.4f, 1.0f});
    bar->lag = part("Lag", {1.0f, 0.85f, 0.55f, 1.0f}, 0.0f);
    bar->fill = part("Fill", {0.95f, 0.25f, 0.2f, 1.0f}, -0.02f);
    return bar;
}

// Appends the renderers found under `visual` to the enemy's flash list. Call it once the visible
// parts exist, since later ones would not flash. The copy goes one by one because a vector of
// MeshRenderer pointers does not convert to a vector of Renderer pointers.
void CollectFlash(GameObject& visual, Enemy& enemy) {
    std::vector<engine::MeshRenderer*> renderers;
    visual.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) enemy.flashRenderers.push_back(r);
}

GameObject* BuildShark(Scene& s) {
    // Whatever is created up to EndBatch belongs to one batch, so do not return early in between.
    s.BeginBatch();
    GameObject* root = s.CreateObject("Shark");
    auto* shark = root->AddComponent<Shark>();
    // Enemy::Init sets this node's local pose back to identity, so a lasting offset or scale
    // belongs on a child such as "Model".
    GameObject* visual = s.CreateObject("Visual", &root->transform());
    shark->visual = &visual->transform();
    GameObject* model = FigureBuilder::Shark(s, "Model", &visual->transform());
    // The clips swim the body and tail, so no procedural tail wag.
    shark->anim = model->GetComponent<CharacterAnimator>();
    CollectFlash(*visual, *shark);
    auto* hit = root->AddComponent<HitCollider>();
    hit->center = {0.0f, 0.3f, 0.0f};
    hit->halfLength = 1.0f;
    hit->radius = 0.7f;
    shark->hitCollider = hit;
    // The bar hangs on the root, so it neither flashes nor shakes with the visual.
    shark->healthBar = AddHealthBar(s, &root->transform(), 1.6f, 1.2f);
    GameObject* wakeObj = s.CreateObject("Wake", &root->transform());
    wakeObj->transform().SetLocalPosition({0.0f, 0.2f, -0.8f});
    auto* wake = wakeObj->AddComponent<engine::ParticleSystem>();
    // The wake waits to be started through shark->wake. At 18 particles a second living at most 1
    // second, about 18 exist at once, well under the limit of 120.
    wake->playOnAwake = false;
    wake->loop = true;
    wake->maxParticles = 120;
    wake->rateOverTime = 18.0f;
    wake->startLifetimeMin = 0.6f;
    wake->startLifetimeMax = 1.0f;
    wake->startSpeedMin = 0.2f;
    wake->startSpeedMax = 0.6f;
    wake->startSizeMin = 0.25f;
    wake->startSizeMax = 0.45f;
    wake->startColor = {1.0f, 1.0f, 1.0f, 0.7f};
    wake->startColor2 = {0.85f, 0.93f, 1.0f, 0.5f};
    wake->horizontal = true;
    shark->wake = wake;
    s.EndBatch();
    return root;
}

GameObject* BuildPirateShip(Scene& s) {
    static const engine::MeshPtr hull = [] {
        ModelKit k;
        const vec4 wood{0.42f, 0.27f, 0.16f, 1}, dark{0.22f, 0.15f, 0.1f, 1}, trim{0.75f, 0.6f, 0.25f, 1};
        k.Box({0, 0.35f, 0}, {2.4f, 0.9f, 5.6f}, wood);
        k.Box({0, 0.85f, 0}, {2.6f, 0.15f, 5.8f}, trim);
        k.Box({0, 0.95f, -2.3f}, {2.4f, 0.9f, 1.2f}, dark);
        // Turned 90 degrees about x, so the taper from 1.2 to 0.2 runs along z and forms the bow.
        k.Frustum({0, 0.35f, 3.1f}, 1.2f, 0.2f, 1.2f, wood, 6, {90, 0, 0});
        k.Cylinder({0, 3.0f, 0.3f}, 0.12f, 5.2f, dark);
        // Three barrels laid along x at z = -1, 0 and 1. The "Muzzle" points below repeat this
        // spacing and must move with them.
        for (int i = 0; i < 3; ++i) k.Cylinder({-1.25f, 0.9f, -1.0f + 1.0f * static_cast<float>(i)}, 0.14f, 0.7f, dark, 8, {0, 0, 90});
        return k.Build();
    }();
    static const engine::MeshPtr sails = [] {
        ModelKit k;
        const vec4 cloth{0.92f, 0.9f, 0.84f, 1};
        k.Box({0, 3.3f, 0.35f}, {2.6f, 1.8f, 0.06f}, cloth);
        k.Box({0, 4.8f, 0.35f}, {1.9f, 1.1f, 0.06f}, cloth);
        return k.Build();
    }();
    static const engine::MeshPtr flagMesh = engine::MeshBuilder::Box(vec3(0.7f, 0.45f, 0.03f), vec4(0.08f, 0.08f, 0.08f, 1));

    s.BeginBatch();
    GameObject* root = s.CreateObject("PirateShip");
    auto* ship = root->AddComponent<PirateShip>();
    GameObject* visual = s.CreateObject("Visual", &root->transform());
    ship->visual = &visual->transform();
    s.CreateObject("Hull", &visual->transform())->AddComponent<engine::MeshRenderer>(hull, Plain());
    s.CreateObject("Sails", &visual->transform())->AddComponent<engine::MeshRenderer>(sails, Plain());
    // This node is the pivot at the mast top. The cloth is 0.7 long, turned to run along z and
    // shifted by half its length, so one edge stays on the pivot when the node turns.
    GameObject* flagObj = s.CreateObject("Flag", &visual->transform());
    flagObj->transform().SetLocalPosition({0.0f, 5.75f, 0.3f});
    GameObject* cloth = s.CreateObject("Cloth", &flagObj->transform());
    cloth->transform().SetLocalPosition({0.0f, 0.0f, -0.35f});
    cloth->transform().SetLocalRotation(engine::Euler(0, 90, 0));
    cloth->AddComponent<engine::MeshRenderer>(flagMesh, Plain());
    ship->flag = &flagObj->transform();
    // Runs after hull, sails and flag are in place; the muzzles and aim point added later have no
    // renderer to flash.
    CollectFlash(*visual, *ship);
    // The port side (−x) faces the raft at siege.
    for (int i = 0; i < 3; ++i) {
        GameObject* m = s.CreateObject("Muzzle", &visual->transform());
        // A barrel 0.7 long centred at x = -1.25 ends at -1.6, so shots start 0.05 beyond its
        // mouth.
        m->transform().SetLocalPosition({-1.65f, 0.9f, -1.0f + 1.0f * static_cast<float>(i)});
        ship->muzzles.push_back(&m->transform());
    }
    // Placed on the root at the collider's centre, so shots aim at a steady point even while the
    // visual rolls.
    GameObject* aim = s.CreateObject("Aim", &root->transform());
    aim->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    ship->aimPoint = &aim->transform();
    auto* hit = root->AddComponent<HitCollider>();
    hit->center = {0.0f, 1.2f, 0.0f};
    hit->halfLength = 2.2f;
    hit->radius = 1.6f;
    ship->hitCollider = hit;
    ship->healthBar = AddHealthBar(s, &root->transform(), 6.8f, 2.2f);
    // The templates object lives until the program exits, so this address stays valid for each
    // ship. This builder must not run inside the CombatTemplates constructor, as I() would then
    // re-enter its own initialisation.
    ship->cannonball = &CombatTemplates::I().cannonball;
    if (GameManager* hub = GameManager::I()) ship->treasureChest = hub->Config().GetItem(CombatTemplates::kTreasureChestId);
    s.EndBatch();
    return root;
}

// A shot: a mesh, optionally a trail, and the Projectile.
GameObject* BuildShot(Scene& s, const char* name, const engine::MeshPtr& mesh, float speed, bool explosive,
                      bool align, const vec4& trailColor) {
    GameObject* root = s.CreateObject(name);
    auto* p = root->AddComponent<Projectile>();
    p->speed = speed;
    p->explosive = explosive;
    p->alignToVelocity = align;
    // Shots that do not point along their flight tumble instead, which suits balls.
    if (!align) p->spin = {360.0f, 120.0f, 0.0f};
    root->AddComponent<engine::MeshRenderer>(mesh, Plain())->castShadows = false;
    // A trail colour with zero alpha means no trail component at all.
    if (trailColor.w > 0.0f) {
        auto* trail = root->AddComponent<engine::TrailRenderer>();
        // The trail's length follows from the speed: 0.25 s at 28 units per second is 7 units.
        trail->time = 0.25f;
        trail->startWidth = 0.08f;
        trail->startColor = trailColor;
        // Same colour with zero alpha, so the tail fades out without shifting towards black.
        trail->endColor = vec4(vec3(trailColor), 0.0f);
        p->trail = trail;
    }
    return root;
}

engine::MeshPtr HarpoonMesh(float length) {
    ModelKit k;
    k.Cylinder({0, 0, 0}, 0.04f, length, {0.55f, 0.4f, 0.25f, 1}, 6, {90, 0, 0});
    // The shaft is centred, so it ends at half its length. For 1.1 that is 0.55; the tip, 0.25
    // long and centred at 0.67, starts at 0.545 and slightly overlaps it, leaving no gap. Both lie
    // along z.
    k.Cone({0, 0, 0.5f * length + 0.12f}, 0.09f, 0.25f, {0.75f, 0.78f, 0.8f, 1}, 6, {90, 0, 0});
    return k.Build();
}

engine::MeshPtr BallMesh(float radius) {
    ModelKit k;
    k.Sphere({0, 0, 0}, radius, {0.12f, 0.12f, 0.13f, 1});
    return k.Build();
}

}  // namespace

// Built on first use and never moved, so references and pointers to the templates stay valid.
const CombatTemplates& CombatTemplates::I() {
    static const CombatTemplates templates;
    return templates;
}

CombatTemplates::CombatTemplates()
    : shark("Shark", BuildShark),
      pirateShip("PirateShip", BuildPirateShip),
      harpoon("Harpoon",
              [](Scene& s) {
                  // Made on the first harpoon and shared by the rest. Each lambda has its own
                  // static, so the two harpoon lengths do not mix.
                  static const engine::MeshPtr mesh = HarpoonMesh(1.1f);
                  return BuildShot(s, "Harpoon", mesh, 28.0f, false, true, {0.9f, 0.85f, 0.7f, 0.8f});
              }),
      turretHarpoon("TurretHarpoon",
                    [](Scene& s) {
                        static const engine::MeshPtr mesh = HarpoonMesh(0.9f);
                        return BuildShot(s, "TurretHarpoon", mesh, 30.0f, false, true, {0.9f, 0.85f, 0.7f, 0.7f});
                    }),
      turretCannonball("TurretCannonball",
                       [](Scene& s) {
                           static const engine::MeshPtr mesh = BallMesh(0.22f);
                           return BuildShot(s, "TurretCannonball", mesh, 20.0f, true, false, {0.4f, 0.4f, 0.4f, 0.6f});
                       }),
      cannonball("Cannonball", [](Scene& s) {
          static const engine::MeshPtr mesh = BallMesh(0.28f);
          return BuildShot(s, "Cannonball", mesh, 16.0f, true, false, {0.35f, 0.35f, 0.35f, 0.6f});
      }) {}

}  // namespace game
