/*
 * Shows the configured relics as a grid of slots beside one detail card, reading levels and
 * bonuses from the hub's relic manager at each redraw. Opening builds the slots if there are none,
 * settles the selection and calls Refresh; a press on a slot arrives in Select, which changes the
 * selection and calls Refresh again. Refresh works from slots_ and selected_, so both must be up
 * to date before it runs. Without a relic manager levels count as 0 and the totals show the
 * no-bonus text.
 */
#include "UI/RelicPanel.h"

#include <algorithm>

#include "Ads/AdService.h"
#include "Core/GameManager.h"
#include "Data/GameConfig.h"
#include "Data/RelicDefinition.h"
#include "Data/RelicInfo.h"
#include "Relics/RelicManager.h"
#include "UI/HUD.h"
#include "UI/RelicSlot.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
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

// Tint of the detail icon while the selected relic's level is 0; an owned relic's icon gets plain
// white instead.
constexpr glm::vec4 kSilhouette{0.08f, 0.1f, 0.14f, 0.85f};

RelicManager* Relics() {
    GameManager* hub = GameManager::I();
    return hub ? hub->Relics() : nullptr;
}

// Level 0 means "not owned" throughout the panel. A missing manager or a null definition gives the
// same answer, so callers need no checks of their own.
int LevelOf(const RelicDefinition* d) {
    RelicManager* r = Relics();
    return r && d ? r->Level(d) : 0;
}

// Keeps a multi-line effect on the single "next level" line: "A\nB" becomes "A  B".
std::string ReplaceBreaks(std::string s) {
    std::string out;
    for (char ch : s) {
        if (ch == '\n')
            out += "  ";
        else
            out += ch;
    }
    return out;
}

}  // namespace

void RelicPanel::Awake() {
    UIPopup::Awake();
    engine::Weak<RelicPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (RelicPanel* p = self.Get()) p->Close();
        });
}

// The pointers are borrowed from the hub's configuration, which keeps ownership. The slots and
// selected_ hold on to them, so the definitions must stay alive as long as the panel uses them.
std::vector<const RelicDefinition*> RelicPanel::SlotOrder() {
    std::vector<const RelicDefinition*> out;
    GameManager* hub = GameManager::I();
    if (!hub) return out;
    for (const auto& d : hub->Config().relics)
        if (d) out.push_back(d.get());
    // Quality is compared by its enum value. Within one quality, ids compare as text, not as
    // numbers: "r10" comes before "r2".
    std::stable_sort(out.begin(), out.end(), [](const RelicDefinition* a, const RelicDefinition* b) {
        if (a->quality != b->quality) return static_cast<int>(a->quality) < static_cast<int>(b->quality);
        return a->id < b->id;  // std::string compares bytes: ordinal order
    });
    return out;
}

void RelicPanel::OnOpened() {
    // 1.
    GameManager* hub = GameManager::I();
    // The relic reveal popup reads the same flag: once it is set, that popup no longer asks for
    // its hint towards this panel.
    if (hub && hub->HasSave()) hub->Save().relicPanelOpened = true;
    if (hub && hub->UI() && hub->UI()->hud) hub->UI()->hud->ClearRelicBadge();
    // 2.
    if (slots_.empty()) BuildSlots();
    // 3.
    if (!selected_ && !slots_.empty()) {
        // The first slot is the fallback, and the loop replaces it with the first owned relic in
        // slot order. Levels 0, 0, 3, 1 select the third slot. A selection from an earlier opening
        // is kept, as this block is then skipped.
        selected_ = slots_.front()->Def();
        for (RelicSlot* s : slots_)
            if (LevelOf(s->Def()) > 0) {
                selected_ = s->Def();
                break;
            }
    }
    // 4.
    Refresh();
}

void RelicPanel::OnClosed() {
    if (AdService* ads = AdService::I()) ads->TryInterstitial("relic_panel");
}

