/*
 * Lists the raft's survivors in pooled rows beside a header of population, food and habitability
 * figures, and carries out what the player asks of each person. Rebuild copies and sorts the
 * roster, binds one row per person and hides the rest; it runs on opening, after a recruit, and
 * when SurvivorsChanged fires while the panel is open. Between rebuilds, Update only refreshes the
 * rows already bound and the header. Row buttons come back as the On... handlers, which act
 * through the SurvivorManager by person id, since the rows hold sorted copies and not the roster's
 * own order.
 */
#include "UI/SurvivorPanel.h"

#include <algorithm>

#include "Ads/AdButton.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/SpecialtyInfo.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/SurvivorManager.h"
#include "UI/AssignPopup.h"
#include "UI/SurvivorRow.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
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

// Looked up on each use and never stored, so callers must handle null: there may be no hub yet, or
// a hub with no roster.
SurvivorManager* Roster() {
    GameManager* hub = GameManager::I();
    return hub ? hub->Survivors() : nullptr;
}

// Silently drops the line when the hub or its UI is missing, so handlers can call it without
// checks.
void ShowToastLine(const std::string& text, float seconds) {
    GameManager* hub = GameManager::I();
    if (hub && hub->UI()) hub->UI()->ShowToast(text, seconds);
}

}  // namespace

// --- Set-up ----------------------------------------------------------------------------

void SurvivorPanel::Awake() {
    UIPopup::Awake();
    // Listeners and the global event can outlive the panel, so they reach it through a weak
    // reference.
    engine::Weak<SurvivorPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (SurvivorPanel* p = self.Get()) p->Close();
        });
    if (recruitButton) {
        recruitButton->SetPlacement(AdPlacement::RecruitSurvivor, -1);
        recruitButton->SetReward([self] {
            if (SurvivorPanel* p = self.Get()) p->Recruit();
        });
    }
    // A closed panel ignores the change, because OnOpened rebuilds the list anyway. The handle is
    // kept so that OnDestroy can unsubscribe.
    changedHandle_ = GameEvents::SurvivorsChanged.Add([self] {
        SurvivorPanel* p = self.Get();
        if (p && p->IsOpen()) p->Rebuild();
    });
}

void SurvivorPanel::OnDestroy() {
    if (changedHandle_ >= 0) GameEvents::SurvivorsChanged.Remove(changedHandle_);
    // Resetting the handle keeps a second call from removing the same subscription again; negative
    // means not subscribed.
    changedHandle_ = -1;
    UIPopup::OnDestroy();
}

void SurvivorPanel::OnOpened() {
    // The rows must exist before the scroll is reset, so the top is that of the new list.
    Rebuild();
    if (scroll) scroll->SetToTop();
}

void SurvivorPanel::Update() {
    if (!IsOpen() || engine::Time::FrameCount() % kRefreshEvery != 0) return;
    // Refreshes rows in place without sorting again, so a person keeps their position until the
    // next Rebuild. Hidden spare rows are skipped.
    for (size_t i = 0; i < visible_ && i < rows_.size(); ++i) rows_[i]->Refresh();
    RefreshHeader();
}

// --- Contents -----------------------------------------------------------------------------

std::vector<SurvivorSave> SurvivorPanel::SortedRoster(const std::vector<SurvivorSave>& people) {
    // Sorts a copy and leaves the roster's own order alone. People at home come before those away,
    // then higher rank, then lower specialty value: a rank 2 at home precedes a rank 5 who is
    // away. The stable sort keeps full ties in roster order, so they don't swap places between
    // rebuilds.
    std::vector<SurvivorSave> out = people;
    std::stable_sort(out.begin(), out.end(), [](const SurvivorSave& a, const SurvivorSave& b) {
        if (a.away != b.away) return !a.away;
        if (a.rank != b.rank) return a.rank > b.rank;
        return static_cast<int>(a.specialty) < static_cast<int>(b.specialty);
    });
    return out;
}

