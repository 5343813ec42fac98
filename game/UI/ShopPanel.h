#pragma once
// ShopPanel: the fishing trader's stall, kept by 老莫 — three tabs: rods
// (bought for gold, or the better ones traded for rare fish), bait packs
// (for gold, or a free pack through a reward offer) and selling every kept
// fish of one quality at once.
//
// Every opening greets the player with a random line and shows the
// remembered tab with nothing picked. The panel redraws after its own
// actions only. Every authored part but the grid may be missing.

#include <array>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class ItemCell;
class ItemDefinition;
class RodDefinition;

class ShopPanel : public UIPopup {
public:
    enum Tab : int { Rods = 0, Bait = 1, Sell = 2 };
    static constexpr int kTabCount = 3;
    static constexpr int kQualityCount = 5;

    // --- Texts ---------------------------------------------------------------------
    static constexpr const char* kTitle = "老莫的渔具铺";
    static constexpr const char* kNoGold = "金币不足";
    // Shown where the detail card goes while nothing is picked.
    static constexpr const char* kPickHint = "点选左边的商品，查看详情";
    static constexpr const char* kNoFish = "渔获不够，去钓更稀有的鱼吧！";
    static const std::array<const char*, 6> Greetings;

    // --- Authored parts ------------------------------------------------------------
    engine::Button* closeButton = nullptr;
    std::vector<engine::Button*> tabButtons;
    std::vector<engine::Image*> tabImages;
    glm::vec4 tabOn{1.0f, 0.75f, 0.3f, 1};
    glm::vec4 tabOff{0.82f, 0.85f, 0.9f, 1};
    engine::TextLabel* greetingText = nullptr;
    engine::RectTransform* grid = nullptr;
    const engine::Template* cellTemplate = nullptr;  // WarehouseCell::DefaultTemplate() when null
    engine::GameObject* gridRoot = nullptr;
    AdButton* baitAd = nullptr;
    engine::GameObject* detail = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::Image* detailFrame = nullptr;
    engine::TextLabel* detailName = nullptr;
    engine::TextLabel* detailDesc = nullptr;
    engine::Button* buyButton = nullptr;
    engine::TextLabel* buyText = nullptr;
    engine::Image* buyImage = nullptr;
    // Buy background when the purchase is possible, and otherwise.
    glm::vec4 btnOn{0.3f, 0.78f, 0.38f, 1};
    glm::vec4 btnOff{0.6f, 0.64f, 0.7f, 1};
    engine::GameObject* sellRoot = nullptr;
    std::vector<engine::Button*> sellQuality;         // by ItemQuality
    std::vector<engine::TextLabel*> sellQualityText;  // same index
    engine::TextLabel* sellSummary = nullptr;

    // --- Use -------------------------------------------------------------------------
    void OpenTab(int t);
    void SetTab(int t);
    void Refresh();
    void RefreshSell();
    void Pick(ItemCell& c);
    void ShowDetail();
    void Buy();
    void SellQuality(int q);
    // Whether the kept fish cover the rod's trade price (one quality never
    // counted twice).
    static bool TradeOk(const RodDefinition& r);
    // The free-bait reward: 5 of one of the first (up to) three baits.
    void GrantFreeBait();

    int CurrentTab() const { return tab_; }
    const ItemDefinition* Selected() const { return selected_; }
    const std::vector<ItemCell*>& Cells() const { return cells_; }
    int FilledCount() const { return filled_; }

    // The panel as the game draws it, closed, under `layer`.
    static ShopPanel* CreateDefault(engine::GameObject& layer);

    void Awake() override;

protected:
    void OnOpened() override;

private:
    ItemCell* Cell(int i);
    void Deny(const std::string& text);
    void Toast(const std::string& text, float seconds);

    std::vector<ItemCell*> cells_;
    int tab_ = 0;
    int filled_ = 0;
    const ItemDefinition* selected_ = nullptr;
};

}  // namespace game