void RelicPanel::BuildSlots() {
    engine::Scene* scene = engine::Scene::Current();
    // Returning here leaves slots_ empty, so the next opening tries to build again.
    if (!scene) return;
    const engine::Template& tmpl = slotTemplate ? *slotTemplate : RelicSlot::DefaultTemplate();
    // Without an authored grid the slots become direct children of the panel.
    engine::Transform* parent = grid ? &grid->transform() : &transform();
    engine::Weak<RelicPanel> self(this);
    for (const RelicDefinition* d : SlotOrder()) {
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        RelicSlot* slot = go ? go->GetComponent<RelicSlot>() : nullptr;
        if (!slot) {
            // An instance without a RelicSlot cannot be bound or refreshed, so it is removed
            // instead of staying in the grid as a dead cell.
            if (go) scene->Destroy(go);
            continue;
        }
        go->SetName("Slot_" + d->id);
        // The slot reports its own relic back. The weak reference turns the call into nothing if
        // the panel is gone by then.
        slot->Bind(d, [self](const RelicDefinition* relic) {
            if (RelicPanel* p = self.Get()) p->Select(relic);
        });
        slots_.push_back(slot);
    }
}

std::string RelicPanel::EffectLine(const RelicDefinition& d, int level) {
    std::string s = d.EffectText(level);
    // With a maximum of 5, level 2 gives its own text followed by that of level 3, while level 5
    // gives its own text alone.
    if (level < RelicManager::MaxLevelOf(d)) s += kNextHead + ReplaceBreaks(d.EffectText(level + 1)) + kNextTail;
    return s;
}

std::string RelicPanel::TotalsText() {
    RelicManager* r = Relics();
    std::string s;
    if (r)
        for (int i = 0; i < RelicManager::kStatCount; ++i) {
            // The cast relies on the RelicStat values running from 0 to kStatCount - 1 without
            // gaps.
            const RelicStat stat = static_cast<RelicStat>(i);
            const float bonus = r->Bonus(stat);
            // Written as a negation so that a NaN bonus is skipped along with zero and negative
            // ones.
            if (!(bonus > 0)) continue;
            // The separator goes in only once there is an earlier entry, so the text neither
            // starts nor ends with one.
            if (!s.empty()) s += kTotalsJoin;
            s += RelicInfo::Describe(stat, bonus);
        }
    return s.empty() ? std::string(kNoBonus) : s;
}

// With nothing selected, step 3 is skipped and the detail card keeps its previous content.
void RelicPanel::Refresh() {
    RelicManager* r = Relics();
    // 1.
    for (RelicSlot* s : slots_) s->Refresh(LevelOf(s->Def()), s->Def() == selected_);
    // 2.
    if (progressText) progressText->SetText(engine::Format(kProgress, r ? r->OwnedCount() : 0, slots_.size()));
    // 3.
    if (const RelicDefinition* d = selected_) {
        const glm::vec4 c = RelicInfo::QualityColor(d->quality);
        const int level = LevelOf(d);
        const bool owned = level > 0;
        if (detailIcon) {
            detailIcon->SetSprite(RelicSlot::IconOf(*d));
            detailIcon->SetColor(owned ? glm::vec4(1) : kSilhouette);
        }
        // The frame and the quality label take the quality's colour even for a relic not found
        // yet; only its name, effect and flavour are held back.
        if (detailFrame) detailFrame->SetColor(c);
        if (detailName)
            detailName->SetText(owned ? engine::Format(kName, d->displayName, level, d->maxLevel)
                                      : std::string(kUnknownName));
        if (detailQuality) {
            detailQuality->SetText(RelicInfo::QualityName(d->quality));
            detailQuality->SetColor(c);
        }
        if (detailEffect) detailEffect->SetText(owned ? EffectLine(*d, level) : std::string(kWhereFound));
        // The label is cleared for an unowned relic, or it would still show the flavour of the one
        // selected before.
        if (detailFlavor) detailFlavor->SetText(owned ? d->flavor : std::string());
    }
    // 4.
    if (totalsText) totalsText->SetText(TotalsText());
}

