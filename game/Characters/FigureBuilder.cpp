/*
 * Builds people and sharks in code as trees of joints with coloured meshes hung under them. Person
 * and Shark follow the same order: create the joints at their rest positions, attach the shapes,
 * register the joints with a ClipPlayer, add the clips, then hand the player to a
 * CharacterAnimator. All of it happens inside one scene batch, because the animator starts its
 * first act as soon as it is enabled. Colours are baked into the meshes, which lets the figures
 * share one white material.
 */
#include "Characters/FigureBuilder.h"

#include <vector>

#include "Characters/CharacterAnimator.h"
#include "Characters/ClipPlayer.h"
#include "Characters/ProceduralClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

using engine::MeshBuilder;

const engine::MaterialPtr& FigureMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f));
        mat->name = "figure";
        return mat;
    }();
    return m;
}

// The position given here becomes the joint's rest position once AddJoint records it, so it has to
// be set before the joints are registered.
engine::GameObject* Joint(engine::Scene& scene, const char* name, engine::Transform* parent, const glm::vec3& at) {
    engine::GameObject* j = scene.CreateObject(name, parent);
    j->transform().SetLocalPosition(at);
    return j;
}

// A faceted mesh under a joint. `far` (already faceted) is drawn in its
// place, in `farTint`, while the figure is a few dozen pixels tall (null:
// none; an empty mesh: the part is left out that far away).
void Shape(engine::Scene& scene, engine::Transform* joint, const engine::MeshPtr& mesh, const glm::vec3& at,
           const glm::vec3& euler = glm::vec3(0.0f), const engine::MeshPtr& far = nullptr,
           const glm::vec4& farTint = glm::vec4(1.0f)) {
    // The mesh gets its own child object, so its offset and tilt stay untouched when the
    // ClipPlayer overwrites the joint's position and rotation.
    engine::GameObject* m = scene.CreateObject("Mesh", joint);
    m->transform().SetLocalPosition(at);
    m->transform().SetLocalEulerAngles(euler);
    engine::MeshPtr look = MeshBuilder::Flatten(*mesh);
    // The far look is stored on this part's own flattened mesh, so the far mesh itself can be
    // shared between figures.
    look->farLook = far;
    look->farLookTint = farTint;
    m->AddComponent<engine::MeshRenderer>(std::move(look), FigureMaterial());
}

// White far shapes shared by every figure and tinted per part, so far away
// all figures' torsos (arms, legs, ...) are one instanced draw each.
struct FarShapes {
    // Each far shape is drawn at the near part's place, so its size has to follow the near one:
    // this box is 0.02 smaller on each axis than the torso built in Person.
    engine::MeshPtr torso = MeshBuilder::Flatten(*MeshBuilder::Box({0.44f, 0.54f, 0.26f}));
    engine::MeshPtr hips = MeshBuilder::Flatten(*MeshBuilder::Box({0.44f, 0.16f, 0.26f}));
    engine::MeshPtr arm = MeshBuilder::Flatten(*MeshBuilder::Capsule(0.075f, 0.5f, 4, 1));
    engine::MeshPtr leg = MeshBuilder::Flatten(*MeshBuilder::Capsule(0.09f, 0.74f, 4, 1));
    engine::MeshPtr brim = MeshBuilder::Flatten(*MeshBuilder::Cylinder(0.36f, 0.03f, 6));
    engine::MeshPtr crown = MeshBuilder::Flatten(*MeshBuilder::Cylinder(0.18f, 0.12f, 0.16f, 6));
    engine::MeshPtr nothing = std::make_shared<engine::Mesh>();  // hands and feet are left out
};

const FarShapes& Far() {
    // Allocated once and never deleted, so the shapes stay valid while other statics are destroyed
    // at exit.
    static const FarShapes& shapes = *new FarShapes();
    return shapes;
}

// Scales the colour and leaves alpha alone: a channel of 0.8 at k = 1.05 becomes 0.84.
glm::vec4 Shade(const glm::vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

}  // namespace

