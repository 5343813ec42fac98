#include "Raft/RaftModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "Data/GameConfig.h"
#include "Raft/GhostTile.h"
#include "Raft/ModelKit.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/trigonometric.hpp>

namespace game {

namespace {

using glm::vec3;
using glm::vec4;

constexpr float kSide = 1.96f;  // a deck leaves a thin seam to its neighbours

vec4 Shade(const vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

// Planks across the cell, top face at `top`, alternating shades.
void Planks(ModelKit& k, int count, float top, float thick, const vec4& a, const vec4& b) {
    const float w = kSide / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float z = -kSide * 0.5f + w * (static_cast<float>(i) + 0.5f);
        const float nudge = (i % 3 == 1) ? -0.015f : 0.0f;  // uneven boards catch the light
        k.Box({0, top - thick * 0.5f + nudge, z}, {kSide, thick, w - 0.03f}, i % 2 ? a : b);
    }
}

// Floats under a ground tile, half in the water.
void Floats(ModelKit& k, const vec4& c, bool drums) {
    for (int i = -1; i <= 1; i += 2) {
        if (drums)
            k.Cylinder({0, -0.42f, 0.5f * i}, 0.3f, 1.7f, c, 8, {0, 0, 90});
        else
            k.Box({0, -0.4f, 0.5f * i}, {1.8f, 0.4f, 0.55f}, c);
    }
}

void Deck(ModelKit& k, int skin) {
    const vec4 wood{0.66f, 0.46f, 0.27f, 1}, dark{0.50f, 0.34f, 0.19f, 1}, rope{0.85f, 0.77f, 0.55f, 1};
    const vec4 steel{0.60f, 0.63f, 0.66f, 1}, rust{0.72f, 0.42f, 0.22f, 1}, bolt{0.35f, 0.36f, 0.38f, 1};
    switch (skin) {
        case 0:  // lashed driftwood logs
            for (int i = 0; i < 5; ++i)
                k.Cylinder({0, -0.17f, -0.8f + 0.4f * i}, 0.2f, 1.92f, i % 2 ? wood : Shade(wood, 0.85f), 7,
                           {0, 0, 90});
            for (int i = -1; i <= 1; i += 2) k.Box({0.65f * i, -0.15f, 0}, {0.1f, 0.42f, 2.0f}, rope);
            break;
        case 1:  // planks over blue drums
            Planks(k, 6, 0.0f, 0.12f, wood, Shade(wood, 0.88f));
            k.Box({0, -0.16f, 0}, {1.8f, 0.12f, 1.8f}, dark);
            Floats(k, {0.25f, 0.45f, 0.75f, 1}, true);
            break;
        case 2:  // planks with steel edging
            Planks(k, 6, 0.0f, 0.12f, Shade(wood, 1.05f), Shade(wood, 0.92f));
            for (int i = -1; i <= 1; i += 2) {
                k.Box({0.93f * i, -0.03f, 0}, {0.1f, 0.16f, kSide}, steel);
                k.Box({0, -0.03f, 0.93f * i}, {kSide, 0.16f, 0.1f}, steel);
            }
            for (int x = -1; x <= 1; x += 2)
                for (int z = -1; z <= 1; z += 2) k.Box({0.93f * x, 0.05f, 0.93f * z}, {0.14f, 0.06f, 0.14f}, bolt);
            k.Box({0, -0.18f, 0}, {1.8f, 0.12f, 1.8f}, dark);
            Floats(k, {0.85f, 0.35f, 0.25f, 1}, true);
            break;
        case 3:  // riveted scrap plates
            k.Box({-0.49f, -0.06f, 0}, {0.96f, 0.12f, kSide}, steel);
            k.Box({0.49f, -0.07f, 0}, {0.96f, 0.12f, kSide}, Shade(steel, 0.9f));
            k.Box({0.5f, 0.0f, 0.45f}, {0.5f, 0.02f, 0.5f}, rust);
            for (int i = 0; i < 4; ++i) k.Box({-0.85f + 0.56f * i, 0.01f, -0.85f}, {0.06f, 0.04f, 0.06f}, bolt);
            Floats(k, Shade(steel, 0.7f), false);
            break;
        case 4: {  // painted deck with a white trim
            const vec4 teal{0.25f, 0.62f, 0.62f, 1};
            Planks(k, 7, 0.0f, 0.12f, teal, Shade(teal, 0.9f));
            for (int i = -1; i <= 1; i += 2) {
                k.Box({0.94f * i, 0.0f, 0}, {0.08f, 0.14f, kSide}, {0.96f, 0.96f, 0.94f, 1});
                k.Box({0, 0.0f, 0.94f * i}, {kSide, 0.14f, 0.08f}, {0.96f, 0.96f, 0.94f, 1});
            }
            Floats(k, {0.95f, 0.95f, 0.95f, 1}, false);
            break;
        }
        default: {  // composite deck with yellow corner marks
            const vec4 slate{0.32f, 0.36f, 0.42f, 1}, mark{0.98f, 0.80f, 0.18f, 1};
            k.Box({0, -0.08f, 0}, {kSide, 0.16f, kSide}, slate);
            k.Box({0, 0.0f, 0}, {0.04f, 0.01f, 1.7f}, Shade(slate, 1.35f));
            k.Box({0, 0.0f, 0}, {1.7f, 0.01f, 0.04f}, Shade(slate, 1.35f));
            for (int x = -1; x <= 1; x += 2)
                for (int z = -1; z <= 1; z += 2) k.Box({0.82f * x, 0.0f, 0.82f * z}, {0.24f, 0.02f, 0.24f}, mark);
            Floats(k, Shade(slate, 0.8f), false);
            break;
        }
    }
}

}  // namespace

engine::MeshPtr RaftModels::DeckSkin(int skin) {
    static auto& cache = *new std::array<engine::MeshPtr, kDeckSkins>();
    skin = std::clamp(skin, 0, kDeckSkins - 1);
    auto& m = cache[static_cast<size_t>(skin)];
    if (!m) {
        ModelKit k;
        Deck(k, skin);
        m = k.Build();
    }
    return m;
}

engine::MeshPtr RaftModels::FloorSkin(int skin, float storey) {
    static auto& cache = *new std::map<std::pair<int, float>, engine::MeshPtr>();
    skin = std::clamp(skin, 0, 2);
    auto& m = cache[{skin, storey}];
    if (m) return m;
    const vec4 looks[3] = {{0.70f, 0.52f, 0.32f, 1}, {0.74f, 0.58f, 0.38f, 1}, {0.62f, 0.62f, 0.60f, 1}};
    const vec4 beam{0.45f, 0.30f, 0.17f, 1};
    ModelKit k;
    Planks(k, 5, 0.0f, 0.14f, looks[skin], Shade(looks[skin], 0.88f));
    k.Box({0, -0.2f, 0}, {1.9f, 0.12f, 0.16f}, beam);
    k.Box({0, -0.2f, 0}, {0.16f, 0.12f, 1.9f}, beam);
    // Corner pillars down to the deck one storey below.
    for (int x = -1; x <= 1; x += 2)
        for (int z = -1; z <= 1; z += 2) k.Box({0.86f * x, -storey * 0.5f, 0.86f * z}, {0.16f, storey, 0.16f}, beam);
    // A rail along two sides so a storey reads as a balcony from afar.
    k.Box({0, 0.35f, 0.93f}, {kSide, 0.06f, 0.06f}, Shade(beam, 1.2f));
    k.Box({-0.93f, 0.35f, 0}, {0.06f, 0.06f, kSide}, Shade(beam, 1.2f));
    m = k.Build();
    return m;
}

engine::MeshPtr RaftModels::PostSegment(float storey) {
    static auto& cache = *new std::map<float, engine::MeshPtr>();
    auto& m = cache[storey];
    if (m) return m;
    const vec4 post{0.40f, 0.27f, 0.15f, 1};
    ModelKit k;
    for (int x = -1; x <= 1; x += 2)
        for (int z = -1; z <= 1; z += 2) k.Box({0.86f * x, -storey * 0.5f, 0.86f * z}, {0.14f, storey, 0.14f}, post);
    // One diagonal brace per segment.
    const float diag = glm::degrees(std::atan2(storey, 1.72f));
    k.Box({0, -storey * 0.5f, 0.86f}, {std::sqrt(1.72f * 1.72f + storey * storey), 0.08f, 0.06f}, post,
          {0, 0, diag});
    m = k.Build();
    return m;
}

engine::MeshPtr RaftModels::GhostPlate() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(engine::MeshBuilder::RoundedBox({1.8f, 0.08f, 1.8f}, 0.2f, 2));
    return m;
}