void RelicPanel::Select(const RelicDefinition* relic) {
    // Set before Refresh, which compares each slot with selected_ and fills the detail card from
    // it.
    selected_ = relic;
    UISound::Play("click", 1.0f, 0.05f);
    Refresh();
    if (detailIcon) Tween::Punch(&detailIcon->transform(), 0.25f, 0.25f, true);
}

RelicPanel* RelicPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "RelicPanel", {1640, 960});
    auto* p = s.root->AddComponent<RelicPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    p->progressText = UIKit::Label(win, "Progress", "", 30, UIKit::SoftInkColor(), TextAnchor::MiddleLeft, true);
    p->progressText->Rect()->Place({0, 1}, {44, -96}, {500, 44});

    // The slots in a scrolling grid at the left.
    engine::RectTransform& view = UIKit::Element(win, "Scroll", {0, 1}, {24, -140}, {770, 716});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    // Almost invisible: the image is there to take pointer hits, so a drag that starts in a gap
    // between slots can still scroll.
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& cells = engine::UIBuild::CreateElement(view.gameObject(), "Grid");
    // Spans the width of the view and hangs from its top edge, so added rows extend it downwards.
    cells.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* layout = cells.gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {RelicSlot::kSize, RelicSlot::kSize};
    layout->spacing = {16, 16};
    // Of the view's 770 units, 20 at each side leave 730 for the cells and the 16-unit gaps
    // between them.
    layout->padding.left = layout->padding.right = 20;
    layout->padding.top = layout->padding.bottom = 12;
    // The grid starts with a height of 0; the fitter sizes it to its cells, which gives the scroll
    // rect content to move.
    cells.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&cells);
    p->grid = &cells;

    // The detail card at the right.
    engine::Image* card = UIKit::Panel(win, "Detail", {0.12f, 0.15f, 0.23f, 0.96f}, 26);
    card->Rect()->Place({1, 1}, {-24, -96}, {800, 760});
    engine::GameObject& d = card->gameObject();
    p->detailFrame = UIKit::Panel(d, "Frame", {1, 1, 1, 1}, 30);
    p->detailFrame->Rect()->Place({0.5f, 1}, {0, -36}, {220, 220});
    engine::Image* face = UIKit::Panel(p->detailFrame->gameObject(), "Face", {0.08f, 0.1f, 0.16f, 1}, 24);
    // An inset of 8 in the 220-unit frame leaves a 204-unit face, so the frame's quality colour
    // shows as a rim.
    face->Rect()->Stretch(8, 8, 8, 8);
    p->detailIcon = UIKit::Icon(p->detailFrame->gameObject(), "Icon", "relic", 150);
    p->detailName = UIKit::Label(d, "Name", "", 40, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
    // Needed for the size tag in kName; the effect label below needs it for the colour and size
    // tags around the next level.
    p->detailName->SetRichText(true);
    p->detailName->Rect()->Place({0.5f, 1}, {0, -270}, {740, 56});
    p->detailQuality = UIKit::Label(d, "Quality", "", 30, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
    p->detailQuality->Rect()->Place({0.5f, 1}, {0, -328}, {740, 42});
    p->detailEffect = UIKit::Label(d, "Effect", "", 30, {0.92f, 0.95f, 1, 1}, TextAnchor::UpperCenter);
    p->detailEffect->SetRichText(true);
    p->detailEffect->SetWrap(true);
    p->detailEffect->Rect()->Place({0.5f, 1}, {0, -386}, {720, 200});
    p->detailFlavor = UIKit::Label(d, "Flavor", "", 26, {0.72f, 0.66f, 0.54f, 1}, TextAnchor::UpperCenter);
    p->detailFlavor->SetWrap(true);
    p->detailFlavor->Rect()->Place({0.5f, 0}, {0, 28}, {720, 110});

    // The summed bonuses along the bottom.
    p->totalsText = UIKit::Label(win, "Totals", "", 28, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
    p->totalsText->SetWrap(true);
    p->totalsText->Rect()->Place({0.5f, 0}, {0, 14}, {1560, 80});

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    // Awake attaches the close listener and skips a null field, so this must be set by the time
    // Awake runs.
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