// Collects scaled and coloured copies of three base shapes and merges them, so a whole head is one
// mesh under one joint. The origin is at the neck, with the face toward +z. The result is not
// faceted yet; Shape does that.
engine::MeshPtr FigureBuilder::Head(const Palette& c) {
    using engine::MeshBuilder;
    // Unit shapes, scaled per feature; every feature sits just proud of the
    // faceted sphere's front so it reads from a few metres away.
    static const engine::MeshPtr box = MeshBuilder::Box({1, 1, 1});
    static const engine::MeshPtr ball = MeshBuilder::Sphere(1.0f, 8, 6);
    static const engine::MeshPtr cap = MeshBuilder::Sphere(1.0f, 8, 4);
    const glm::vec4 white{0.97f, 0.97f, 0.95f, 1}, pupil{0.08f, 0.07f, 0.09f, 1}, lips{0.62f, 0.25f, 0.22f, 1};
    const glm::vec4 frame{0.12f, 0.12f, 0.14f, 1};
    std::vector<MeshBuilder::Part> parts;
    auto add = [&](const engine::MeshPtr& m, const glm::vec3& at, const glm::vec3& size, const glm::vec4& col,
                   const glm::vec3& euler = glm::vec3(0.0f)) {
        // Parts hold raw pointers, so the meshes must live until Combine has run; the static base
        // shapes do.
        parts.push_back({m.get(), MeshBuilder::TRS(at, euler, size), col});
    };
    add(ball, {0, 0.18f, 0}, glm::vec3(0.2f), c.skin);
    add(cap, {0, 0.27f, -0.05f}, glm::vec3(0.2f), c.hair);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 0.072f * side;
        // The patched eye, on the +x side where ArmR is, gets no white or pupil. Its brow and
        // cheek are still added.
        if (!(c.eyePatch && side > 0)) {
            add(box, {x, 0.2f, 0.178f}, {0.07f, 0.06f, 0.03f}, white);
            // The pupil's front lies at 0.192 + 0.01 = 0.202, ahead of the white's at 0.178 +
            // 0.015 = 0.193, so the white cannot cover it.
            add(box, {x + 0.008f * side, 0.197f, 0.192f}, {0.035f, 0.048f, 0.02f}, pupil);
        }
        // The tilt changes sign with the side, so the two brows mirror each other.
        add(box, {x, 0.255f, 0.18f}, {0.085f, 0.022f, 0.03f}, c.hair, {0, 0, -8.0f * side});
        add(box, {0.15f * side, 0.15f, 0.12f}, {0.05f, 0.03f, 0.05f}, Shade(c.skin, 1.05f));  // cheek
        if (c.glasses) add(box, {x, 0.2f, 0.198f}, {0.1f, 0.085f, 0.008f}, {0.25f, 0.3f, 0.35f, 1});
    }
    if (c.glasses) add(box, {0, 0.205f, 0.2f}, {0.05f, 0.014f, 0.01f}, frame);
    if (c.eyePatch) {
        add(box, {0.072f, 0.2f, 0.188f}, {0.09f, 0.08f, 0.03f}, frame);
        // Tilted so that it runs down to the patch: at x = 0.072 it has dropped from 0.235 to
        // about 0.205, close to the patch's centre at 0.2.
        add(box, {-0.02f, 0.235f, 0.172f}, {0.26f, 0.018f, 0.02f}, frame, {0, 0, -18});  // the strap
    }
    add(box, {0, 0.145f, 0.2f}, {0.045f, 0.06f, 0.05f}, Shade(c.skin, 0.92f));  // nose
    if (c.beard) {
        add(ball, {0, 0.07f, 0.09f}, {0.19f, 0.14f, 0.14f}, c.hair);
        add(box, {0, 0.095f, 0.2f}, {0.08f, 0.02f, 0.02f}, lips);
    } else {
        add(box, {0, 0.09f, 0.184f}, {0.09f, 0.022f, 0.02f}, lips);
    }
    return MeshBuilder::Combine(parts);
}

