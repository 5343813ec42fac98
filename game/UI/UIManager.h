#pragma once
// UIManager: the single entry point through which the game talks to the
// interface (the game hub reaches it through IHubUI and GameManager::UI).
//
// It holds the scene's screens, popups and feedback widgets and offers one
// short operation per thing the game wants to show: toasts, banners,
// popups and panels, the mode bar, floating texts, flying resource icons,
// the combo text, screen flashes and the storm vignette, plus the modal
// rule (IsModalOpen), the back key (Escape closes one popup) and two input
// tests (is the pointer over the UI; which raft figure was tapped). Nearly
// every operation forwards to its widget; a Show… whose panel is not in the
// scene does nothing. The hub itself owns three rules: the food-emergency
// offer, the tap on a raft figure and the delayed level-up gift.
//
// Everything here runs on the main thread. Feedback animation runs on
// unscaled time, so it keeps its pace during hit-stop and slow motion.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/ExpeditionManager.h"
#include "Core/IHubUI.h"
#include "Relics/RelicManager.h"
#include "Util/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class AchievementPanel;
class CatchPopup;
class CutsceneView;
class ExpeditionResultPopup;
class FishDefinition;
class FishEscapedPopup;
class FishingHud;
class AdOfferPopup;
class Banner;
class Building;
class BuildingInfoPanel;
class BuildPanel;
class BuildingDefinition;
class ConfirmDialog;
class FreeSupplyButton;
class GameManager;
class HUD;
class ModeBar;
class SettingsPanel;
class LevelUpGiftPopup;
class OfflinePopup;
class ScreenBubble;
class SupplyPanel;
class SurvivorPanel;
class RelicPanel;
class RelicRevealPopup;
class DiveHUD;
class DiveSummaryPopup;
class Toast;
class TutorialMask;
class TutorialView;
class ExpeditionPanel;
class ResearchPanel;
class UpgradePanel;
class ViewTools;
class WarehousePanel;
class ShopPanel;
class DisplayStandPanel;

class UIManager : public engine::Component, public IHubUI {
public:
    // The banner colour schemes (LevelUp, Danger, Storm).
    using BannerStyle = game::BannerStyle;

    // Texts of the hub's own rules.
    static constexpr const char* kFoodTitle = "粮食告急！";
    static constexpr const char* kFoodBody = "大家饿着肚子干不动活了……\n看一段广告，空投 <sprite name=\"food\">";
    static constexpr const char* kFoodUnit = " 粮食";
    static constexpr const char* kFoodButton = "领取补给";
    static constexpr const char* kCombo = "连捞 x{0}！";
    static constexpr const char* kSuperCombo = "超级连捞 x{0}！";
    // Timing of the hub's rules (seconds of unscaled time).
    static constexpr float kFoodOfferCooldown = 240;
    static constexpr float kGiftDelay = 3.2f;

    UIManager();
    ~UIManager() override;

    // --- Authored references (set by the scene builder) ----------------------
    HUD* hud = nullptr;
    Banner* banner = nullptr;
    Toast* toast = nullptr;
    ConfirmDialog* confirmDialog = nullptr;
    BuildPanel* buildPanel = nullptr;
    AdOfferPopup* adOffer = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    ModeBar* modeBar = nullptr;
    FishingHud* fishingHud = nullptr;
    CatchPopup* catchPopup = nullptr;
    FishEscapedPopup* fishEscaped = nullptr;
    ViewTools* viewTools = nullptr;
    FreeSupplyButton* freeSupply = nullptr;
    BuildingInfoPanel* buildingInfo = nullptr;
    OfflinePopup* offlinePopup = nullptr;
    LevelUpGiftPopup* levelUpGift = nullptr;
    UpgradePanel* upgradePanel = nullptr;
    AchievementPanel* achievementPanel = nullptr;
    ResearchPanel* researchPanel = nullptr;
    ExpeditionPanel* expeditionPanel = nullptr;
    SupplyPanel* supplyPanel = nullptr;
    SurvivorPanel* survivorPanel = nullptr;
    RelicPanel* relicPanel = nullptr;
    WarehousePanel* warehousePanel = nullptr;
    ShopPanel* shopPanel = nullptr;
    DisplayStandPanel* displayStandPanel = nullptr;
    RelicRevealPopup* relicReveal = nullptr;
    ExpeditionResultPopup* expeditionResult = nullptr;
    // The tutorial's overlay (the tutorial director drives it) and the
    // cutscene's letterbox view.
    game::TutorialView* tutorialView = nullptr;
    game::TutorialMask* tutorialMask = nullptr;
    game::CutsceneView* cutsceneView = nullptr;
    DiveHUD* diveHud = nullptr;
    DiveSummaryPopup* diveSummary = nullptr;
    // The title screen's object, once the title screen exists (modal while active).
    engine::Weak<engine::GameObject> titleScreen;
    engine::RectTransform* bubbleLayer = nullptr;     // may be absent
    const engine::Template* bubblePrefab = nullptr;   // may be absent
    const engine::Sprite* foodIcon = nullptr;
    engine::RectTransform* feedbackLayer = nullptr;
    const engine::Template* floatingTextPrefab = nullptr;
    const engine::Template* flyingIconPrefab = nullptr;
    engine::TextLabel* comboText = nullptr;           // may be absent
    engine::Image* flashOverlay = nullptr;            // may be absent
    std::array<const engine::Sprite*, 4> resourceIcons{};
    // Templates made by the scene builder live as long as the hub.
    std::vector<std::unique_ptr<engine::Template>> ownedTemplates;