engine::MeshPtr RaftModels::PlusIcon() {
    static const engine::MeshPtr& m = *new engine::MeshPtr([] {
        ModelKit k;
        k.Box({0, 0, 0}, {0.7f, 0.12f, 0.18f}, vec4(1.0f));
        k.Box({0, 0, 0}, {0.18f, 0.12f, 0.7f}, vec4(1.0f));
        return k.Build();
    }());
    return m;
}

engine::MeshPtr RaftModels::BuildIcon() {
    static const engine::MeshPtr& m = *new engine::MeshPtr([] {
        ModelKit k;  // a hammer lying on the marker
        k.Box({0, 0, 0}, {0.12f, 0.1f, 0.7f}, {0.80f, 0.60f, 0.35f, 1});
        k.Box({0, 0, 0.35f}, {0.45f, 0.16f, 0.16f}, {0.55f, 0.58f, 0.62f, 1});
        return k.Build();
    }());
    return m;
}

const engine::MaterialPtr& RaftModels::Material() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(vec4(1.0f));
        mat->name = "RaftDeck";
        return mat;
    }();
    return m;
}

const engine::MaterialPtr& RaftModels::GhostValidMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create({0.35f, 1.0f, 0.55f, 0.55f}, true);
        mat->shading = engine::ShadingModel::Unlit;
        mat->name = "GhostValid";
        return mat;
    }();
    return m;
}

