// The code-built look of the warehouse: tabs along the top, the summary
// line, a scrolling grid at the left and the detail card at the right.
#include "Ads/AdButton.h"
#include "UI/UIKit.h"
#include "UI/WarehouseCell.h"
#include "UI/WarehousePanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Looks the text up by the child name "Label". The result is null when that child or its TextLabel
// is absent, so callers test it before use.
engine::TextLabel* LabelOf(engine::Button* b) {
    if (auto* l = b->transform().Find("Label")) return l->gameObject().GetComponent<engine::TextLabel>();
    return nullptr;
}

}  // namespace

// Builds the panel under layer and stores pointers to the parts that WarehousePanel updates later.
// Click handlers are not attached here: Awake adds those of the tabs and the close button, and the
// detail methods add those of the action buttons for each item they draw.
WarehousePanel* WarehousePanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "WarehousePanel", {1640, 960});
    auto* p = s.root->AddComponent<WarehousePanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // Tabs.
    static const char* names[kTabCount] = {"材料", "道具", "鱼饵", "渔获", "鱼竿", "图鉴"};
    // A button's position in tabButtons is the number its click passes to SetTab, so the captions
    // must stay in the order of the tab values that Rebuild switches on.
    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* b = UIKit::TextButton(win, std::string("Tab") + std::to_string(i), names[i], p->tabOff);
        // A step of 178 with a width of 166 leaves gaps of 12; the offsets run from 40 for the
        // first tab to 930 for the sixth.
        b->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {40 + i * 178.0f, -100}, {166, 72});
        if (engine::TextLabel* l = LabelOf(b)) {
            l->SetFontSize(30);
            l->SetColor(UIKit::InkColor());
        }
        p->tabButtons.push_back(b);
        p->tabImages.push_back(b->gameObject().GetComponent<engine::Image>());
    }

    p->resourcesText = UIKit::Label(win, "Summary", "", 28, UIKit::SoftInkColor(), TextAnchor::MiddleLeft, true);
    p->resourcesText->SetRichText(true);
    p->resourcesText->Rect()->Place({0, 1}, {44, -186}, {860, 44});

    // The grid.
    engine::RectTransform& view = UIKit::Element(win, "Scroll", {0, 1}, {24, -236}, {860, 700});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    hit->SetColor({0.9f, 0.88f, 0.82f, 0.6f});
    view.gameObject().AddComponent<engine::RectMask>();
    p->scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& cells = engine::UIBuild::CreateElement(view.gameObject(), "Grid");
    // Spans the width of the view and hangs from its top edge. With the pivot at the top, added
    // height extends the grid downward and the first row stays in place.
    cells.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* layout = cells.gameObject().AddComponent<engine::GridLayoutGroup>();
    // Five columns just fit the 860 of the view: 5 × 150 for cells, 4 × 16 for gaps and 2 × 22 for
    // padding make 858. A larger cell, gap or padding drops the grid to four.
    layout->cellSize = {WarehouseCell::kSize, WarehouseCell::kSize};
    layout->spacing = {16, 16};
    layout->padding.left = layout->padding.right = 22;
    layout->padding.top = layout->padding.bottom = 18;
    cells.gameObject().AddComponent<engine::ContentSizeFitter>();
    p->scroll->SetContent(&cells);
    p->grid = &cells;
    // A child of the view and not of the grid, so the layout group does not place it as one more
    // cell.
    p->emptyText = UIKit::Label(view.gameObject(), "Empty", "", 32, UIKit::SoftInkColor(), TextAnchor::MiddleCenter);
    p->emptyText->SetWrap(true);
    p->emptyText->Rect()->Place({0.5f, 0.5f}, {0, 0}, {760, 200});

    // The detail card.
    engine::Image* card = UIKit::Panel(win, "Detail", {0.12f, 0.15f, 0.23f, 0.96f}, 26);
    card->Rect()->Place({1, 1}, {-24, -186}, {700, 750});
    engine::GameObject& d = card->gameObject();
    // ShowDetail switches this one object to show or hide the card with everything in it.
    p->detail = &d;
    p->detailFrame = UIKit::Panel(d, "Frame", {1, 1, 1, 1}, 28);
    p->detailFrame->Rect()->Place({0, 1}, {32, -32}, {180, 180});
    engine::Image* face = UIKit::Panel(p->detailFrame->gameObject(), "Face", {0.08f, 0.1f, 0.16f, 1}, 22);
    face->Rect()->Stretch(7, 7, 7, 7);
    p->detailIcon = UIKit::Icon(p->detailFrame->gameObject(), "Icon", "wood", 124);
    p->detailName = UIKit::Label(d, "Name", "", 40, {1, 1, 1, 1}, TextAnchor::MiddleLeft, true);
    p->detailName->SetRichText(true);
    p->detailName->Rect()->Place({0, 1}, {240, -52}, {430, 60});
    p->detailInfo = UIKit::Label(d, "Info", "", 26, {0.75f, 0.8f, 0.9f, 1}, TextAnchor::UpperLeft);
    p->detailInfo->SetRichText(true);
    p->detailInfo->SetWrap(true);
    p->detailInfo->Rect()->Place({0, 1}, {240, -124}, {430, 90});
    p->detailDesc = UIKit::Label(d, "Desc", "", 28, {0.92f, 0.95f, 1, 1}, TextAnchor::UpperLeft);
    // The fish and codex descriptions contain sprite, size and colour tags, which would appear as
    // raw text without this.
    p->detailDesc->SetRichText(true);
    p->detailDesc->SetWrap(true);
    p->detailDesc->Rect()->Place({0, 1}, {36, -244}, {628, 300});

    // Both captions start empty; Action fills them in. Two buttons of 300 set 36 in from the sides
    // of the 700 card leave 28 between them.
    p->actionA = UIKit::TextButton(d, "ActionA", "", UIKit::Green());
    p->actionA->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0}, {36, 136}, {300, 92});
    p->actionAText = LabelOf(p->actionA);
    p->actionB = UIKit::TextButton(d, "ActionB", "", UIKit::Orange());
    p->actionB->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-36, 136}, {300, 92});
    p->actionBText = LabelOf(p->actionB);
    for (engine::TextLabel* l : {p->actionAText, p->actionBText})
        if (l) {
            // Upgrade and treasure sale captions carry a gold sprite tag.
            l->SetRichText(true);
            l->SetFontSize(30);
        }
    engine::Button* ad = UIKit::TextButton(d, "AdAction", "免费升级", UIKit::Blue());
    ad->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 28}, {628, 84});
    p->adAction = ad->gameObject().AddComponent<AdButton>();
    // ShowRodDetail passes the same placement and the same 1800 seconds again whenever it offers
    // the ad, so a change belongs in both places.
    p->adAction->placement = AdPlacement::RodUpgrade;
    p->adAction->cooldownSeconds = 1800;
    if (engine::TextLabel* l = LabelOf(ad)) p->adAction->label = engine::Weak<engine::TextLabel>(l);

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
