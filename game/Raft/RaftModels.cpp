#include "Raft/RaftModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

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
constexpr float kCell = 2.0f;   // from one deck's centre to the next

vec4 Shade(const vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

// Planks across the cell, top face at `top`, alternating shades.
// Far away the boards merge into one slab of their mean shade.
void Planks(ModelKit& k, int count, float top, float thick, const vec4& a, const vec4& b) {
    const float w = kSide / static_cast<float>(count);
    k.SetLook(ModelKit::Look::Near);
    for (int i = 0; i < count; ++i) {
        const float z = -kSide * 0.5f + w * (static_cast<float>(i) + 0.5f);
        const float nudge = (i % 3 == 1) ? -0.015f : 0.0f;  // uneven boards catch the light
        k.Box({0, top - thick * 0.5f + nudge, z}, {kSide, thick, w - 0.03f}, i % 2 ? a : b);
    }
    k.SetLook(ModelKit::Look::Far);
    k.Box({0, top - thick * 0.5f, 0}, {kSide, thick, kSide - 0.03f}, (a + b) * 0.5f);
    k.SetLook(ModelKit::Look::Both);
}

// Floats under a ground tile, half in the water; far away a pair of
// block floats is one block.
void Floats(ModelKit& k, const vec4& c, bool drums) {
    if (!drums) k.SetLook(ModelKit::Look::Near);
    for (int i = -1; i <= 1; i += 2) {
        if (drums)
            k.Cylinder({0, -0.42f, 0.5f * i}, 0.3f, 1.7f, c, 8, {0, 0, 90});
        else
            k.Box({0, -0.4f, 0.5f * i}, {1.8f, 0.4f, 0.55f}, c);
    }
    if (!drums) {
        k.SetLook(ModelKit::Look::Far);
        k.Box({0, -0.4f, 0}, {1.8f, 0.4f, 1.55f}, c);
        k.SetLook(ModelKit::Look::Both);
    }
}

// Wear and fittings a deck variant adds over its base look: a replaced
// board, a weathered band, a hatch, a cleat with a coil of rope. Variant 0
// is the plain look.
void Hatch(ModelKit& k, const vec4& frame, const vec4& lid, float top) {
    k.Box({0.35f, top + 0.01f, -0.3f}, {0.78f, 0.03f, 0.78f}, frame);
    k.Box({0.35f, top + 0.025f, -0.3f}, {0.64f, 0.03f, 0.64f}, lid);
    k.Box({0.35f, top + 0.05f, -0.02f}, {0.22f, 0.03f, 0.05f}, frame);  // handle
}

void Cleat(ModelKit& k, const vec4& metal, const vec4& rope, float top) {
    k.Box({-0.62f, top + 0.05f, 0.7f}, {0.3f, 0.06f, 0.08f}, metal);
    k.Cylinder({-0.2f, top + 0.04f, 0.62f}, 0.16f, 0.07f, rope, 8);
    k.Cylinder({-0.2f, top + 0.06f, 0.62f}, 0.08f, 0.05f, Shade(rope, 0.7f), 6);
}

void Deck(ModelKit& k, int skin, int variant) {
    const vec4 wood{0.66f, 0.46f, 0.27f, 1}, dark{0.50f, 0.34f, 0.19f, 1}, rope{0.85f, 0.77f, 0.55f, 1};
    const vec4 steel{0.60f, 0.63f, 0.66f, 1}, rust{0.72f, 0.42f, 0.22f, 1}, bolt{0.35f, 0.36f, 0.38f, 1};
    const vec4 fresh{0.80f, 0.62f, 0.40f, 1}, grey{0.62f, 0.58f, 0.52f, 1};
    switch (skin) {
        case 0:  // lashed driftwood logs
            for (int i = 0; i < 5; ++i) {
                const bool worn = variant == 1 && i == 3;
                k.Cylinder({0, -0.17f - (worn ? 0.03f : 0.0f), -0.8f + 0.4f * i}, worn ? 0.17f : 0.2f, 1.92f,
                           worn ? grey : (i % 2 ? wood : Shade(wood, 0.85f)), 7, {0, 0, 90});
            }
            for (int i = -1; i <= 1; i += 2) k.Box({0.65f * i, -0.15f, 0}, {0.1f, 0.42f, 2.0f}, rope);
            if (variant == 2) k.Box({0, -0.15f, 0}, {0.1f, 0.42f, 2.0f}, Shade(rope, 0.8f));
            break;
        case 1:  // planks over blue drums
            Planks(k, 6, 0.0f, 0.12f, variant == 2 ? Shade(grey, 1.05f) : wood,
                   variant == 2 ? grey : Shade(wood, 0.88f));
            if (variant == 1) k.Box({0, -0.055f, 0.49f}, {kSide, 0.12f, 0.3f}, fresh);  // a new board
            if (variant == 2) k.Box({-0.3f, 0.015f, 0}, {0.22f, 0.03f, 1.7f}, dark, {0, 8, 0});  // a cleat board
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
            if (variant == 1) k.Box({0, 0.005f, 0}, {0.5f, 0.01f, 1.7f}, Shade(wood, 0.75f));  // worn walkway
            if (variant == 2) Hatch(k, steel, dark, 0.0f);
            k.Box({0, -0.18f, 0}, {1.8f, 0.12f, 1.8f}, dark);
            Floats(k, {0.85f, 0.35f, 0.25f, 1}, true);
            break;
        case 3:  // riveted scrap plates
            k.Box({-0.49f, -0.06f, 0}, {0.96f, 0.12f, kSide}, steel);
            k.Box({0.49f, -0.07f, 0}, {0.96f, 0.12f, kSide}, Shade(steel, 0.9f));
            if (variant == 0) k.Box({0.5f, 0.0f, 0.45f}, {0.5f, 0.02f, 0.5f}, rust);
            if (variant == 1) {
                k.Box({-0.5f, 0.0f, -0.4f}, {0.7f, 0.02f, 0.4f}, rust);
                k.Box({0, 0.0f, 0}, {0.04f, 0.03f, kSide}, bolt);  // weld seam
            }
            if (variant == 2)
                for (int i = 0; i < 4; ++i) k.Box({0.49f, 0.0f, -0.72f + 0.48f * i}, {0.8f, 0.02f, 0.1f}, Shade(steel, 1.12f));
            for (int i = 0; i < 4; ++i) k.Box({-0.85f + 0.56f * i, 0.01f, -0.85f}, {0.06f, 0.04f, 0.06f}, bolt);
            Floats(k, Shade(steel, 0.7f), false);
            break;
        case 4: {  // painted deck with a white trim
            const vec4 teal{0.25f, 0.62f, 0.62f, 1}, white{0.96f, 0.96f, 0.94f, 1};
            Planks(k, 7, 0.0f, 0.12f, teal, Shade(teal, 0.9f));
            if (variant == 1)  // paint worn off two boards
                for (int i : {1, 4}) k.Box({0.2f, 0.002f, -kSide * 0.5f + 0.28f * (i + 0.5f)}, {1.2f, 0.01f, 0.2f}, wood);
            for (int i = -1; i <= 1; i += 2) {
                k.Box({0.94f * i, 0.0f, 0}, {0.08f, 0.14f, kSide}, white);
                k.Box({0, 0.0f, 0.94f * i}, {kSide, 0.14f, 0.08f}, white);
            }
            if (variant == 2) Cleat(k, white, rope, 0.0f);
            Floats(k, {0.95f, 0.95f, 0.95f, 1}, false);
            break;
        }
        default: {  // composite deck panels with a trim edge
            const vec4 slate{0.36f, 0.40f, 0.46f, 1}, trim{0.56f, 0.6f, 0.64f, 1}, mark{0.98f, 0.80f, 0.18f, 1};
            k.Box({0, -0.08f, 0}, {kSide, 0.16f, kSide}, slate);
            // Raised trim along two edges; with the tile turns the edges
            // form a varied pattern over a big deck (too fine to draw far
            // away).
            k.SetLook(ModelKit::Look::Near);
            k.Box({0, 0.01f, 0.92f}, {kSide, 0.03f, 0.12f}, trim);
            k.Box({0.92f, 0.01f, 0}, {0.12f, 0.03f, kSide - 0.24f}, trim);
            k.SetLook(ModelKit::Look::Both);
            switch (variant) {
                case 0:  // four panels
                    k.Box({-0.05f, 0.002f, -0.05f}, {0.03f, 0.01f, 1.7f}, Shade(slate, 0.8f));
                    k.Box({-0.05f, 0.002f, -0.05f}, {1.7f, 0.01f, 0.03f}, Shade(slate, 0.8f));
                    break;
                case 1:  // a strip of wooden decking laid in (one strip far away)
                    k.SetLook(ModelKit::Look::Near);
                    for (int i = 0; i < 3; ++i)
                        k.Box({-0.05f, 0.01f, -0.5f + 0.3f * i}, {1.7f, 0.03f, 0.26f}, i % 2 ? wood : Shade(wood, 0.9f));
                    k.SetLook(ModelKit::Look::Far);
                    k.Box({-0.05f, 0.01f, -0.2f}, {1.7f, 0.03f, 0.86f}, Shade(wood, 0.93f));
                    k.SetLook(ModelKit::Look::Both);
                    break;
                default:  // a service hatch behind a hazard edge
                    Hatch(k, trim, Shade(slate, 0.75f), 0.0f);
                    for (int i = 0; i < 5; ++i)
                        k.Box({-0.8f + 0.32f * i, 0.012f, -0.88f}, {0.16f, 0.02f, 0.1f}, i % 2 ? mark : vec4(0.12f, 0.12f, 0.12f, 1));
                    break;
            }
            Floats(k, Shade(slate, 0.8f), false);
            break;
        }
    }
}

}  // namespace

