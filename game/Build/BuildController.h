#pragma once
// BuildController: build mode (GameManager::Build).
//
// Two modes. Expand buys cells of one storey: ground tiles on the ground
// frontier, or floor plates of an upper storey. Place puts one chosen
// building on a free tile. In both, every cell that can be taken carries a
// glowing marker (a ghostPrefab copy from the object pool, under the raft
// root); a tap on a marker buys or places there, pays, plays the feedback
// and raises the events. Expand mode stays open across purchases; place
// mode closes after one building (walls excepted: while the next wall is
// affordable and a place is left, it stays open).
//
// Purchases test everything before they take anything: the place must be
// valid (a ground purchase must be a free cell next to the raft, whoever
// calls Execute), items are tested first, then the resources are spent,
// then the items; a refusal spends nothing and says what is missing.
//
// Input, once per frame while a mode is open: Escape (and the right mouse
// button in place mode) leaves the mode; a press that began this frame —
// the left mouse button or a first finger touching down — buys at the
// marker under it, unless it is over the UI; in place mode a press on open
// water leaves the mode. The frame in which a mode was left is kept in
// ExitFrame, so the hooks can ignore the tap that closed build mode
// (ClosedThisFrame).
//
// The raft is reached through an IBuildSite (the raft grid's, unless the
// scene builder or a test sets `site`); the hub gives the configuration,
// bank, inventory and save; other managers through BuildLinks. Without a
// hub or a site the controller opens no mode. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/Cost.h"
#include "Data/ItemAmount.h"
#include "Raft/CellMap.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

class BuildingDefinition;
class IBuildSite;
class ItemDefinition;
class RaftBuildSite;

class BuildController : public engine::Component {
public:
    enum class Mode : int32_t { None = 0, Expand = 1, Place = 2 };

    // A place on the raft: cell and storey.
    struct GhostKey {
        glm::ivec2 cell{0, 0};
        int layer = 0;
        bool operator==(const GhostKey&) const = default;
    };
    // One marker shown now. `marker` is empty when no template is set (the
    // place still counts for taps and the automation runner).
    struct Ghost {
        GhostKey key;
        engine::Weak<engine::GameObject> marker;
        glm::vec3 local{0.0f};  // position under the raft root
    };

    // Texts.
    static constexpr const char* kFloorRefused = "无法搭建第 {0} 层：{1}";
    static constexpr const char* kNoRoomAbove = "没有能继续搭建的位置（高层建筑上方不能再建）";
    static constexpr const char* kNoSupport = "下方没有可以支撑的地块";
    static constexpr const char* kOnlyOne = "」只能建造一座";
    static constexpr const char* kNeedEdge = "需要一块空着的外圈甲板";
    static constexpr const char* kStoreyFull = "这一层没有空地了";
    static constexpr const char* kRaftFull = "没有空地了！先扩建木筏吧";
    static constexpr const char* kExpanded = "扩建！";
    static constexpr const char* kStoreyBuilt = "第 {0} 层！";
    static constexpr const char* kShort = "不足！";
    static constexpr const char* kItemMissing = "！可在加工建筑生产或远航获得";
    static constexpr const char* kItemsShort = "材料不足！";
    static constexpr const char* kExpandGround = "点击发光格子扩建木筏";
    static constexpr const char* kExpandFloor = "点击发光格子搭建第 {0} 层楼板";
    // The item every floor plate needs (storey + 1 pieces).
    static constexpr const char* kPlateItem = "steel_plate";
    // Markers of place mode float this high above the deck.
    static constexpr float kPlaceLift = 0.35f;
    // Taps are matched on a plane this high above each storey's deck.
    static constexpr float kPickLift = 0.3f;

    BuildController();
    ~BuildController() override;

    // --- Authored values (set by the scene builder before Awake) ---------
    // The marker template; without one, places are tracked but not drawn.
    const engine::Template* ghostPrefab = nullptr;
    // The raft; when null, the raft grid of the hub (once it exists).
    IBuildSite* site = nullptr;

    // The scene's build mode: the hub's, else the first in the live scene;
    // nullptr without one.
    static BuildController* Find();

