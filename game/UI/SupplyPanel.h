#pragma once
// SupplyPanel: three resource packs and the double-production boost, each
// behind a reward offer (AdButton; placements SupplyWood, SupplyScrap,
// SupplyGold and ProductionBoost, with their cooldowns on the buttons).
//
// The packs grow with the item-value multiplier and are recomputed on
// every use, so what a label shows is what a claim pays. A pack claim pays
// through the hub's GrantPack at the hero (icons, chest sound, coins); the
// boost claim adds 300 s of wall-clock boost (a running boost is
// extended), plays the upgrade sound and toasts. The labels are redrawn on
// every opening and, while open, every frame whose number is a multiple
// of 15, so the boost countdown and the pack sizes follow the game. Every
// authored part may be missing.
//
// CreateDefault builds the panel as the game draws it, closed, under the
// popup layer.

#include <cstdint>
#include <string>

#include "Core/Cost.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;

class SupplyPanel : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "补给站";
    static constexpr const char* kBoostRunning = "生效中 {0}:{1:00}";
    static constexpr const char* kBoostIdle = "所有建筑产量 x2，持续 5 分钟";
    static constexpr const char* kBoostToast = "双倍产量已开启！持续 5 分钟";
    // Seconds of boost per claim.
    static constexpr float kBoostSeconds = 300;
    // The base packs (wood, scrap, food, gold) before the item-value multiplier.
    static constexpr Cost kWoodBase{220, 0, 60, 0};
    static constexpr Cost kScrapBase{0, 120, 0, 0};
    static constexpr Cost kGoldBase{0, 0, 0, 45};
    // Labels refresh on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 15;
    // Cooldowns of the default offers, seconds.
    static constexpr float kPackCooldown = 600;
    static constexpr float kBoostCooldown = 900;

    // --- Authored parts ----------------------------------------------------
    engine::Button* closeButton = nullptr;
    AdButton* woodButton = nullptr;
    AdButton* scrapButton = nullptr;
    AdButton* goldButton = nullptr;
    AdButton* boostButton = nullptr;
    engine::TextLabel* woodText = nullptr;   // rich text, all four
    engine::TextLabel* scrapText = nullptr;
    engine::TextLabel* goldText = nullptr;
    engine::TextLabel* boostText = nullptr;

    // --- The packs, priced now ----------------------------------------------
    static Cost Wood();
    static Cost Scrap();
    static Cost Gold();

    // --- Use -------------------------------------------------------------------
    void Refresh();
    // The boost label: the time left as "生效中 m:ss" while the boost runs,
    // else what the boost does.
    static std::string BoostText(bool active, float remaining);
    // The rewards of the offers.
    static void ClaimPack(const Cost& pack);
    static void ClaimBoost();

    // The panel as the game draws it, closed, under `layer`.
    static SupplyPanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases ----------------------------------------------------
    // The popup's set-up, then the close button and the four offers are wired.
    void Awake() override;
    void Update() override;

protected:
    void OnOpened() override { Refresh(); }
};

}  // namespace game