engine::MeshPtr RaftModels::DeckSkin(int skin) { return DeckLook(skin, 0); }

engine::MeshPtr RaftModels::DeckLook(int skin, int variant) {
    static auto& cache = *new std::array<std::array<engine::MeshPtr, kVariants>, kDeckSkins>();
    skin = std::clamp(skin, 0, kDeckSkins - 1);
    variant = std::clamp(variant, 0, kVariants - 1);
    auto& m = cache[static_cast<size_t>(skin)][static_cast<size_t>(variant)];
    if (!m) {
        ModelKit k;
        Deck(k, skin, variant);
        m = k.Build();
    }
    return m;
}

engine::MeshPtr RaftModels::FloorSkin(int skin, float storey) { return FloorLook(skin, 0, storey); }

// An upper storey's plate: a balcony floor of boards laid across a beam
// frame, edged with a painted trim band and railed on two sides, in the
// colours of its skin, so storeys read apart from the ground deck below.
engine::MeshPtr RaftModels::FloorLook(int skin, int variant, float storey) {
    static auto& cache = *new std::map<std::tuple<int, int, float>, engine::MeshPtr>();
    skin = std::clamp(skin, 0, 2);
    variant = std::clamp(variant, 0, kVariants - 1);
    auto& m = cache[{skin, variant, storey}];
    if (m) return m;
    const vec4 boards[3] = {{0.78f, 0.60f, 0.40f, 1}, {0.86f, 0.72f, 0.50f, 1}, {0.70f, 0.72f, 0.72f, 1}};
    const vec4 trims[3] = {{0.55f, 0.22f, 0.18f, 1}, {0.18f, 0.5f, 0.55f, 1}, {0.95f, 0.95f, 0.92f, 1}};
    const vec4 beam{0.45f, 0.30f, 0.17f, 1}, rail{0.35f, 0.24f, 0.14f, 1};
    const vec4 board = boards[skin], trim = trims[skin];
    ModelKit k;
    // Boards across the plate (the ground decks run the other way), the
    // middle one a shade apart on each variant. Far away they, the beams
    // under them and the trim become one slab on a trim-coloured block.
    const int n = 6;
    const float w = 1.7f / n;
    k.SetLook(ModelKit::Look::Near);
    for (int i = 0; i < n; ++i) {
        const float x = -0.85f + w * (i + 0.5f);
        const float shade = (i == variant + 1) ? 0.8f : (i % 2 ? 0.93f : 1.0f);
        k.Box({x, -0.06f, 0}, {w - 0.03f, 0.12f, 1.7f}, Shade(board, shade));
    }
    k.Box({0, -0.2f, 0}, {1.9f, 0.12f, 0.16f}, beam);
    k.Box({0, -0.2f, 0}, {0.16f, 0.12f, 1.9f}, beam);
    // The painted trim band all round.
    for (int i = -1; i <= 1; i += 2) {
        k.Box({0.91f * i, -0.05f, 0}, {0.14f, 0.16f, kSide}, trim);
        k.Box({0, -0.05f, 0.91f * i}, {kSide - 0.28f, 0.16f, 0.14f}, trim);
    }
    k.SetLook(ModelKit::Look::Far);
    // Far away the block fills the whole cell, seam and all (a seam there is
    // under a pixel wide): a storey's blocks then close up into one solid
    // floor that hides what stands on the storeys below. Near, light shows
    // between the boards and the plates, and nothing is hidden.
    k.Box({0, -0.05f, 0}, {kCell, 0.16f, kCell}, trim);
    k.SetFarOccluder({0, -0.05f, 0}, {kCell, 0.16f, kCell});
    k.Top({0, 0.0f, 0}, {1.7f, 0.065f, 1.7f}, Shade(board, 0.95f));  // its sides hide in the block
    k.SetLook(ModelKit::Look::Both);
    // Corner pillars down to the deck one storey below (far away their
    // buried ends go).
    for (int x = -1; x <= 1; x += 2)
        for (int z = -1; z <= 1; z += 2) {
            k.SetLook(ModelKit::Look::Near);
            k.Box({0.86f * x, -storey * 0.5f, 0.86f * z}, {0.16f, storey, 0.16f}, beam);
            k.SetLook(ModelKit::Look::Far);
            k.Post({0.86f * x, -storey * 0.5f, 0.86f * z}, {0.16f, storey, 0.16f}, beam);
        }
    // A rail with balusters along two sides; variant 2 leaves one side open
    // with a planter box instead. Far away the rails are a line or two of
    // pixels and go.
    k.SetLook(ModelKit::Look::Near);
    k.Box({0, 0.45f, 0.93f}, {kSide, 0.07f, 0.07f}, rail);
    for (int i = 0; i < 4; ++i) k.Box({-0.72f + 0.48f * i, 0.22f, 0.93f}, {0.05f, 0.42f, 0.05f}, rail);
    if (variant == 2) {
        k.SetLook(ModelKit::Look::Both);
        k.Box({-0.78f, 0.12f, -0.2f}, {0.3f, 0.22f, 1.0f}, beam);
        k.Box({-0.78f, 0.25f, -0.2f}, {0.26f, 0.06f, 0.96f}, {0.35f, 0.62f, 0.3f, 1});
    } else {
        k.Box({-0.93f, 0.45f, 0}, {0.07f, 0.07f, kSide}, rail);
        for (int i = 0; i < 4; ++i) k.Box({-0.93f, 0.22f, -0.72f + 0.48f * i}, {0.05f, 0.42f, 0.05f}, rail);
    }
    k.SetLook(ModelKit::Look::Both);
    // A lantern (a pixel or two far away, where it goes).
    if (variant == 1) {
        k.SetLook(ModelKit::Look::Near);
        k.Cylinder({0.75f, 0.06f, -0.75f}, 0.1f, 0.14f, {0.95f, 0.85f, 0.5f, 1}, 6);
        k.SetLook(ModelKit::Look::Both);
    }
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
    // Each look comes in a few shared variants; the tile picks one by its
    // place, so a big deck varies while it still draws instanced.
    const int skinCount = plate ? 3 : RaftModels::kDeckSkins;
    for (int s = 0; s < skinCount; ++s) {
        tile->skins.push_back(plate ? RaftModels::FloorSkin(s, storey) : RaftModels::DeckSkin(s));
        std::vector<engine::MeshPtr> alternates;
        for (int v = 1; v < RaftModels::kVariants; ++v)
            alternates.push_back(plate ? RaftModels::FloorLook(s, v, storey) : RaftModels::DeckLook(s, v));
        tile->variants.push_back(std::move(alternates));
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
