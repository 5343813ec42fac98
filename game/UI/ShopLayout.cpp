// The code-built look of the shop: tabs and 老莫's line along the top, the
// item grid with its detail card (rods and bait), or the five sale buttons
// with the summary (sell tab).
#include "Ads/AdButton.h"
#include "Data/QualityInfo.h"
#include "UI/ShopPanel.h"
#include "UI/UIKit.h"
#include "UI/WarehouseCell.h"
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

// Looks the text up by the child name "Label" and gives null when the button has no such child, so
// the callers below test the result before they style it.
engine::TextLabel* LabelOf(engine::Button* b) {
    if (auto* l = b->transform().Find("Label")) return l->gameObject().GetComponent<engine::TextLabel>();
    return nullptr;
}

}  // namespace

// Builds the whole object tree once and stores each part in the panel's fields. Awake attaches
// handlers only to the parts that are set when it runs, and texts left empty here are filled later
// by OnOpened, ShowDetail and RefreshSell.
ShopPanel* ShopPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "ShopPanel", {1640, 960});
    auto* p = s.root->AddComponent<ShopPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    static const char* names[kTabCount] = {"鱼竿", "鱼饵", "卖鱼"};
    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* b = UIKit::TextButton(win, std::string("Tab") + std::to_string(i), names[i], p->tabOff);
        // A step of 190 with a width of 176 leaves gaps of 14: the tabs start at 40, 230 and 420
        // and the last ends at 596, clear of the greeting at 640.
        b->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {40 + i * 190.0f, -100}, {176, 72});
        if (engine::TextLabel* l = LabelOf(b)) {
            l->SetFontSize(30);
            l->SetColor(UIKit::InkColor());
        }
        // The position in both lists is the tab number: Awake passes it to SetTab, which compares
        // it with the current tab to colour the images. The two lists must therefore grow together
        // and in tab order.
        p->tabButtons.push_back(b);
        p->tabImages.push_back(b->gameObject().GetComponent<engine::Image>());
    }
    p->greetingText = UIKit::Label(win, "Greeting", "", 28, UIKit::SoftInkColor(), TextAnchor::MiddleLeft);
    p->greetingText->SetRichText(true);
    p->greetingText->SetWrap(true);
    p->greetingText->Rect()->Place({0, 1}, {640, -100}, {940, 72});

    // Rods and bait: the grid and the detail card.
    engine::RectTransform& root = UIKit::Element(win, "GridRoot", {0.5f, 0}, {0, 24}, {1592, 750});
    // Rods and bait share this root, so SetTab switches it off only for the sell tab.
    p->gridRoot = &root.gameObject();
    // The view takes the top 640 of the root's 750 and the ad button the bottom 90, which leaves
    // 20 between them.
    engine::RectTransform& view = UIKit::Element(root.gameObject(), "Scroll", {0, 1}, {0, 0}, {860, 640});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    hit->SetColor({0.9f, 0.88f, 0.82f, 0.6f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& cells = engine::UIBuild::CreateElement(view.gameObject(), "Grid");
    // Anchored across the view's top edge with a zero size delta, the grid takes the view's width.
    // The pivot at the top makes added rows extend downwards, while the fitter supplies the height
    // that the scroll rect needs.
    cells.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* layout = cells.gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {WarehouseCell::kSize, WarehouseCell::kSize};
    layout->spacing = {16, 16};
    layout->padding.left = layout->padding.right = 22;
    layout->padding.top = layout->padding.bottom = 18;
    cells.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&cells);
    p->grid = &cells;
    engine::Button* ad = UIKit::TextButton(root.gameObject(), "BaitAd", "免费鱼饵", UIKit::Blue());
    ad->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0}, {0, 0}, {860, 90});
    // The button sits under the shared grid root, so SetTab has to hide it separately when the
    // rods are shown.
    p->baitAd = ad->gameObject().AddComponent<AdButton>();
    p->baitAd->placement = AdPlacement::BaitPack;
    if (engine::TextLabel* l = LabelOf(ad)) p->baitAd->label = engine::Weak<engine::TextLabel>(l);

    // Under the detail card, the same box asks for a pick, so the right
    // half of the window is never blank before anything is chosen.
    engine::Image* idle = UIKit::Panel(root.gameObject(), "DetailIdle", {0.12f, 0.15f, 0.23f, 0.55f}, 26);
    idle->Rect()->Place({1, 1}, {0, 0}, {700, 750});
    UIKit::Icon(idle->gameObject(), "Icon", "gold", 150, {0.5f, 0.5f}, {0, 70});
    engine::TextLabel* idleText = UIKit::Label(idle->gameObject(), "Text", ShopPanel::kPickHint, 34, {1, 1, 1, 0.9f}, TextAnchor::MiddleCenter);
    idleText->Rect()->Place({0.5f, 0.5f}, {0, -70}, {620, 60});

    // Created after the idle box and with the same place and size, so the card lies over it when
    // shown and uncovers the hint when hidden.
    engine::Image* card = UIKit::Panel(root.gameObject(), "Detail", {0.12f, 0.15f, 0.23f, 0.96f}, 26);
    card->Rect()->Place({1, 1}, {0, 0}, {700, 750});
    engine::GameObject& d = card->gameObject();
    p->detail = &d;
    p->detailFrame = UIKit::Panel(d, "Frame", {1, 1, 1, 1}, 28);
    p->detailFrame->Rect()->Place({0, 1}, {32, -32}, {180, 180});
    engine::Image* face = UIKit::Panel(p->detailFrame->gameObject(), "Face", {0.08f, 0.1f, 0.16f, 1}, 22);
    // The inset of 7 on each side leaves a dark face of 166 inside the 180 frame. ShowDetail tints
    // the frame, so the quality colour shows as a thin ring around the icon.
    face->Rect()->Stretch(7, 7, 7, 7);
    p->detailIcon = UIKit::Icon(p->detailFrame->gameObject(), "Icon", "hook", 124);
    p->detailName = UIKit::Label(d, "Name", "", 40, {1, 1, 1, 1}, TextAnchor::MiddleLeft, true);
    p->detailName->SetRichText(true);
    p->detailName->Rect()->Place({0, 1}, {240, -90}, {430, 60});
    p->detailDesc = UIKit::Label(d, "Desc", "", 28, {0.92f, 0.95f, 1, 1}, TextAnchor::UpperLeft);
    p->detailDesc->SetRichText(true);
    p->detailDesc->SetWrap(true);
    // The text box ends 574 below the card's top (244 + 330) and the buy button begins at 614 (750
    // - 36 - 100), so a taller text box has 40 to spare.
    p->detailDesc->Rect()->Place({0, 1}, {36, -244}, {628, 330});
    p->buyButton = UIKit::TextButton(d, "Buy", "", UIKit::Green());
    p->buyButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 36}, {628, 100});
    p->buyImage = p->buyButton->gameObject().GetComponent<engine::Image>();
    p->buyText = LabelOf(p->buyButton);
    if (p->buyText) {
        p->buyText->SetRichText(true);
        p->buyText->SetFontSize(32);
    }
    // The card starts hidden because nothing is picked yet; ShowDetail switches it on.
    d.SetActive(false);

    // Sell: one button per quality and the summary.
    engine::RectTransform& sell = UIKit::Element(win, "SellRoot", {0.5f, 0}, {0, 24}, {1592, 750});
    p->sellRoot = &sell.gameObject();
    for (int q = 0; q < kQualityCount; ++q) {
        engine::Button* b = UIKit::TextButton(sell.gameObject(), "Sell" + std::to_string(q), "",
                                              QualityInfo::Color(static_cast<ItemQuality>(q)));
        // Steps of 318 with a width of 298 leave gaps of 20. The fifth button runs from 1280 to
        // 1578, just inside the root's 1592.
        b->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {8 + q * 318.0f, -40}, {298, 200});
        engine::TextLabel* l = LabelOf(b);
        if (l) {
            l->SetRichText(true);
            l->SetFontSize(30);
            l->SetWrap(true);
        }
        p->sellQuality.push_back(b);
        // Pushed even when null, so that the index stays equal to the quality number; RefreshSell
        // skips the null entries.
        p->sellQualityText.push_back(l);
    }
    p->sellSummary = UIKit::Label(sell.gameObject(), "Summary", "", 32, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
    p->sellSummary->SetRichText(true);
    p->sellSummary->SetWrap(true);
    p->sellSummary->Rect()->Place({0.5f, 0.5f}, {0, -80}, {1400, 200});
    sell.gameObject().SetActive(false);

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    // This button is put on a plain panel instead of coming from TextButton, so its image is made
    // a raycast target by hand.
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
