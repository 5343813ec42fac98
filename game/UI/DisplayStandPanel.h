#pragma once
// DisplayStandPanel: puts kept fish on a display stand and takes them off.
//
// Three slot buttons show the stand's fish (icon, name, weight; the frame
// gold for the chosen slot, else the species' quality colour, grey when
// empty). The grid below lists the stored fish, best quality and heaviest
// first, at most kMaxCells; tapping one puts it on the chosen slot (a fish
// already there goes back to the warehouse) and moves the choice to the
// first empty slot. Tapping a slot chooses it; tapping the chosen slot
// again while it holds a fish takes the fish back.
//
// Opened by UIManager::ShowDisplayStand; while open it redraws every
// kRefreshEvery frames, since the stored fish change elsewhere too. The
// stand is held weakly: a demolished stand closes nothing but is no
// longer drawn or touched.

#include <array>
#include <vector>

#include "Buildings/DisplayStandBuilding.h"
#include "UI/UIPopup.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class ItemCell;

class DisplayStandPanel : public UIPopup {
public:
    static constexpr int kMaxCells = 60;
    static constexpr int kRefreshEvery = 30;
    static constexpr const char* kTitle = "渔获展台";
    static constexpr const char* kEmptySlot = "空位";
    static constexpr const char* kSlotText = "{0}\n{1:0.00}kg";
    static constexpr const char* kInfoText =
        "宜居度 +{0}    游客打赏 <sprite name=\"gold\">{1}/分\n<size=80%>品质越高的鱼越吸引人。再次点击已放鱼的展位可取下。</size>";
    static constexpr const char* kPickHint = "选择放到第 {0} 个展位的渔获：";
    static constexpr const char* kCellCount = "{0:0.0}kg";
    static constexpr const char* kTakenToast = "渔获放回了仓库";

    static constexpr int Slots = DisplayStandBuilding::Slots;

    // --- Authored references -------------------------------------------------------
    engine::Button* closeButton = nullptr;
    std::array<engine::Button*, Slots> slotButtons{};
    std::array<engine::Image*, Slots> slotIcons{};
    std::array<engine::Image*, Slots> slotFrames{};
    std::array<engine::TextLabel*, Slots> slotTexts{};
    engine::TextLabel* infoText = nullptr;
    engine::RectTransform* grid = nullptr;
    const engine::Template* cellTemplate = nullptr;  // none: the warehouse cell
    engine::TextLabel* pickHint = nullptr;

    // Builds the panel under the popup layer with its built-in look.
    static DisplayStandPanel* CreateDefault(engine::GameObject& layer);

    // --- Operations -------------------------------------------------------------------
    // Shows `stand` (nothing for nullptr) with the first empty slot chosen.
    void Show(DisplayStandBuilding* stand);
    void Refresh();
    // The slot and pick handlers (the buttons' and cells' actions).
    void OnSlot(int k);
    void OnPick(const FishSave& fish);

    // --- State --------------------------------------------------------------------------
    DisplayStandBuilding* Stand() const { return stand_.Get(); }
    int ChosenSlot() const { return slot_; }
    const std::vector<ItemCell*>& Cells() const { return cells_; }
    // Cells currently shown (the rest are hidden).
    int ShownCells() const { return shown_; }

    void Awake() override;
    void Update() override;

private:
    static int FirstEmptyOr(const DisplayStandBuilding& stand, int fallback);
    ItemCell* Cell(int i);
    void RefreshSlots(DisplayStandBuilding& stand);
    void RefreshGrid();

    engine::Weak<DisplayStandBuilding> stand_;
    int slot_ = 0;
    std::vector<ItemCell*> cells_;
    int shown_ = 0;
};

}  // namespace game
