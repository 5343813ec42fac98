#pragma once
// HUD: the always-present game screen over the sea.
//
// Shows the four resource counters, the raft level with its progress bar,
// the colony's population, habitability and food balance, the tech points
// and running research, the production boost, and the buttons that enter
// build and expand mode, open the panels, start a dive or fishing and claim
// supplies. Numbers refresh every frame, badges (something affordable or
// claimable awaits) every 15th engine frame. A button shows only once its
// feature is unlocked (features are asked through UILinks; an empty link
// keeps the feature's buttons hidden). While a cutscene plays the HUD is
// forced transparent and takes no input, fading back in afterwards; it
// fades out while fishing and dims its action buttons while diving.
//
// Every button press clicks first; the panel buttons leave build mode
// before opening their panel.

#include <array>
#include <string>

#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class GameManager;
class ResourceCounter;
class UIBar;
class UIManager;

class HUD : public engine::Component {
public:
    // Texts.
    static constexpr const char* kPopulation = "{0}/{1}";
    static constexpr const char* kLevelName = "Lv.{0} {1}";
    static constexpr const char* kLevelProgress = "{0}/{1} 格 → {2}";
    static constexpr const char* kLevelMax = "{0} 格 · 已达最高等级";
    static constexpr const char* kDiveSeconds = "{0}秒";
    static constexpr const char* kDive = "潜水";
    static constexpr const char* kBoost = "双倍产量 {0}:{1:00}";
    static constexpr const char* kHabit = "宜居度 {0}  <size=75%>{1} ×{2:0.00}</size>";
    static constexpr const char* kPerMinute = "/分";
    static constexpr const char* kHooks = "<sprite name=\"hook\">x{0}";
    static constexpr const char* kTech = "<sprite name=\"tech\">";
    static constexpr const char* kExpeditionHome = "归航";
    static constexpr const char* kCountdown = "{0}:{1:00}";
    static constexpr int kBadgeEveryFrames = 15;

    // --- Authored references (all present except the achievement trio) ------
    engine::CanvasGroup* group = nullptr;
    std::array<ResourceCounter*, 4> counters{};
    engine::TextLabel* populationText = nullptr;
    engine::TextLabel* levelNameText = nullptr;
    engine::TextLabel* levelProgressText = nullptr;
    UIBar* levelBar = nullptr;
    engine::Button* expandButton = nullptr;
    engine::Button* buildButton = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::GameObject* buildBadge = nullptr;
    engine::GameObject* upgradeBadge = nullptr;
    engine::TextLabel* expandCostText = nullptr;
    engine::TextLabel* hookInfoText = nullptr;
    engine::CanvasGroup* actionsGroup = nullptr;
    engine::GameObject* levelPanel = nullptr;
    engine::Button* relicButton = nullptr;
    engine::GameObject* relicBadge = nullptr;
    engine::Button* diveButton = nullptr;
    engine::Image* diveCooldown = nullptr;
    engine::TextLabel* diveLabel = nullptr;
    engine::GameObject* diveAdBadge = nullptr;
    engine::Button* supplyButton = nullptr;
    engine::GameObject* boostChip = nullptr;
    engine::TextLabel* boostText = nullptr;
    engine::Button* habitButton = nullptr;
    engine::TextLabel* habitText = nullptr;
    engine::GameObject* techChip = nullptr;
    engine::TextLabel* techText = nullptr;
    engine::Image* researchRing = nullptr;
    engine::TextLabel* foodRateText = nullptr;
    engine::Button* survivorsButton = nullptr;
    engine::Button* warehouseButton = nullptr;
    engine::Button* researchButton = nullptr;
    engine::Button* expeditionButton = nullptr;
    engine::GameObject* expeditionBadge = nullptr;
    engine::TextLabel* expeditionBadgeText = nullptr;
    engine::Button* fishingButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::GameObject* researchBadge = nullptr;
    engine::Button* achievementButton = nullptr;      // may be absent
    engine::GameObject* achievementBadge = nullptr;   // may be absent
    engine::TextLabel* achievementBadgeText = nullptr;  // may be absent
    // The population chip (hidden while the colony has no roster).
    engine::GameObject* populationChip = nullptr;

    // --- Operations ------------------------------------------------------------
    ResourceCounter* Counter(ResourceType t) const;
    // Fades the whole HUD in (true) or out (false) over 0.4 s, from the
    // opposite opacity; input follows at once.
    void SetVisible(bool v);
    void SetFishing(bool on);
    void SetDiving(bool diving);
    void ClearRelicBadge() { relicNew_ = false; }
    bool RelicNew() const { return relicNew_; }
    bool HiddenByStory() const { return hiddenByStory_; }
    float FillShown() const { return fillShown_; }

    // Tutorial targets (the buttons' rectangles).
    engine::RectTransform* ExpandButton() const;
    engine::RectTransform* BuildButton() const;
    engine::RectTransform* DiveButton() const;
    engine::RectTransform* RelicButton() const;
    engine::RectTransform* FishingButton() const;
    engine::RectTransform* ResearchButton() const;
    engine::RectTransform* SurvivorsButton() const;
    static GameManager* GM();

    // --- Rules, shared with tests ----------------------------------------------
    // Habitability label: "安居" ≥ 90, "舒适" ≥ 60, "一般" > 34, else "糟糕".
    static const char* HabitLabel(int h);
    // Net food per minute: "+12/分" (zero included) or "-3/分".
    static std::string FoodRateText(double perMinute);
    // "" below 2 hooks, else the hook icon and the count (half to even).
    static std::string HookText(float hookValue);
    // The badge count: decimal digits, "99+" from 100 on.
    static std::string BadgeCount(int n);

    void Start() override;
    void Update() override;

private:
    void Wire();
    void Refresh();
    void RefreshLevel();
    void RefreshFeatures();
    void RefreshBadges();
    static void LeaveBuildMode();
    UIManager* Hub() const;

    float fillShown_ = 0;
    bool relicNew_ = false;
    bool hiddenByStory_ = false;
};

}  // namespace game
