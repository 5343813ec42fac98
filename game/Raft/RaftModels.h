#pragma once
// RaftModels: the raft's built-in low-poly looks, made in code — the six
// ground deck looks (one per raft-level skin, from lashed driftwood to a
// composite deck), the upper storeys' balcony plates with their trim, rails
// and corner pillars (each look in kVariants shared variants: wear,
// replaced boards, hatches, fittings), the support
// post segment, the build marker — and the templates the grid uses when
// the scene assigns none.
//
// Every mesh is built once and shared; every model uses the one lit
// vertex-coloured material, so the whole deck draws instanced.
//
// Model frames: a deck's walking surface is at y = 0 of its tile; a floor
// plate's pillars reach one storey down (to the deck it stands over); a
// post segment reaches one storey down from its origin, so the grid's posts
// at −(i + 1) × storey continue the pillars towards the support below.

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

class RaftModels {
public:
    static constexpr int kDeckSkins = 6;
    static constexpr int kVariants = 3;

    // Deck look `skin` (clamped to 0..kDeckSkins − 1), its plain variant.
    static engine::MeshPtr DeckSkin(int skin);
    // Variant 0..kVariants − 1 (clamped) of a deck look.
    static engine::MeshPtr DeckLook(int skin, int variant);
    // Floor plate look (at most skin 2 is used for plates), plain variant.
    static engine::MeshPtr FloorSkin(int skin, float storeyHeight);
    static engine::MeshPtr FloorLook(int skin, int variant, float storeyHeight);
    static engine::MeshPtr PostSegment(float storeyHeight);
    static engine::MeshPtr GhostPlate();
    static engine::MeshPtr PlusIcon();
    static engine::MeshPtr BuildIcon();

    // The shared lit, vertex-coloured material of all raft models.
    static const engine::MaterialPtr& Material();
    // Glowing marker materials (unlit, transparent).
    static const engine::MaterialPtr& GhostValidMaterial();
    static const engine::MaterialPtr& GhostInvalidMaterial();

    // Templates: a ground tile (RaftTile with every deck look and the post
    // segment), a floor plate (plate looks and the post segment), one post
    // segment, a build marker (GhostTile). Pillars and posts are made for
    // the configured storey height (GameConfig.layerHeight) at the moment
    // the template is instantiated.
    static const engine::Template& TileTemplate();
    static const engine::Template& FloorTemplate();
    static const engine::Template& PostTemplate();
    static const engine::Template& GhostTemplate();
};

}  // namespace game
