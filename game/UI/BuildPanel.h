#pragma once
// BuildPanel: the catalogue from which the player picks a building to
// place — one tab per building category, one card per definition.
//
// The cards are made once, on the first opening, in catalogue sort order
// (sortOrder ascending), and kept for the panel's life; a definition added
// later gets no card. A tab shows the cards of its category that are
// unlocked or unlock at the next raft level (those show locked); the first
// tab is always offered, any other once one of its buildings is within
// that reach. The chosen tab survives closing; OpenTab overrides it.
//
// A tap on a card that is unlocked, researched and affordable closes the
// panel and opens place mode (BuildController::EnterPlace); every other
// tap is answered by a toast alone — no error sound, nothing spent (build
// mode pays when the building is placed). While open, the shown cards
// refresh every tenth frame, so prices and counts follow the bank and the
// raft.
//
// Every authored part may be missing (a missing part is skipped).
// CreateDefault builds the panel as the game draws it under a canvas.

#include <cstdint>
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
struct Sprite;
}  // namespace engine

namespace game {

class BuildCard;
class BuildingDefinition;

class BuildPanel : public UIPopup {
public:
    // Texts.
    static constexpr const char* kLevelLocked = "木筏达到 Lv.{0}「{1}」后解锁";
    static constexpr const char* kNeedResearch = "需要先研究「";
    static constexpr const char* kShort = "不足！";
    static constexpr const char* kAllStoreys = "显示全部楼层时，可在任意楼层放置";
    static constexpr const char* kOneStorey = "将建在第 {0} 层（左侧楼层工具切换）";
    // Height of the default sheet, canvas units (1920 × 1080 reference).
    static constexpr float kSheetHeight = 560;
    // Cards refresh on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 10;

    // --- Authored parts ----------------------------------------------------
    // Copied once per definition; BuildCard::DefaultTemplate() when null.
    const engine::Template* cardTemplate = nullptr;
    engine::RectTransform* content = nullptr;  // parent of the cards
    engine::Button* closeButton = nullptr;
    engine::ScrollRect* scroll = nullptr;
    // Tab i shows category i (BuildCategory order).
    std::vector<engine::Button*> tabButtons;
    // Backgrounds of the tabs; may be shorter or hold empty entries.
    std::vector<engine::Image*> tabImages;
    const engine::Sprite* tabOn = nullptr;
    const engine::Sprite* tabOff = nullptr;
    glm::vec4 tabOnColor{1.0f};
    glm::vec4 tabOffColor{1.0f};
    engine::TextLabel* layerHint = nullptr;

    // --- Open and close (UIPopup: Open, Close, IsOpen) -------------------------
    // Sets the tab, then Open.
    void OpenTab(int category);

    // --- Contents ------------------------------------------------------------
    // Runs on every Open (also on an open panel): makes the cards on the
    // first call, applies the tab, writes the hint.
    void OnOpened() override;
    // Chooses a category and shows its cards.
    void SetTab(int category);
    int Tab() const { return tab_; }
    // The tap handler of every card.
    void OnCardClicked(const BuildingDefinition* def);
    // The rectangle of the card showing exactly this definition, or nullptr.
    engine::RectTransform* CardRect(const BuildingDefinition* def) const;
    const std::vector<BuildCard*>& Cards() const { return cards_; }

    // Whether a card (or a tab's buildings) is within reach of a raft
    // level: unlockLevel ≤ level + 1.
    static bool InReach(const BuildingDefinition& def, int raftLevel);

    // The panel as the game draws it — a sheet along the bottom edge, so the
    // raft stays in view — closed, under `canvas`.
    static BuildPanel* CreateDefault(engine::GameObject& canvas);

    // --- Component phases ----------------------------------------------------
    // The popup's set-up, then the close button and the tabs are wired.
    void Awake() override;
    void Update() override;

private:
    // Wires the close button and the tabs, once, the first time they exist
    // (a panel made at run time gets them after its Awake).
    void Setup();
    void BuildCards();
    void WriteLayerHint();

    std::vector<BuildCard*> cards_;
    int tab_ = 0;
    bool setup_ = false;
};

}  // namespace game
