#pragma once
// ModeBar: the strip shown while the player chooses a place on the raft —
// in expand mode (ground tiles or floor plates), in place mode (a
// building) and while choosing a fishing seat. It says what a tap will do
// and what it costs, offers a cancel button and, in expand mode once the
// raft has reached the research unlock level, a row of storey tabs: the
// deck, every storey that may get plates, and the next one up (dimmed,
// marked not unlocked). Tabs at or beyond the configuration's maxLayers
// never show.
//
// The hub shows and hides the bar (UIManager::ShowModeBar / HideModeBar);
// build mode and fishing call those. While shown it refreshes every frame.
// Show unfolds the panel vertically (0.25 s, OutBack, unscaled time).
//
// Fishing is reached through two slots its controller fills (an empty
// slot: no seat is being chosen). Every authored part may be missing.
// CreateDefault builds the bar as the game draws it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class BuildingDefinition;

class ModeBar : public engine::Component {
public:
    // Texts.
    static constexpr const char* kChoosingSeat = "选择一块外圈空地，坐下来钓鱼";
    static constexpr const char* kPlacePrefix = "选择空地放置【";
    static constexpr const char* kPlaceSuffix = "】  ";
    static constexpr const char* kPerCell = "    每格 ";
    static constexpr const char* kDeck = "甲板";
    static constexpr const char* kLayer = "第 {0} 层";
    static constexpr const char* kLayerLocked = "第 {0} 层 <size=70%>未解锁</size>";
    // Tab tints: a storey not unlocked yet, and the others.
    static constexpr float kLockedTint[4] = {0.6f, 0.6f, 0.65f, 1};
    // Tabs of the default bar.
    static constexpr int kTabCount = 6;

    // --- Authored parts ----------------------------------------------------
    engine::RectTransform* panel = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Button* cancelButton = nullptr;
    engine::GameObject* layerRow = nullptr;  // may be absent
    // Tab i picks storey i (0: the deck); the three lists share indexing.
    std::vector<engine::Button*> layerButtons;
    std::vector<engine::Image*> layerImages;
    std::vector<engine::TextLabel*> layerTexts;
    const engine::Sprite* tabOn = nullptr;
    const engine::Sprite* tabOff = nullptr;

    // --- Fishing slots (filled by the fishing controller) --------------------
    // The fishing controller is choosing a seat (FishingController Choosing).
    std::function<bool()> fishingChoosing;
    // Leaves the seat choice (FishingController::CancelChoosing).
    std::function<void()> cancelFishingChoice;

    // --- Operations ------------------------------------------------------------
    bool Visible() const { return visible_; }
    // Shows (unfolding when it was hidden), then refreshes.
    void Show();
    // Hides the bar and its storey row.
    void Hide();
    // The label and the storey tabs.
    void Refresh();
    // The cancel button's action: leaves the seat choice, else build mode.
    void Cancel();
    // Tab i's action: expands storey i unless it is already being expanded.
    void ChooseLayer(int i);

    // --- Rules, shared with tests ----------------------------------------------
    // The label of place mode for a definition: name, price, item line.
    static std::string PlaceText(const BuildingDefinition& def);
    // A tab's text: the deck, an unlocked storey or the next one up.
    static std::string TabText(int i, int maxUnlocked);

    // The bar as the game draws it (bottom centre of `parent`), hidden.
    static ModeBar* CreateDefault(engine::GameObject& parent);

    // --- Component phases ---------------------------------------------------------
    void Awake() override;
    void Update() override;

private:
    void Setup();
    void RefreshLayers();
    bool Choosing() const { return fishingChoosing && fishingChoosing(); }

    bool setup_ = false;
    bool visible_ = false;
};

}  // namespace game