// Brings the rows in line with the roster in four steps: sort the people, grow the row pool, bind
// or hide each row, then update the empty notice and header. A missing roster counts as an empty
// one.
void SurvivorPanel::Rebuild() {
    SurvivorManager* roster = Roster();
    // 1.
    const std::vector<SurvivorSave> people =
        roster ? SortedRoster(roster->People()) : std::vector<SurvivorSave>{};
    // 2.
    engine::Scene* scene = engine::Scene::Current();
    const engine::Template& tmpl = rowTemplate ? *rowTemplate : SurvivorRow::DefaultTemplate();
    // Without an authored content parent, the rows go directly under the panel.
    engine::Transform* parent = content ? &content->transform() : &transform();
    // The pool only grows; with no current scene nothing can be instantiated and the existing rows
    // have to do.
    while (scene && rows_.size() < people.size()) {
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        SurvivorRow* row = go ? go->GetComponent<SurvivorRow>() : nullptr;
        // A template without a SurvivorRow can never fill the pool. The useless object is
        // destroyed and the loop left, as it would otherwise spin forever.
        if (!row) {
            if (go) scene->Destroy(go);
            break;
        }
        go->SetName("Row_" + std::to_string(rows_.size()));
        rows_.push_back(row);
    }
    // 3.
    engine::Weak<SurvivorPanel> self(this);
    // Turns a member function into a row callback that does nothing once the panel is gone. The
    // inner lambda copies self and fn, so it stays valid after Rebuild returns.
    auto handler = [self](void (SurvivorPanel::*fn)(const SurvivorSave&)) {
        return [self, fn](const SurvivorSave& s) {
            if (SurvivorPanel* p = self.Get()) (p->*fn)(s);
        };
    };
    auto icons = [self](Specialty s) -> const engine::Sprite* {
        SurvivorPanel* p = self.Get();
        return p ? p->SpecSprite(s) : nullptr;
    };
    // The smaller of the two counts, since the pool may have stopped short of the roster. With 3
    // people and 5 rows, rows 0 to 2 are bound and rows 3 and 4 are hidden for later use.
    visible_ = std::min(people.size(), rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        SurvivorRow* row = rows_[i];
        const bool shown = i < visible_;
        row->gameObject().SetActive(shown);
        if (!shown) continue;
        // Rows are bound afresh on every rebuild, because sorting may give a row a different
        // person.
        row->Bind(people[i], portraits, icons, handler(&SurvivorPanel::OnAssign), handler(&SurvivorPanel::OnAuto),
                  handler(&SurvivorPanel::OnPromote), handler(&SurvivorPanel::OnKick));
    }
    // 4.
    if (emptyText) emptyText->gameObject().SetActive(people.empty());
    RefreshHeader();
}

// Copies the leading rows, those bound to a person by the last Rebuild. The min keeps the end
// iterator within the pool.
std::vector<SurvivorRow*> SurvivorPanel::VisibleRows() const {
    return {rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(std::min(visible_, rows_.size()))};
}

const engine::Sprite* SurvivorPanel::SpecSprite(Specialty s) const {
    // The specialty's value is the index. One outside the list gives null, not a read past its
    // end.
    const int i = static_cast<int>(s);
    if (i < 0 || i >= static_cast<int>(specialtyIcons.size())) return nullptr;
    return specialtyIcons[static_cast<size_t>(i)];
}

// Builds the population line, then food made against food eaten, then a warning when the roster is
// hungry. Without a roster the text is empty.
std::string SurvivorPanel::SummaryText() {
    GameManager* hub = GameManager::I();
    SurvivorManager* roster = Roster();
    if (!roster) return "";
    int away = 0;
    for (const SurvivorSave& p : roster->People()) away += p.away ? 1 : 0;
    std::string s = engine::Format(kSummary, roster->Count(), roster->Capacity(), roster->IdleCount(), away);
    // The raft reports food per second while the roster's use is per minute, so this is scaled to
    // match: 0.5 a second shows as 30. Without a raft it counts as zero.
    const double produced = hub && hub->Raft() ? hub->Raft()->ProductionPerSecond().food * 60.0 : 0.0;
    s += kFoodHead + NumberFormat::Short(produced) + kFoodUse + NumberFormat::Short(roster->FoodPerMinute()) +
         kFoodTail;
    if (roster->Hungry()) s += kStarving;
    return s;
}

