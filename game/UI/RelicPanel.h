#pragma once
// RelicPanel: the relic collection — one slot per configured relic (dark
// "？？？" slots for relics not found), the selected relic's detail, the
// collection progress and the sum of every relic bonus.
//
// The slots are made on the first opening (quality ascending, then id in
// ordinal order, each named "Slot_" + id) and kept: later configuration
// changes are not picked up. Every opening marks the panel as seen in the
// save (relicPanelOpened) and clears the HUD's new-relic badge, selects the
// first owned relic (else the first slot) when nothing is selected yet and
// redraws. The panel shows the state at opening and after each selection;
// it does not follow grants made while it is open. Closing asks for an
// interstitial ("relic_panel"). Every authored part may be missing.

#include <string>
#include <vector>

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

class RelicDefinition;
class RelicSlot;

class RelicPanel : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "宝物图鉴";
    static constexpr const char* kProgress = "已收集 {0}/{1}";
    static constexpr const char* kName = "{0}  <size=75%>Lv.{1}/{2}</size>";
    static constexpr const char* kUnknownName = "未发现的宝物";
    static constexpr const char* kNextHead = "\n<color=#3fae2a><size=85%>下一级：";
    static constexpr const char* kNextTail = "</size></color>";
    static constexpr const char* kWhereFound = "打捞宝箱或潜水寻宝时可能获得";
    static constexpr const char* kNoBonus = "还没有宝物加成——去打捞发光的宝箱吧！";
    static constexpr const char* kTotalsJoin = "    ";

    // --- Authored parts --------------------------------------------------------------
    const engine::Template* slotTemplate = nullptr;  // RelicSlot::DefaultTemplate() when null
    engine::RectTransform* grid = nullptr;
    engine::Button* closeButton = nullptr;
    engine::TextLabel* progressText = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::Image* detailFrame = nullptr;
    engine::TextLabel* detailName = nullptr;
    engine::TextLabel* detailQuality = nullptr;
    engine::TextLabel* detailEffect = nullptr;
    engine::TextLabel* detailFlavor = nullptr;
    engine::TextLabel* totalsText = nullptr;

    // --- Use ---------------------------------------------------------------------------
    void Select(const RelicDefinition* relic);
    void Refresh();
    const RelicDefinition* Selected() const { return selected_; }
    const std::vector<RelicSlot*>& Slots() const { return slots_; }
    // The configured relics in slot order.
    static std::vector<const RelicDefinition*> SlotOrder();
    // The effect text of the detail at an owned level (with the next level
    // below the maximum).
    static std::string EffectLine(const RelicDefinition& d, int level);
    // The summed bonuses, or the no-bonus text.
    static std::string TotalsText();

    // The panel as the game draws it, closed, under `layer`.
    static RelicPanel* CreateDefault(engine::GameObject& layer);

    void Awake() override;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void BuildSlots();

    std::vector<RelicSlot*> slots_;
    const RelicDefinition* selected_ = nullptr;
};

}  // namespace game