// Uses the same places and sizes as Head for the skull, hair and beard, so the outline holds when
// the looks switch. Glasses, patch, nose and mouth are dropped. Unlike the other far shapes it
// carries several colours of its own, so it is built per figure and not tinted.
engine::MeshPtr FigureBuilder::FarHead(const Palette& c) {
    // Skin, hair and a dark band for the eyes: all a head shows at a few pixels.
    static const engine::MeshPtr box = MeshBuilder::Box({1, 1, 1});
    static const engine::MeshPtr ball = MeshBuilder::Sphere(1.0f, 5, 3);
    static const engine::MeshPtr cap = MeshBuilder::Sphere(1.0f, 5, 2);
    std::vector<MeshBuilder::Part> parts;
    parts.push_back({ball.get(), MeshBuilder::TRS({0, 0.18f, 0}, {}, glm::vec3(0.2f)), c.skin});
    parts.push_back({cap.get(), MeshBuilder::TRS({0, 0.27f, -0.05f}, {}, glm::vec3(0.2f)), c.hair});
    // One band 0.2 wide stands in for both eyes.
    parts.push_back({box.get(), MeshBuilder::TRS({0, 0.2f, 0.175f}, {}, {0.2f, 0.05f, 0.04f}), {0.08f, 0.07f, 0.09f, 1}});
    if (c.beard) parts.push_back({ball.get(), MeshBuilder::TRS({0, 0.07f, 0.09f}, {}, {0.19f, 0.14f, 0.14f}), c.hair});
    return MeshBuilder::Combine(parts);
}

engine::GameObject* FigureBuilder::Person(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                          const Palette& c) {
    // Awake and OnEnable wait until the figure is complete.
    scene.BeginBatch();
    engine::GameObject* root = scene.CreateObject(name, parent);
    engine::Transform* r = &root->transform();
    // The heights add up to feet on the ground: body 0.82, leg joint −0.05 and foot centre −0.73
    // give 0.04, and the foot is 0.08 tall, so its sole is at 0.
    engine::Transform* body = &Joint(scene, "Body", r, {0, 0.82f, 0})->transform();
    engine::Transform* torso = &Joint(scene, "Torso", body, {0, 0.05f, 0})->transform();
    const FarShapes& far = Far();
    Shape(scene, torso, MeshBuilder::RoundedBox({0.46f, 0.56f, 0.28f}, 0.08f, 1, c.shirt), {0, 0.28f, 0}, {}, far.torso,
          c.shirt);
    Shape(scene, body, MeshBuilder::Box({0.44f, 0.16f, 0.26f}, c.trousers), {0, 0, 0}, {}, far.hips, c.trousers);
    // The head hangs from the torso, so it follows when the torso leans. Its joint at 0.6 sits
    // just above the torso's top at 0.28 + 0.28 = 0.56.
    engine::Transform* head = &Joint(scene, "Head", torso, {0, 0.6f, 0})->transform();
    // FarHead returns a smooth mesh and Shape expects a faceted far look, so it is flattened here.
    Shape(scene, head, Head(c), {0, 0, 0}, {}, MeshBuilder::Flatten(*FarHead(c)));
    if (c.hat) {
        // The near hat has 10 sides and the far one 6, with equal radii and heights.
        Shape(scene, head, MeshBuilder::Cylinder(0.36f, 0.03f, 10, c.hatColor), {0, 0.33f, 0}, {}, far.brim, c.hatColor);
        Shape(scene, head, MeshBuilder::Cylinder(0.18f, 0.12f, 0.16f, 10, c.hatColor), {0, 0.42f, 0}, {}, far.crown,
              c.hatColor);
    }
    engine::Transform* armL = &Joint(scene, "ArmL", torso, {-0.3f, 0.5f, 0})->transform();
    engine::Transform* armR = &Joint(scene, "ArmR", torso, {0.3f, 0.5f, 0})->transform();
    for (engine::Transform* arm : {armL, armR}) {
        // The shapes hang below the joint, so turning the joint swings the arm from the shoulder.
        Shape(scene, arm, MeshBuilder::Capsule(0.075f, 0.5f, 6, 3, c.shirt), {0, -0.22f, 0}, {}, far.arm, c.shirt);
        Shape(scene, arm, MeshBuilder::Sphere(0.08f, 6, 4, c.skin), {0, -0.5f, 0}, {}, far.nothing);
    }
    // An empty joint at the end of the right arm, given to the animator as its hand. It is not
    // registered with the player and simply moves with ArmR.
    engine::Transform* hand = &Joint(scene, "Hand", armR, {0, -0.55f, 0.02f})->transform();
    engine::Transform* legL = &Joint(scene, "LegL", body, {-0.12f, -0.05f, 0})->transform();
    engine::Transform* legR = &Joint(scene, "LegR", body, {0.12f, -0.05f, 0})->transform();
    for (engine::Transform* leg : {legL, legR}) {
        Shape(scene, leg, MeshBuilder::Capsule(0.09f, 0.74f, 6, 3, c.trousers), {0, -0.36f, 0}, {}, far.leg, c.trousers);
        Shape(scene, leg, MeshBuilder::Box({0.14f, 0.08f, 0.24f}, c.hair), {0, -0.73f, 0.04f}, {}, far.nothing, c.hair);
    }

    auto* player = root->AddComponent<ClipPlayer>();
    // The order sets the pose index that clip samplers write to: body 0, torso 1, head 2, armL 3,
    // armR 4, legL 5, legR 6. Changing it means changing the person clips as well.
    for (engine::Transform* j : {body, torso, head, armL, armR, legL, legR}) player->AddJoint(j);
    ProceduralClips::AddPersonClips(*player);
    auto* animator = root->AddComponent<CharacterAnimator>();
    // Set before the batch ends, so Awake finds a player and does not search for one. The clips
    // must also be in place by then, since OnEnable plays the start act.
    animator->anim = player;
    animator->hand = hand;
    scene.EndBatch();
    return root;
}