// Puts the score and the two factors it leads to first, then one line per contribution, then the
// tips. The sign of the points picks the line's format, and zero takes the plus form.
std::string SurvivorPanel::HabitText() {
    SurvivorManager* roster = Roster();
    if (!roster) return "";
    std::string s =
        engine::Format(kHabitHead, roster->Habitability(), roster->HabitabilityFactor(), roster->ArrivalFactor());
    for (const SurvivorManager::HabitPart& part : roster->HabitabilityBreakdown())
        s += part.label + "  " + engine::Format(part.points < 0 ? kHabitMinus : kHabitPlus, part.points) + "\n";
    return s + kHabitTips;
}

// Both texts are recomputed from the live roster each time, so callers need not say what changed.
void SurvivorPanel::RefreshHeader() {
    if (summaryText) summaryText->SetText(SummaryText());
    if (habitText) habitText->SetText(HabitText());
}

// --- Handlers -------------------------------------------------------------------------------

void SurvivorPanel::OnAssign(const SurvivorSave& person) {
    UISound::Play("click", 1.0f, 0.05f);
    if (assignPopup) assignPopup->Show(person);
}

void SurvivorPanel::OnAuto(const SurvivorSave& person) {
    UISound::Play("click", 1.0f, 0.05f);
    // Passes the id, as the row's entry is a copy and changing it would not reach the roster.
    if (SurvivorManager* roster = Roster()) roster->SetAuto(person.id);
    ShowToastLine(person.name + kAutoToast, 1.5f);
    // Redraws the affected row now instead of waiting for the next refresh frame. Matching by id
    // still finds it if the rows were bound again meanwhile.
    for (size_t i = 0; i < visible_ && i < rows_.size(); ++i)
        if (rows_[i]->Data().id == person.id) rows_[i]->Refresh();
}

void SurvivorPanel::OnPromote(const SurvivorSave& person) {
    SurvivorManager* roster = Roster();
    if (roster && roster->TryPromote(person.id)) {
        // The entry is read again for the new rank. If it cannot be found, the old rank plus one
        // is named instead.
        const SurvivorSave* now = roster->Entry(person.id);
        UISound::Play("upgrade", 1.0f, 0.05f);
        ShowToastLine(person.name + kPromoted + SpecialtyInfo::RankName(now ? now->rank : person.rank + 1) + kPromotedTail,
              1.8f);
    } else {
        // TryPromote gives only yes or no, so every refusal, a missing roster included, gets the
        // same message.
        UISound::Play("error", 1.0f, 0.05f);
        ShowToastLine(kPromoteRefused, 1.5f);
    }
    for (size_t i = 0; i < visible_ && i < rows_.size(); ++i)
        if (rows_[i]->Data().id == person.id) rows_[i]->Refresh();
    // Runs after a refusal too, so the figures are current either way.
    RefreshHeader();
}

void SurvivorPanel::OnKick(const SurvivorSave& person) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->UI()) return;
    // The dialog is answered later, when the row may hold someone else, so the id and name are
    // copied now. The callback does not use the panel and works even if it has been closed.
    const int id = person.id;
    const std::string name = person.name;
    hub->UI()->Confirm(kKickTitle,
                       engine::Format(kKickBody, name, SpecialtyInfo::Stars(person.rank),
                                      SpecialtyInfo::Name(person.specialty)),
                       kKickYes, [id, name] {
                           SurvivorManager* roster = Roster();
                           // The person may have left meanwhile (hunger): nothing to dismiss then.
                           if (!roster || !roster->Entry(id)) return;
                           roster->Kick(id);
                           ShowToastLine(name + kKicked, 1.5f);
                       });
}

// The recruit offer's reward: picks a starting point out past the raft's edge and asks the roster
// to take someone in from there.
void SurvivorPanel::Recruit() {
    GameManager* hub = GameManager::I();
    SurvivorManager* roster = Roster();
    if (!roster) return;
    RaftGrid* raft = hub ? hub->Raft() : nullptr;
    // Falls back to the world origin when there is no raft or it has no root.
    glm::vec3 root = raft && raft->Root() ? raft->Root()->Position() : glm::vec3(0.0f);
    // A probe point along negative z from the root; the edge tile nearest to it decides which part
    // of the raft the newcomer starts from.
    glm::vec3 behind = root + glm::vec3(0, 0, -kRecruitBehind);
    RaftTile* edge = raft ? raft->NearestEdgeTile(behind) : nullptr;
    // Starts a further kRecruitBeyondEdge out from that tile, so a larger raft pushes the point
    // outwards. Without a tile the distance is taken from the root.
    const glm::vec3 from = (edge ? edge->transform().Position() : root) + glm::vec3(0, 0, -kRecruitBeyondEdge);
    if (!roster->TryRescue(from, kRecruitWeights, std::nullopt)) ShowToastLine(kFull, 2.0f);
    // Redraws whether or not someone joined, so the list is right without relying on the event.
    Rebuild();
}

