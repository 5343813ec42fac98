/*
 * Fills a popup with achievement rows and turns taps into claims. Opening subscribes to the
 * manager's change event and rebuilds; a claim afterwards touches no widget itself but goes to the
 * manager, whose event leads back to Rebuild, which reads all progress afresh. The pooled rows,
 * the chosen tab and the shown count carry over from one rebuild to the next. Callbacks hold weak
 * handles, so one that outlives the panel does nothing.
 */
#include "UI/AchievementPanel.h"

#include <algorithm>

#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Data/AchCategoryInfo.h"
#include "Data/AchievementDef.h"
#include "UI/AchievementRow.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

// Does nothing when there is no game manager or it has no UI, so callers need no check of their
// own.
void ShowToast(const std::string& text) {
    if (GameManager* hub = GameManager::I())
        if (UIManager* ui = hub->UI()) ui->ShowToast(text, AchievementPanel::kToastSeconds);
}

}  // namespace

// Looked up on each call rather than cached, so callers must test the result for null each time.
AchievementManager* AchievementPanel::M() const {
    GameManager* hub = GameManager::I();
    return hub ? hub->Achievements() : nullptr;
}

// Listeners are added here alone: a button assigned to the panel after this has run stays without
// one.
void AchievementPanel::Awake() {
    UIPopup::Awake();
    engine::Weak<AchievementPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (AchievementPanel* p = self.Get()) p->Close();
        });
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        // A missing button is skipped but keeps its number: with tabButtons[2] null, tabButtons[3]
        // still chooses tab 3.
        if (!tabButtons[i]) continue;
        const int k = static_cast<int>(i);
        tabButtons[i]->OnClick().AddListener([self, k] {
            if (AchievementPanel* p = self.Get()) p->ChooseTab(k);
        });
    }
    if (claimAllButton)
        claimAllButton->OnClick().AddListener([self] {
            if (AchievementPanel* p = self.Get()) p->ClaimAll();
        });
}

// Covers a panel destroyed while open, when the subscription would otherwise stay with the
// manager.
void AchievementPanel::OnDestroy() {
    Unsubscribe();
    UIPopup::OnDestroy();
}

void AchievementPanel::OnOpened() {
    // Open on an open panel calls this again: subscribe once.
    Unsubscribe();
    if (AchievementManager* m = M()) {
        engine::Weak<AchievementPanel> self(this);
        handler_ = m->Changed.Add([self] {
            if (AchievementPanel* p = self.Get()) p->OnChanged();
        });
        // Remembers the manager that issued handler_, since the id means something only to that
        // manager's event.
        subscribed_ = engine::Weak<AchievementManager>(m);
    }
    Rebuild(true);
}

void AchievementPanel::OnClosed() { Unsubscribe(); }

// Safe to repeat: the first call empties the weak handle, so a second finds no manager and removes
// nothing. A manager already destroyed is skipped the same way. OnOpened relies on this to drop an
// old subscription before adding a new one.
void AchievementPanel::Unsubscribe() {
    if (AchievementManager* m = subscribed_.Get()) m->Changed.Remove(handler_);
    subscribed_ = engine::Weak<AchievementManager>();
    handler_ = 0;
}

void AchievementPanel::OnChanged() {
    if (IsOpen()) Rebuild(false);
}

// The limit comes from the category table, not from the number of buttons, so a tab can be chosen
// from code even if its button is missing. Choosing the current tab again still clicks, rebuilds
// and scrolls up.
void AchievementPanel::ChooseTab(int tab) {
    const int tabs = 1 + static_cast<int>(AchCategoryInfo::All.size());
    if (tab < 0 || tab >= tabs) return;
    UISound::Play("click", 0.7f, 0.05f);
    tab_ = tab;
    Rebuild(true);
}

// Works from the manager's data alone, without the panel's state. The results point into the
// vector that All() gives, so that vector must stay in place for as long as rows are bound to
// them.
std::vector<const AchievementDef*> AchievementPanel::Listed(const AchievementManager& m, int tab) {
    // 1.–2. The tab's achievements with their catalogue positions.
    struct Entry {
        const AchievementDef* a;
        size_t index;
        int state;  // 0 claimable, 1 in progress, 2 claimed
        float progress;
    };
    std::vector<Entry> entries;
    const std::vector<AchievementDef>& all = m.All();
    for (size_t i = 0; i < all.size(); ++i) {
        const AchievementDef* a = &all[i];
        // Category values start at 0 and tab 0 is taken, hence the shift by one: category 2 is
        // listed under tab 3.
        if (tab != 0 && static_cast<int>(a->category) + 1 != tab) continue;
        const bool done = m.IsDone(a);
        const bool claimed = m.IsClaimed(a);
        // Claimed is tested first, because a claimed achievement may also count as done and must
        // not sort among the claimable ones.
        entries.push_back({a, i, claimed ? 2 : done ? 0 : 1, m.Progress01(a)});
    }
    // 3. A total order: state, then progress (in progress only), then position.
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.state != y.state) return x.state < y.state;
        if (x.state == 1 && x.progress != y.progress) return x.progress > y.progress;
        return x.index < y.index;
    });
    std::vector<const AchievementDef*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.a);
    return out;
}