const engine::MaterialPtr& RaftModels::GhostInvalidMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create({1.0f, 0.35f, 0.3f, 0.5f}, true);
        mat->shading = engine::ShadingModel::Unlit;
        mat->name = "GhostInvalid";
        return mat;
    }();
    return m;
}

namespace {

// A tile or plate object: the RaftTile on the root, the deck model on a
// "Visual" child.
engine::GameObject* MakeTile(engine::Scene& scene, const char* name, bool plate) {
    const float storey = RaftLinks::I().Config().layerHeight;
    engine::GameObject* root = scene.CreateObject(name);
    auto* tile = root->AddComponent<RaftTile>();
    engine::GameObject* visual = scene.CreateObject("Visual", &root->transform());
    tile->visual = &visual->transform();
    if (plate) {
        for (int s = 0; s <= 2; ++s) tile->skins.push_back(RaftModels::FloorSkin(s, storey));
    } else {
        for (int s = 0; s < RaftModels::kDeckSkins; ++s) tile->skins.push_back(RaftModels::DeckSkin(s));
    }
    tile->meshFilter = visual->AddComponent<engine::MeshRenderer>(tile->skins.front(), RaftModels::Material());
    tile->postSegment = &RaftModels::PostTemplate();
    return root;
}

}  // namespace

const engine::Template& RaftModels::TileTemplate() {
    static const engine::Template t("RaftTile", [](engine::Scene& s) { return MakeTile(s, "Tile", false); });
    return t;
}

const engine::Template& RaftModels::FloorTemplate() {
    static const engine::Template t("RaftFloor", [](engine::Scene& s) { return MakeTile(s, "Floor", true); });
    return t;
}

const engine::Template& RaftModels::PostTemplate() {
    static const engine::Template t("RaftPost", [](engine::Scene& s) {
        engine::GameObject* g = s.CreateObject("Post");
        g->AddComponent<engine::MeshRenderer>(PostSegment(RaftLinks::I().Config().layerHeight), Material());
        return g;
    });
    return t;
}

const engine::Template& RaftModels::GhostTemplate() {
    static const engine::Template t("GhostTile", [](engine::Scene& s) {
        engine::GameObject* root = s.CreateObject("Ghost");
        auto* ghost = root->AddComponent<GhostTile>();
        engine::GameObject* bob = s.CreateObject("Bob", &root->transform());
        ghost->bob = &bob->transform();
        engine::GameObject* plate = s.CreateObject("Plate", &bob->transform());
        ghost->plate = plate->AddComponent<engine::MeshRenderer>(GhostPlate(), GhostValidMaterial());
        ghost->plate->castShadows = false;
        ghost->validMaterial = GhostValidMaterial();
        ghost->invalidMaterial = GhostInvalidMaterial();
        engine::GameObject* plus = s.CreateObject("Plus", &bob->transform());
        plus->transform().SetLocalPosition({0, 0.12f, 0});
        plus->AddComponent<engine::MeshRenderer>(PlusIcon(), Material());
        ghost->plusIcon = plus;
        engine::GameObject* build = s.CreateObject("Build", &bob->transform());
        build->transform().SetLocalPosition({0, 0.12f, 0});
        build->AddComponent<engine::MeshRenderer>(BuildIcon(), Material());
        build->SetActive(false);
        ghost->buildIcon = build;
        return root;
    });
    return t;
}

}  // namespace game
