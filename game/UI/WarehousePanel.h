#pragma once
// WarehousePanel: the player's inventory screen — six tabs (materials,
// items, bait, fish, rods, codex), a grid of item cells and a detail area
// for the selected cell with up to two action buttons and one reward offer.
//
// Every opening shows the remembered tab with its first cell selected.
// While open the panel follows the inventory's Changed event: it rebuilds
// the grid and reselects the cell standing for the same thing (the same
// definition or the same rod record), so numbers in the detail stay fresh.
// Cells are made from the template on demand and kept; surplus cells are
// hidden. From the detail the player uses consumables, sells treasures and
// fish, equips bait and rods and upgrades rods. Every authored part but the
// grid may be missing.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class FishDefinition;
class ItemCell;
class ItemDefinition;
class RodDefinition;
struct RodSave;

class WarehousePanel : public UIPopup {
public:
    enum Tab : int { Materials = 0, Items = 1, Bait = 2, Fish = 3, Rods = 4, Codex = 5 };
    static constexpr int kTabCount = 6;

    // --- Texts ---------------------------------------------------------------------
    static constexpr const char* kTitle = "仓库";
    static constexpr const char* kEmptyMaterials = "还没有高级材料：建造炼钢炉等加工建筑，或出海远航";
    static constexpr const char* kEmptyFish = "还没有渔获，去木筏边缘钓鱼吧！";
    static constexpr const char* kEmpty = "空空如也";
    static constexpr const char* kCodexSummary = "图鉴收集 {0}/{1}    累计钓到 {2} 条";
    static constexpr const char* kSummary = "<sprite name=\"tech\">{0}    渔获 {1} 条    鱼竿 {2}/{3}";
    static constexpr const char* kNoGold = "金币不足";

    // --- Authored parts ------------------------------------------------------------
    engine::Button* closeButton = nullptr;
    std::vector<engine::Button*> tabButtons;
    std::vector<engine::Image*> tabImages;  // same index as tabButtons
    // Backgrounds of the chosen tab and of the others (colours stand in for
    // the tab sprites of the code-built look).
    glm::vec4 tabOn{1.0f, 0.75f, 0.3f, 1};
    glm::vec4 tabOff{0.82f, 0.85f, 0.9f, 1};
    engine::RectTransform* grid = nullptr;
    const engine::Template* cellTemplate = nullptr;  // WarehouseCell::DefaultTemplate() when null
    engine::ScrollRect* scroll = nullptr;
    engine::TextLabel* emptyText = nullptr;
    engine::TextLabel* resourcesText = nullptr;
    engine::GameObject* detail = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::Image* detailFrame = nullptr;
    engine::TextLabel* detailName = nullptr;
    engine::TextLabel* detailInfo = nullptr;
    engine::TextLabel* detailDesc = nullptr;
    engine::Button* actionA = nullptr;
    engine::Button* actionB = nullptr;
    engine::TextLabel* actionAText = nullptr;
    engine::TextLabel* actionBText = nullptr;
    AdButton* adAction = nullptr;

    // --- Use -------------------------------------------------------------------------
    void OpenTab(int t);
    void SetTab(int t);
    void Rebuild();
    void Select(ItemCell& c);
    void ShowDetail(const std::any& payload);
    // Applies a consumable; true when it was used up (the caller removes it).
    bool UseConsumable(const ItemDefinition* d);
    // Sells up to n kept fish of a species, lightest first, paying once.
    void SellFish(const FishDefinition* d, int n);

    int CurrentTab() const { return tab_; }
    ItemCell* Current() const { return current_; }
    const std::vector<ItemCell*>& Cells() const { return cells_; }
    // Number of cells filled by the last Rebuild.
    int FilledCount() const { return filled_; }

    // --- Rules -------------------------------------------------------------------------
    // 8 with the tackle research, else 5.
    static int MaxRodLevel();
    // ⌈upgradeBaseCost × 1.8^(level − 1)⌉ gold.
    static double RodUpgradeCost(const RodDefinition& rod, const RodSave& rs);
    // The handling factor of a rod level: 1 + 0.1 (level − 1).
    static float RodLevelMul(int level);
    // The fractional sale bonus of the equipped rod (and the appraisal research).
    static float PriceBonus();
    // Gold for one treasure at the current raft level.
    static double TreasurePrice(const ItemDefinition& d);
    // Position of that very record among the owned rods, or 0.
    static int IndexOf(const RodSave* rs);
    static std::string RodQualityName(int tier);
    static std::string RodTypeName(int t);
    static std::string TimeName(int t);
    // Same definition or same rod record; other payloads by value.
    static bool Same(const std::any& a, const std::any& b);

    // The panel as the game draws it, closed, under `layer`.
    static WarehousePanel* CreateDefault(engine::GameObject& layer);

    void Awake() override;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    ItemCell* Cell(int i);
    void OnInventoryChanged();
    void SetHeader(const std::string& icon, int quality, const std::string& name, const std::string& info);
    void Action(engine::Button* b, engine::TextLabel* label, const std::string& text, std::function<void()> onTap);
    void ShowRodDetail(RodSave* rs);
    void ShowCodexDetail(const FishDefinition& d);
    void ShowFishDetail(const FishDefinition& d);
    void Toast(const std::string& text, float seconds);

    std::vector<ItemCell*> cells_;
    int tab_ = 0;
    int filled_ = 0;
    ItemCell* current_ = nullptr;
    int subscription_ = -1;
    bool listening_ = false;
};

}  // namespace game
