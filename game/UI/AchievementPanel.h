#pragma once
// AchievementPanel: the achievements with their medal, progress and reward,
// by category tab, with one-by-one, all-at-once and doubled claims.
//
// Tab 0 lists every achievement, tab k ≥ 1 those of category k − 1 (in
// AchCategoryInfo::All order). Rows are sorted claimable first, then in
// progress (by progress, highest first), then claimed; ties keep the
// catalogue order. Rows are made from the template as needed, reused and
// never destroyed; surplus rows are hidden. The chosen tab survives
// closing.
//
// While open the panel listens to AchievementManager::Changed and rebuilds
// without scrolling; opening and choosing a tab rebuild and scroll to the
// top. Nothing refreshes per frame. Claims go to the manager, which pays,
// saves and raises Changed. Every authored part may be missing; without an
// achievement manager the panel shows nothing.
//
// CreateDefault builds the panel as the game draws it, closed, under the
// popup layer.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "UI/UIPopup.h"
#include "engine/core/Object.h"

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

class AchievementManager;
class AchievementRow;
struct AchievementDef;

class AchievementPanel : public UIPopup {
public:
    // --- Texts -------------------------------------------------------------
    static constexpr const char* kTitle = "成就";
    static constexpr const char* kAllTab = "全部";
    static constexpr const char* kTabCount = "{0}<color=#FF4A3A> {1}</color>";
    static constexpr const char* kSummary =
        "<sprite name=\"trophy\"> 已完成 {0} / {1}    <size=80%>可领取 {2}</size>";
    static constexpr const char* kClaimAll = "一键领取";
    static constexpr const char* kGotToast = "获得  ";
    static constexpr const char* kClaimAllToast = "领取了 {0} 个成就的奖励！";
    static constexpr float kToastSeconds = 2;

    // --- Authored parts ----------------------------------------------------
    engine::Button* closeButton = nullptr;
    // Tab 0 is all achievements, tab k ≥ 1 category k − 1; the three lists
    // are read index by index (a shorter list just lacks that part).
    std::vector<engine::Button*> tabButtons;
    std::vector<engine::Image*> tabImages;
    std::vector<engine::TextLabel*> tabTexts;
    // Chosen tab and the others: sprite and tint of the same image.
    const engine::Sprite* tabOn = nullptr;
    const engine::Sprite* tabOff = nullptr;
    glm::vec4 tabOnColor{1.0f};
    glm::vec4 tabOffColor{1.0f};
    engine::RectTransform* content = nullptr;  // parent of the rows
    engine::ScrollRect* scroll = nullptr;      // may be absent
    // Copied when more rows are needed; AchievementRow::DefaultTemplate() when null.
    const engine::Template* rowTemplate = nullptr;
    engine::TextLabel* summaryText = nullptr;  // rich text
    engine::Button* claimAllButton = nullptr;
    engine::Image* claimAllImage = nullptr;
    // Claim-all background when something can be claimed, and otherwise.
    const engine::Sprite* btnOn = nullptr;
    const engine::Sprite* btnOff = nullptr;
    glm::vec4 btnOnColor{1.0f};
    glm::vec4 btnOffColor{1.0f};
    // Row icon by AchCategory value; a missing entry gives no icon.
    std::vector<const engine::Sprite*> categoryIcons;

    // --- State -------------------------------------------------------------
    int Tab() const { return tab_; }
    // Chooses a tab as a tap on it does (click, rebuild, scroll to the top).
    // Out-of-range tabs are ignored.
    void ChooseTab(int tab);
    // Every row made so far, shown or hidden.
    const std::vector<AchievementRow*>& Rows() const { return rows_; }
    // The rows shown, in list order.
    std::vector<AchievementRow*> ShownRows() const;
    // Whether the claim-all background is the "something to claim" one.
    bool ClaimAllLit() const { return claimAllLit_; }
    AchievementManager* M() const;

    // --- Operations --------------------------------------------------------
    // Lists the current tab's achievements in order, redraws tabs, summary
    // and claim-all; with resetScroll the list goes back to its top.
    void Rebuild(bool resetScroll);
    // Claims one reward at mul; on success a coin sound and a toast of what was paid.
    void Claim(const AchievementDef* a, float mul);
    // The claim-all button's handler.
    void ClaimAll();

    // The achievements of a tab in list order (see the overview).
    static std::vector<const AchievementDef*> Listed(const AchievementManager& m, int tab);

    // The panel as the game draws it, closed, under `layer`.
    static AchievementPanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases --------------------------------------------------
    // The popup's set-up, then the close, tab and claim-all buttons.
    void Awake() override;
    void OnDestroy() override;

protected:
    // Listens to the manager's changes and rebuilds from the top.
    void OnOpened() override;
    void OnClosed() override;

private:
    void OnChanged();
    void Unsubscribe();
    const engine::Sprite* CategoryIcon(int category) const;

    std::vector<AchievementRow*> rows_;
    int shown_ = 0;
    int tab_ = 0;
    bool claimAllLit_ = false;
    // The Changed subscription while open, and the manager it was made on.
    engine::Weak<AchievementManager> subscribed_;
    int handler_ = 0;
};

}  // namespace game