// --- Default look ------------------------------------------------------------------------------

SurvivorPanel* SurvivorPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "SurvivorPanel", {1840, 960});
    // The fields filled from here on must be set before Awake runs, which skips the button wiring
    // for null parts.
    auto* p = s.root->AddComponent<SurvivorPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // Header: population and food across the top.
    p->summaryText = UIKit::Label(win, "Summary", "", 30, UIKit::InkColor(), TextAnchor::MiddleLeft);
    p->summaryText->SetRichText(true);
    p->summaryText->Rect()->Place({0, 1}, {40, -96}, {1200, 96});

    // The roster scrolls in a column at the left.
    engine::RectTransform& view = UIKit::Element(win, "Scroll", {0, 1}, {24, -204}, {1210, 720});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    // Nearly clear, so it can't be seen but still gives the view a graphic to catch drags between
    // the rows.
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    p->scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& rows = engine::UIBuild::CreateElement(view.gameObject(), "Content");
    // Stretched across the view and hung from its top edge; with the pivot at the top, added
    // height extends downwards.
    rows.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* column = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding.left = column->padding.right = 20;
    column->padding.top = column->padding.bottom = 6;
    // Rows keep the height their template gives them. The fitter below then sizes the content to
    // the stacked rows, which is what gives the scroll its range.
    column->controlChildHeight = false;
    rows.gameObject().AddComponent<engine::ContentSizeFitter>();
    p->scroll->SetContent(&rows);
    p->content = &rows;
    // A child of the view and not of the content, so the layout group does not stack it as a row
    // and it stays centred.
    p->emptyText = UIKit::Label(view.gameObject(), "Empty", kEmpty, 32, UIKit::SoftInkColor(), TextAnchor::MiddleCenter);
    p->emptyText->Rect()->Place({0.5f, 0.5f}, {0, 0}, {1000, 60});

    // Habitability card at the right.
    engine::Image* card = UIKit::Panel(win, "HabitCard", {0.16f, 0.2f, 0.29f, 0.94f}, 24);
    card->Rect()->Place({1, 1}, {-24, -96}, {574, 700});
    p->habitText = UIKit::Label(card->gameObject(), "Habit", "", 25, {0.95f, 0.96f, 1, 1}, TextAnchor::UpperLeft);
    p->habitText->SetRichText(true);
    p->habitText->SetWrap(true);
    p->habitText->Rect()->Stretch(24, 20, 20, 22);

    // The recruit offer under the card.
    engine::Button* recruit = UIKit::TextButton(win, "Recruit", kRecruit, UIKit::Orange());
    // Same width and right margin as the card above, so the two line up.
    recruit->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-24, 36}, {574, 100});
    p->recruitButton = recruit->gameObject().AddComponent<AdButton>();
    p->recruitButton->placement = AdPlacement::RecruitSurvivor;
    p->recruitButton->cooldownSeconds = kRecruitCooldown;
    // The caption turns into the cooldown's countdown after each recruit.
    if (auto* l = recruit->transform().Find("Label"))
        p->recruitButton->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);

    // Looks: the built-in person icon; trade icons by trade value.
    p->portraits = {engine::Sprites::Get("people")};
    for (Specialty sp : SpecialtyInfo::All) {
        const size_t i = static_cast<size_t>(sp);
        // The list is indexed by specialty value, as SpecSprite reads it, and grows to fit: if
        // value 3 came first, it would get four slots with 0 to 2 null until their turn.
        if (p->specialtyIcons.size() <= i) p->specialtyIcons.resize(i + 1, nullptr);
        p->specialtyIcons[i] = engine::Sprites::Get(SpecialtyInfo::Icon(sp));
    }

    // The assign popup is a sibling on the same layer, not a child of this window, and OnAssign
    // opens it through this pointer.
    p->assignPopup = AssignPopup::CreateDefault(layer);
    return p;
}

}  // namespace game
