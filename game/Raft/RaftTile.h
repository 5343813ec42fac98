#pragma once
// RaftTile: one deck cell of the raft — a ground tile (Layer 0) or a floor
// plate of an upper storey. It knows its place and the building standing
// on it, shows one of several deck looks, and plays the deck's motions:
// the pop-in of a bought tile, the ripple of a raft level-up and the shake
// of a hit. A plate standing above empty storeys grows support posts.
//
// The grid creates tiles (RaftGrid::AddTile / AddFloor) and never removes
// one during play. Motions run as tweens owned by the tile, so none of
// them outlives it; a missing `visual`, skin list or post template simply
// skips the part that needs it.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class Building;
class RaftGrid;

class RaftTile : public engine::Component {
public:
    // --- Authored parts -----------------------------------------------------
    engine::MeshRenderer* meshFilter = nullptr;  // shows the deck look
    std::vector<engine::MeshPtr> skins;          // deck looks by skin index
    // Optional alternates of each skin (variants[skin]); a tile shows
    // skins[skin] or one of its alternates, chosen by its place.
    std::vector<std::vector<engine::MeshPtr>> variants;
    engine::Transform* visual = nullptr;         // pops, ripples, shakes; posts hang here
    const engine::Template* postSegment = nullptr;
    std::vector<engine::GameObject*> extraPosts;  // posts made so far

    // --- Place and occupant -------------------------------------------------
    // Called once by the grid after creating the tile: stores the place,
    // shows the skin and turns the deck by ((y − x) mod 4) × 90° so
    // neighbouring tiles show their planks at different angles.
    void Init(glm::ivec2 coord, int skin, int layer);
    glm::ivec2 Coord() const { return coord_; }
    int Layer() const { return layer_; }
    // (x, y, Layer).
    glm::ivec3 Key() const { return {coord_.x, coord_.y, layer_}; }
    Building* GetBuilding() const { return building_; }
    // Set by the grid only (PlaceBuilding / RemoveBuilding).
    void SetBuilding(Building* b) { building_ = b; }
    // The grid that made the tile (set before Init), or nullptr.
    RaftGrid* Grid() const { return grid_; }
    void SetGrid(RaftGrid* g) { grid_ = g; }

    // --- Look ---------------------------------------------------------------
    // Shows skins[clamp(skin, 0, count − 1)], or the alternate of that skin
    // the tile's place picks (Variant()); nothing without skins. Init also
    // gives the tile a slight colour shift of its own (Tint()).
    void SetSkin(int skin);
    // Which look of a skin with `count` looks (the skin itself and its
    // alternates) the tile at `key` shows: 0 is the skin itself, and the
    // cell (0, 0) of the ground always shows it.
    static int Variant(glm::ivec3 key, int count);
    // The per-tile colour shift: a few percent lighter or darker, a little
    // warmer or cooler.
    static glm::vec4 Tint(glm::ivec3 key);
    int Skin() const { return skin_; }

    // --- Motions ------------------------------------------------------------
    // Drops from 3 m above into place while growing from 0.3 to full size
    // (0.45 s, OutBounce).
    void PopIn();
    // After `delay` seconds the deck lifts 0.6 m and settles (0.4 s).
    void Ripple(float delay);
    // Rocks the deck (a bite or a hit) and punches the building on it.
    void Shake(float strength);

    // --- Support posts ------------------------------------------------------
    // Keeps exactly `count` post segments under the visual, one storey
    // apart at −(i + 1) × storey; surplus posts (the last made) are removed.
    void SetExtraPosts(int count, float storey);
    // The most posts one plate keeps.
    static constexpr int kMaxPosts = 64;

private:
    glm::ivec2 coord_{0, 0};
    int layer_ = 0;
    int skin_ = 0;
    Building* building_ = nullptr;
    RaftGrid* grid_ = nullptr;
};

}  // namespace game