    // --- State -------------------------------------------------------------
    bool Active() const { return current_ != Mode::None; }
    Mode Current() const { return current_; }
    const BuildingDefinition* Placing() const { return placing_; }
    // The storey being expanded (0 = ground).
    int ExpandLayer() const { return expandLayer_; }
    // Frame number at which a mode was last left; −1 before the first.
    int64_t ExitFrame() const { return exitFrame_; }
    // True in the frame in which a mode was left: the tap that closed
    // build mode must not also throw a hook.
    bool ClosedThisFrame() const;
    // The markers, in creation order.
    const std::vector<Ghost>& Ghosts() const { return ghosts_; }
    bool HasGhost(const glm::ivec2& cell, int layer) const;
    IBuildSite* Site() const;

    // --- Modes -------------------------------------------------------------
    // Opens expand mode on a storey; a negative layer means the storey in
    // view (the ground when that one cannot take plates now).
    void EnterExpand(int layer = -1);
    // Opens place mode for a definition (refused with a toast for a unique
    // building already standing, or when no place is free).
    void EnterPlace(const BuildingDefinition* def);
    // Leaves the mode; hideBar also hides the mode bar.
    void Exit(bool hideBar);

    // --- Purchases -----------------------------------------------------------
    // Buys or places at a place (a tapped marker, or the automation runner).
    // True when something was bought or placed; false for a refusal (an
    // invalid place, or the price: then nothing is spent) and in mode None.
    bool Execute(const glm::ivec2& cell, int layer);
    // The automation runner's form: the expanded storey in expand mode,
    // else the storey of the first marker on this cell.
    bool Execute(const glm::ivec2& cell);

    // --- Markers ---------------------------------------------------------------
    void RefreshGhosts();
    void ClearGhosts();
    // The marker nearest to a world point (first found wins a tie); false
    // and (0, 0, 0) without markers.
    bool NearestGhost(const glm::vec3& point, glm::vec3& world) const;
    // The marker under a screen point (through the game camera) or a ray.
    bool TryPickGhost(const glm::vec2& screenPoint, GhostKey& key) const;
    bool TryPickGhost(const engine::Ray& ray, GhostKey& key) const;
    // World position of a marker's place.
    glm::vec3 GhostWorld(const Ghost& g) const;

    // --- Prices --------------------------------------------------------------
    // Whether the current mode's price can be paid now.
    bool Affordable() const;
    // The next ground tile.
    Cost NextTileCost() const;
    // A plate of storey `layer`: NextTileCost × (1 + 0.25 (layer − 1)) ×
    // floorCostMul, each part rounded up.
    Cost FloorCost(int layer) const;
    // layer + 1 steel plates; empty when that item is not defined.
    std::vector<ItemAmount> FloorItems(int layer) const;

    // --- Refusal feedback ----------------------------------------------------
    // Error sound, "<resource>不足！" and the counter's punch.
    void NotEnough(const Cost& cost);
    // Error sound and the missing item's toast (or "材料不足！").
    void NotEnoughItem(const ItemDefinition* item);

    // --- Mode bar texts --------------------------------------------------------
    std::string ModeLabel() const;
    std::string ModeCostText() const;

    // --- Component phases ------------------------------------------------------
    void Update() override;
    // Markers follow the affordability after every other per-frame work.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool ExecutePlace(const glm::ivec2& cell, int layer);
    bool ExecuteTile(const glm::ivec2& cell);
    bool ExecuteFloor(const glm::ivec2& cell, int layer);
    // Shared ending of a purchase in expand mode.
    void AfterExpand();
    // A free ground cell next to an existing tile.
    bool IsFreeFrontier(const glm::ivec2& cell) const;
    void AddGhost(const glm::ivec2& cell, int layer, const glm::vec3& local, bool placeMode, bool affordable);
    void ErrorSound() const;
    float LayerHeight() const;
    // The press that began this frame, if any (mouse or first touch).
    bool PressBegan(glm::vec2& screen);
    void HandleInput();

    Mode current_ = Mode::None;
    const BuildingDefinition* placing_ = nullptr;
    int expandLayer_ = 0;
    int64_t exitFrame_ = -1;
    std::vector<Ghost> ghosts_;
    CellMap<glm::ivec3, size_t> ghostAt_;  // place → index into ghosts_
    int lastTouchCount_ = 0;
    // The raft grid's site, made on first use when `site` is not set.
    mutable std::unique_ptr<RaftBuildSite> ownSite_;
};

}  // namespace game