engine::GameObject* FigureBuilder::Shark(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
    const glm::vec4 back{0.38f, 0.45f, 0.52f, 1}, belly{0.85f, 0.87f, 0.88f, 1};
    scene.BeginBatch();
    engine::GameObject* root = scene.CreateObject(name, parent);
    engine::Transform* body = &Joint(scene, "Body", &root->transform(), {0, 0.3f, 0})->transform();
    Shape(scene, body, MeshBuilder::Capsule(0.35f, 2.2f, 8, 4, back), {0, 0, 0}, {90, 0, 0});
    // The belly is thinner but sits lower: its underside reaches −0.1 − 0.28 = −0.38 against −0.35
    // for the back, so the pale colour shows only underneath.
    Shape(scene, body, MeshBuilder::Capsule(0.28f, 1.8f, 8, 4, belly), {0, -0.1f, 0.05f}, {90, 0, 0});
    Shape(scene, body, MeshBuilder::Cone(0.22f, 0.6f, 6, back), {0, 0.45f, -0.1f}, {-15, 0, 0});
    // The pivot is near the rear of the body, so the cone and the upright fin behind it swing
    // together.
    engine::Transform* tail = &Joint(scene, "Tail", body, {0, 0, -1.0f})->transform();
    Shape(scene, tail, MeshBuilder::Cone(0.24f, 0.8f, 6, back), {0, 0, -0.35f}, {-90, 0, 0});
    Shape(scene, tail, MeshBuilder::Box({0.06f, 0.8f, 0.3f}, back), {0, 0.1f, -0.75f}, {20, 0, 0});
    engine::Transform* jaw = &Joint(scene, "Jaw", body, {0, -0.12f, 0.85f})->transform();
    Shape(scene, jaw, MeshBuilder::Box({0.32f, 0.08f, 0.35f}, belly), {0, -0.04f, 0.12f});
    engine::Transform* finL = &Joint(scene, "FinL", body, {-0.3f, -0.12f, 0.3f})->transform();
    engine::Transform* finR = &Joint(scene, "FinR", body, {0.3f, -0.12f, 0.3f})->transform();
    // The fins reach outward from their pivots, with the offset and the y and z angles mirrored
    // between the two sides.
    Shape(scene, finL, MeshBuilder::Box({0.5f, 0.04f, 0.25f}, back), {-0.22f, 0, -0.05f}, {0, 20, -10});
    Shape(scene, finR, MeshBuilder::Box({0.5f, 0.04f, 0.25f}, back), {0.22f, 0, -0.05f}, {0, -20, 10});

    auto* player = root->AddComponent<ClipPlayer>();
    // The index order is body 0, tail 1, jaw 2, finL 3, finR 4, and the shark clips have to agree
    // with it.
    for (engine::Transform* j : {body, tail, jaw, finL, finR}) player->AddJoint(j);
    ProceduralClips::AddSharkClips(*player);
    auto* animator = root->AddComponent<CharacterAnimator>();
    animator->anim = player;
    // Has to be set inside the batch, because OnEnable reads it to choose the first clip.
    animator->startAct = CharacterAnimator::Act::Swim;
    // With no arm to hold things, the jaw serves as the hand, so whatever is attached there moves
    // with the bite.
    animator->hand = jaw;
    scene.EndBatch();
    return root;
}

}  // namespace game
