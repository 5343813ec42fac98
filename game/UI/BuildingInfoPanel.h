#pragma once
// BuildingInfoPanel: the popup of a tapped building — its name and level
// stars, what it does now and after the next level, its storey and worker
// (or habitability) line, the upgrade with its price, a two-press demolish
// that refunds half of the base price, and one extra button leading to the
// popup of that kind of building (display stand, expeditions, research, or
// the roster where jobs are assigned).
//
// What a level does, costs and whether it may be raised are the building's
// own operations (StatsText, UpgradeCost, UpgradeItems,
// CanUpgradeStructurally, TryUpgrade); the panel only shows and triggers
// them. A refused upgrade spends nothing and answers with the error sound
// and a toast naming the reason; a refused demolition keeps the building
// and the pending confirmation.
//
// Opened only through Show, which also clears a pending demolish
// confirmation. While open it closes itself when the building disappears,
// and redraws on every tenth engine frame so prices, affordability and the
// worker line follow the game without events.
//
// Every authored part may be missing (a missing part is skipped).
// CreateDefault builds the panel as the game draws it.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Core/Cost.h"
#include "UI/UIPopup.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class Building;

class BuildingInfoPanel : public UIPopup {
public:
    // --- Texts -----------------------------------------------------------------
    static constexpr const char* kName = "{0}  <size=70%>Lv.{1}</size>";
    static constexpr const char* kNextOpen = "\n<color=#3fae2a><size=85%>升级后：";
    static constexpr const char* kNextClose = "</size></color>";
    static constexpr const char* kStorey = "第 {0} 层  ";
    static constexpr const char* kUnattended = "<color=#e0a020>● 无人值守（自动化 50%）</color>";
    static constexpr const char* kNoWorkerOpen = "<color=#d04030>● 缺少工人";
    static constexpr const char* kNoWorkerClose = "！救起更多幸存者或在名册中指派</color>";
    static constexpr const char* kWorking = "<color=#3fae2a>● {0} {1} {2}  效率×{3:0.00}</color>";
    static constexpr const char* kComingOpen = "<color=#e0a020>● ";
    static constexpr const char* kComingClose = " 正在赶来</color>";
    static constexpr const char* kHabit = "宜居度 {0}{1}";
    static constexpr const char* kMaxLevel = "已满级";
    static constexpr const char* kUpgrade = "升级";
    static constexpr const char* kRaise = "加高";
    static constexpr const char* kPlateAbove = "上方有楼板，无法加高";
    static constexpr const char* kPlateAboveToast = "塔楼正上方已经有楼板了";
    static constexpr const char* kShort = "不足！";
    static constexpr const char* kLevelUp = "升级 Lv.{0}！";
    static constexpr const char* kDemolish = "拆除";
    static constexpr const char* kConfirmDemolish = "确认拆除？";
    static constexpr const char* kBoatAway = "船还在远航，等它回来再拆";
    static constexpr const char* kExtraDisplay = "摆放渔获";
    static constexpr const char* kExtraDock = "远航";
    static constexpr const char* kExtraResearch = "科技树";
    static constexpr const char* kExtraWorker = "指派工人";
    // The panel redraws on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 10;

    // What the extra button leads to.
    enum class ExtraAction { None, DisplayStand, Expeditions, Research, Survivors };

    // --- Authored parts ------------------------------------------------------------
    engine::Image* icon = nullptr;  // the definition's icon; punched on an upgrade
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* statsText = nullptr;
    engine::TextLabel* workerText = nullptr;
    // One per level; surplus stars are hidden.
    std::vector<engine::Image*> stars;
    engine::Button* upgradeButton = nullptr;
    engine::TextLabel* upgradeText = nullptr;
    engine::Image* upgradeImage = nullptr;
    // The upgrade button's background when the upgrade can be paid, and
    // otherwise: a sprite (none keeps the image's own) and its tint.
    const engine::Sprite* affordableSprite = nullptr;
    const engine::Sprite* unaffordableSprite = nullptr;
    glm::vec4 affordableColor{1.0f};
    glm::vec4 unaffordableColor{1.0f};
    engine::Button* demolishButton = nullptr;
    engine::TextLabel* demolishText = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* extraButton = nullptr;
    engine::TextLabel* extraText = nullptr;

    // --- Showing -------------------------------------------------------------------
    // Targets the building, clears a pending demolish confirmation, opens
    // and redraws. A null building changes nothing.
    void Show(Building* building);
    // Redraws every part from the target; nothing when it is gone.
    void Refresh();

    // --- Button handlers -------------------------------------------------------------
    void Upgrade();
    void Demolish();
    void Extra();

    // --- State -----------------------------------------------------------------------
    // The building shown; none when closed by a demolition or when it is gone.
    Building* Target() const;
    bool ConfirmDemolish() const { return confirmDemolish_; }
    // Whether the upgrade button shows the affordable look.
    bool UpgradeAffordable() const { return affordable_; }

    // --- Rules (pure; the panel's texts and answers) ----------------------------------
    // The refund of a demolition: each part of the base price halved and
    // rounded down; level, growth of the build price and items do not count.
    static Cost Refund(const Cost& baseCost);
    // The stats of the building now, followed by the next level's in one
    // green line unless it is at its maximum level.
    static std::string StatsLine(const Building& b);
    // The storey prefix and the worker or habitability detail.
    static std::string WorkerLine(const Building& b);
    // The extra action of a building and its wording ("" for none).
    static ExtraAction ExtraFor(const Building& b);
    static std::string ExtraWording(ExtraAction a);

    // The panel as the game draws it — a card in the middle of the screen —
    // closed, under `layer` (the popup layer).
    static BuildingInfoPanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases --------------------------------------------------------------
    // The popup's set-up, then the four buttons are wired.
    void Awake() override;
    void Update() override;

private:
    // Wires the buttons once, the first time any exists.
    void Setup();
    void RefreshUpgrade(const Building& b);
    // The error sound and the toast that names why the upgrade was refused.
    void ExplainRefusal(const Building& b);

    engine::Weak<Building> target_;
    bool confirmDemolish_ = false;
    bool affordable_ = false;
    bool setup_ = false;
};

}  // namespace game