// Returns null for a category outside the icon list, so a short list costs a row its picture and
// nothing more.
const engine::Sprite* AchievementPanel::CategoryIcon(int category) const {
    if (category < 0 || category >= static_cast<int>(categoryIcons.size())) return nullptr;
    return categoryIcons[static_cast<size_t>(category)];
}

// Reads the manager and brings every widget in line with it, so it can be called at any time and
// as often as needed. Without a manager it returns at once and leaves the widgets as they were.
void AchievementPanel::Rebuild(bool resetScroll) {
    AchievementManager* m = M();
    if (!m) return;
    const std::vector<const AchievementDef*> listed = Listed(*m, tab_);

    // 4. Enough rows, bound in order; the rest hidden.
    engine::Scene* scene = engine::Scene::Current();
    const engine::Template& tmpl = rowTemplate ? *rowTemplate : AchievementRow::DefaultTemplate();
    // Rows go directly under the panel when no content element was assigned.
    engine::Transform* parent = content ? &content->transform() : &transform();
    // Only the shortfall is made: with 12 rows in the pool and 15 achievements listed, three are
    // added. Without a current scene none can be made, and the list is cut to the rows at hand.
    while (scene && rows_.size() < listed.size()) {
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        AchievementRow* row = go ? go->GetComponent<AchievementRow>() : nullptr;
        // A template that yields no row component must end the loop: rows_ would never grow and
        // the condition would stay true. The useless copy is destroyed first.
        if (!row) {
            if (go) scene->Destroy(go);
            break;
        }
        go->SetName("Row" + std::to_string(rows_.size()));
        rows_.push_back(row);
    }
    engine::Weak<AchievementPanel> self(this);
    // Recounted from zero; it ends as the smaller of the pool size and the list length.
    shown_ = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        AchievementRow* row = rows_[i];
        const bool show = i < listed.size();
        // Hidden rows are not bound again; they keep their last achievement until a longer list
        // needs them.
        row->gameObject().SetActive(show);
        if (!show) continue;
        ++shown_;
        const AchievementDef* a = listed[i];
        // Both callbacks lead to Claim and differ only in the multiplier, 1 for the plain button
        // and 2 for the doubled offer. Each is given the achievement by the row, so neither
        // depends on the row's index.
        row->Bind(
            a, *m, CategoryIcon(static_cast<int>(a->category)),
            [self](const AchievementDef* d) {
                if (AchievementPanel* p = self.Get()) p->Claim(d, 1);
            },
            [self](const AchievementDef* d) {
                if (AchievementPanel* p = self.Get()) p->Claim(d, 2);
            });
    }

    // 5. Tabs: chosen look and the claimable count in red.
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        const int k = static_cast<int>(i);
        if (i < tabImages.size() && tabImages[i]) {
            tabImages[i]->SetSprite(k == tab_ ? tabOn : tabOff);
            tabImages[i]->SetColor(k == tab_ ? tabOnColor : tabOffColor);
        }
        if (i >= tabTexts.size() || !tabTexts[i]) continue;
        // Counted over the whole catalogue for each tab, not over the listed rows, so tabs that
        // are not chosen show their counts too.
        int claimable = 0;
        for (const AchievementDef& a : m->All())
            if ((k == 0 || static_cast<int>(a.category) + 1 == k) && m->IsDone(&a) && !m->IsClaimed(&a)) ++claimable;
        const std::string name = k == 0 ? std::string(kAllTab) : AchCategoryInfo::Name(static_cast<AchCategory>(k - 1));
        // A count of zero leaves the bare name, without a red 0.
        tabTexts[i]->SetText(claimable > 0 ? engine::Format(kTabCount, name, claimable) : name);
    }

    // 6.–7.
    if (summaryText) summaryText->SetText(engine::Format(kSummary, m->DoneCount(), m->Total(), m->ClaimableCount()));
    // This changes only the look. The button stays pressable when unlit, and ClaimAll answers such
    // a press with the error sound.
    claimAllLit_ = m->ClaimableCount() > 0;
    if (claimAllImage) {
        claimAllImage->SetSprite(claimAllLit_ ? btnOn : btnOff);
        claimAllImage->SetColor(claimAllLit_ ? btnOnColor : btnOffColor);
    }
    // 8.
    if (resetScroll && scroll) scroll->SetToTop();
}

// Rebuild shows rows from the front of the pool without gaps, so the first shown_ entries are
// exactly the visible ones. The min keeps the range inside the pool.
std::vector<AchievementRow*> AchievementPanel::ShownRows() const {
    return {rows_.begin(), rows_.begin() + std::min<size_t>(static_cast<size_t>(shown_), rows_.size())};
}