    // --- Properties --------------------------------------------------------------
    HUD* Hud() const { return hud; }
    game::TutorialView* Tutorial() const { return tutorialView; }
    game::TutorialMask* TutorialMask() const { return tutorialMask; }
    game::CutsceneView* Cutscene() const { return cutsceneView; }
    engine::RectTransform* FeedbackLayer() const { return feedbackLayer; }
    static GameManager* GM();
    // True while the build panel is open.
    bool BuildPanelOpen() const;
    // Any popup open, the title screen up, a cutscene playing or a reward
    // offer on screen, tested in that order.
    bool IsModalOpen() const;
    bool SurvivorsSeen() const { return survivorsSeen_; }
    void SetSurvivorsSeen(bool on) { survivorsSeen_ = on; }
    // Earliest unscaled time of the next food-emergency offer.
    double FoodOfferCooldown() const { return foodOfferCooldown_; }

    // --- Utilities -----------------------------------------------------------------
    const engine::Sprite* ResourceIcon(ResourceType t) const;
    // Whether a screen point (pixels) is over an element that takes input.
    static bool IsPointerOverUI(glm::vec2 screen);
    // A world point in feedback-layer coordinates; false (local = 0) when it
    // lies behind the camera or there is no camera or layer.
    bool WorldToLayer(const glm::vec3& world, glm::vec2& local);
    // Closes the first open popup, in hierarchy order, that the back key may
    // close; nothing while a cutscene plays.
    void HandleBack();

    // --- Popups and panels (IHubUI and the game's calls) ----------------------------
    void ShowTitle(std::function<void()> onStart) override;
    void ShowOffline(const Cost& reward, std::function<void(float)> claim) override;
    void ShowLevelUpGift(int level) override;
    void ShowBuildPanel();
    // The info panel of a tapped building (nothing for none).
    void ShowBuildingInfo(Building* building);
    void ShowDisplayStand(Building* stand);
    void OpenBuildTab(int category);
    // The build panel's card for a building (the tutorial points at it).
    engine::RectTransform* BuildCardFor(const BuildingDefinition* def) const;
    void ShowAchievements();
    void ShowResearch();
    void ShowExpeditions();
    void ShowShop();
    void ShowWarehouse();
    // Remembers the tab for the warehouse, then opens it.
    void ShowWarehouse(int tab) {
        warehouseTab_ = tab;
        ShowWarehouse();
    }
    int WarehouseTab() const { return warehouseTab_; }
    void RememberWarehouseTab(int tab) { warehouseTab_ = tab; }
    void ShowSupplyPanel();
    void ShowUpgradePanel();
    // Marks the survivors as seen, then opens the survivor panel.
    void ShowSurvivors(int habitability);
    void ShowRelicPanel();
    // Queues a granted relic on the reveal popup (a copy of the result).
    void ShowRelicReveal(const RelicManager::GrantResult& result);
    // The report of a returned expedition.
    void ShowExpeditionResult(const ExpeditionManager::Result& result);
    void ShowSettings();
    void Confirm(const std::string& title, const std::string& body, const std::string& yes, std::function<void()> onYes);

    // --- Modes ------------------------------------------------------------------------
    void ShowModeBar();
    void HideModeBar();
    void ShowFishingChooser(bool on) { on ? ShowModeBar() : HideModeBar(); }
    void SetFishing(bool on);
    // The fishing results: a landed fish (keep / sell / double) and an escape.
    void ShowCatch(const FishDefinition* fish, float weight, bool record);
    void ShowFishEscaped(const FishDefinition* fish, float weight, bool shookLoose);
    void SetDiving(bool diving);
    // The end-of-dive summary (the dive's gains, pieces and relic pieces).
    void ShowDiveSummary(const Cost& gained, int items, int relics);

    // --- Game rules owned by the hub ---------------------------------------------------
    // A food airdrop offer when the colony starves: at most one per 240 s
    // (counted from the offer), never over modal UI or while fishing.
    void OfferFoodEmergency();
    // The food of that offer: six minutes of the colony's use (at least 60)
    // times half the level's item value (at least 1), rounded up.
    static double FoodEmergencyAmount(float foodPerMinute, float itemValueMul);
    // Answers a tap on a raft figure; false when no figure is near.
    bool TryTapNpc(glm::vec2 screen);
    // A new, inactive speech bubble under the bubble layer, or nullptr.
    ScreenBubble* SpawnBubble();

    // --- Feedback -------------------------------------------------------------------------
    void ShowToast(const std::string& message, float duration = 2) override;
    void ShowBanner(const std::string& title, const std::string& subtitle, BannerStyle style) override;
    void FloatText(const glm::vec3& world, const std::string& text, const glm::vec4& color, float scale = 1);
    void FloatResource(const glm::vec3& world, ResourceType t, double amount, float scale = 1);
    void FlyResource(ResourceType t, double amount, const glm::vec3& world) override;
    // Icons one grant flies: clamp(ceil(log10(amount + 1) × 2.2), 1, 7).
    static int FlyingIconCount(double amount);
    void PunchCounter(ResourceType t);
    void ShowCombo(int count, const glm::vec3& world);
    void Flash(const glm::vec4& c, float duration);
    // Storm 0..1: the view's edges darken (drawn with the 3D frame, under
    // the HUD, so the corner readouts stay legible); StormVignette is the
    // strength drawn, 0.85 × k.
    void SetStormVignette(float k);
    float StormVignette() const { return stormVignette_; }

    void Start() override;
    void Update() override;

private:
    float stormVignette_ = 0.0f;
    engine::Camera* Cam();

    engine::Weak<engine::Camera> cam_;
    Tween::HandlePtr comboTween_;
    bool survivorsSeen_ = false;
    double foodOfferCooldown_ = 0;
    int warehouseTab_ = 0;
    // The title's start action while no title screen shows it.
    std::function<void()> pendingStart_;
};

}  // namespace game