// The manager decides whether the claim is valid; when it refuses, nothing is heard or shown. The
// toast must use the same mul as the claim, or it would name a different amount from the one paid.
void AchievementPanel::Claim(const AchievementDef* a, float mul) {
    AchievementManager* m = M();
    if (!m || !a || !m->Claim(a, mul)) return;
    UISound::Play("coin", 1.0f, 0.05f);
    ShowToast(kGotToast + m->RewardText(a, mul));
}

// A missing manager counts as zero claims and so takes the same path as having nothing to claim:
// the error sound and no toast.
void AchievementPanel::ClaimAll() {
    AchievementManager* m = M();
    const int n = m ? m->ClaimAll() : 0;
    if (n <= 0) {
        UISound::Play("error", 1.0f, 0.05f);
        return;
    }
    UISound::Play("levelUp", 1.0f, 0.05f);
    ShowToast(engine::Format(kClaimAllToast, n));
}

// Builds the widgets and fills the same public fields an authored panel would set. The click
// listeners are not added here but in Awake, which reads those fields.
AchievementPanel* AchievementPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "AchievementPanel", {1500, 960});
    auto* p = s.root->AddComponent<AchievementPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // Tabs across the top.
    const size_t tabs = 1 + AchCategoryInfo::All.size();
    const float tabWidth = 146, tabGap = 10;
    // Centres the strip in the 1500 wide window. Nine tabs, for instance, take 9 * 146 + 8 * 10 =
    // 1394, which leaves 53 on each side; the second tab then starts at 53 + 156 = 209.
    const float rowWidth = tabs * tabWidth + (tabs - 1) * tabGap;
    for (size_t i = 0; i < tabs; ++i) {
        engine::Image* face = engine::UIBuild::CreatePanel(win, "Tab" + std::to_string(i), UIKit::Grey(), 20);
        face->Rect()->Place({0, 1}, {(1500 - rowWidth) / 2 + i * (tabWidth + tabGap), -104}, {tabWidth, 62});
        face->SetRaycastTarget(true);
        auto* b = face->gameObject().AddComponent<engine::Button>();
        b->SetTargetGraphic(face);
        face->gameObject().AddComponent<ButtonFeedback>();
        engine::TextLabel* t = UIKit::Label(face->gameObject(), "Label", "", 28, {1, 1, 1, 1}, TextAnchor::MiddleCenter,
                                            true);
        t->SetRichText(true);
        t->Rect()->Stretch(4, 0, 4, 0);
        // Button, image and label are appended in the same pass, so one index finds all three
        // parts of a tab.
        p->tabButtons.push_back(b);
        p->tabImages.push_back(face);
        p->tabTexts.push_back(t);
    }
    // The tabOn and tabOff sprites stay null here, so the tint alone marks the chosen tab.
    p->tabOnColor = {0.98f, 0.72f, 0.26f, 1};
    p->tabOffColor = {0.24f, 0.33f, 0.46f, 1};
    // The order matters: CategoryIcon uses the category's value as the index into this list.
    for (const char* icon : {"arrow", "hook", "building", "people", "shark", "anchor", "fish", "tech"})
        p->categoryIcons.push_back(engine::Sprites::Get(icon));

    // The rows scroll in a column.
    engine::RectTransform& view = engine::UIBuild::CreateElement(win, "Scroll");
    // The insets clear what lies above and below: the tabs end 104 + 62 = 166 from the top, and
    // the claim-all button reaches 26 + 88 = 114 from the bottom.
    view.Stretch(30, 130, 30, 184);
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    // Almost transparent: it is there to catch drags in the gaps and on the rows, whose
    // backgrounds take no raycasts.
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& rows = engine::UIBuild::CreateElement(view.gameObject(), "Content");
    // Anchored and pivoted at the top edge, so the column grows downwards as rows are added and
    // its first row stays put.
    rows.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* column = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 12;
    // The layout only positions the rows; they keep the size their template gave them.
    column->controlChildHeight = false;
    column->controlChildWidth = false;
    column->childAlignment = TextAnchor::UpperCenter;
    column->padding.top = column->padding.bottom = 6;
    rows.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&rows);
    p->scroll = scroll;
    p->content = &rows;

    // The summary and the claim-all button along the bottom.
    p->summaryText = UIKit::Label(win, "Summary", "", 34, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    p->summaryText->SetRichText(true);
    p->summaryText->Rect()->Place({0, 0}, {50, 30}, {900, 80});
    engine::Button* all = UIKit::TextButton(win, "ClaimAll", kClaimAll, UIKit::Green());
    all->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-40, 26}, {300, 88});
    p->claimAllButton = all;
    p->claimAllImage = all->gameObject().GetComponent<engine::Image>();
    p->claimAllImage->ClearGradient();  // the face is tinted by state
    p->btnOnColor = UIKit::Green();
    p->btnOffColor = UIKit::Grey();

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
