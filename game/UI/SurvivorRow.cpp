/*
 * Fills one row of the survivor panel from a person's roster entry and builds the default row.
 * Bind stores a copy, picks the pictures, wires the four buttons and ends with Refresh, which can
 * then be called alone as often as needed. Refresh and the button clicks both find the person
 * again by id, so neither relies on the stored copy while the roster still has an entry. Without a
 * roster or an entry, a click does nothing and Refresh draws from the last copy.
 */
#include "UI/SurvivorRow.h"

#include <cstdlib>

#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/SpecialtyInfo.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Null while there is no game hub, so callers test the result before using it.
SurvivorManager* Roster() {
    GameManager* hub = GameManager::I();
    return hub ? hub->Survivors() : nullptr;
}

// The research manager decides when there is one; RaftLinks is asked only when the hub or its
// research manager is missing.
bool TrainingResearched() {
    GameManager* hub = GameManager::I();
    if (hub && hub->Research()) return hub->Research()->Has(TechFeature::Training);
    return RaftLinks::I().HasTech(TechFeature::Training);
}

}  // namespace

// Old listeners go before the handler is tested, so a reused row cannot act for the person it
// showed before, and an empty handler leaves the button with no listener. The lambda holds its own
// copies of the handler and the id, because it runs long after Bind has returned.
void SurvivorRow::Wire(engine::Button* button, Handler handler, int id) {
    if (!button) return;
    button->OnClick().RemoveAllListeners();
    if (!handler) return;
    button->OnClick().AddListener([handler, id] {
        // The entry as it is now; the roster may have changed since binding.
        SurvivorManager* roster = Roster();
        const SurvivorSave* e = roster ? roster->Entry(id) : nullptr;
        if (e) handler(*e);
    });
}

void SurvivorRow::Bind(const SurvivorSave& person, const std::vector<const engine::Sprite*>& portraits,
                       const std::function<const engine::Sprite*(Specialty)>& iconOf, Handler onAssign,
                       Handler onAuto, Handler onPromote, Handler onKick) {
    // Has to come before the closing Refresh, which looks the person up by data_.id.
    data_ = person;
    if (portrait && !portraits.empty()) {
        // The variant may be negative, and widening it before abs keeps even the lowest int
        // representable. With 4 portraits, variant -7 gives 7 % 4 = 3, so the index stays inside
        // the array.
        const size_t look = static_cast<size_t>(std::abs(static_cast<long long>(person.variant))) % portraits.size();
        portrait->SetSprite(portraits[look]);
    }
    if (specIcon) {
        const engine::Sprite* icon = iconOf ? iconOf(person.specialty) : nullptr;
        specIcon->SetSprite(icon);
        // Without an icon the image is switched off, and a later Bind with an icon switches it on
        // again.
        specIcon->SetEnabled(icon != nullptr);
    }
    Wire(assignButton, std::move(onAssign), person.id);
    Wire(autoButton, std::move(onAuto), person.id);
    Wire(promoteButton, std::move(onPromote), person.id);
    Wire(kickButton, std::move(onKick), person.id);
    Refresh();
}

// Being away wins over any job. Otherwise the job comes from the person's live figure, not from
// the save entry, and a missing roster, figure, building or definition reads as idle.
std::string SurvivorRow::JobLine(const SurvivorSave& person) {
    if (person.away) return kAway;
    SurvivorManager* roster = Roster();
    Survivor* figure = roster ? roster->Find(person.id) : nullptr;
    Building* job = figure ? figure->Job() : nullptr;
    if (!job || !job->Def()) return kIdle;
    const BuildingDefinition& def = *job->Def();
    const int layer = job->Tile() ? job->Tile()->Layer() : 0;
    // Layers count from 0 and the ground layer is not mentioned: layer 0 adds nothing, layer 1 is
    // shown as storey 2.
    const std::string storey = layer > 0 ? engine::Format(kStorey, layer + 1) : std::string();
    const float eff = SpecialtyInfo::Efficiency(person.specialty, person.rank, def.workerSpecialty);
    // The test against None matters: without it a person with no trade would match a building that
    // asks for none and be marked as a specialist.
    const bool own = def.workerSpecialty != Specialty::None && def.workerSpecialty == person.specialty;
    return engine::Format(kJob, def.displayName, storey, eff, own ? kOwnTrade : "");
}

// Copies the live entry over data_ first, so all the steps below read one consistent state.
void SurvivorRow::Refresh() {
    SurvivorManager* roster = Roster();
    if (roster)
        if (const SurvivorSave* e = roster->Entry(data_.id)) data_ = *e;
    const SurvivorSave& p = data_;
    // 1. Name, rank, trade.
    if (nameText) nameText->SetText(p.name);
    if (starsText)
        starsText->SetText("<color=#FFD54A>" + SpecialtyInfo::Stars(p.rank) + "</color> <size=80%>" +
                           SpecialtyInfo::RankName(p.rank) + "</size>");
    if (specText) {
        specText->SetText(SpecialtyInfo::Name(p.specialty));
        specText->SetColor(SpecialtyInfo::Color(p.specialty));
    }
    // 2. Job.
    if (jobText) jobText->SetText(JobLine(p));
    // 3. Pin and release.
    if (assignButton) assignButton->SetInteractable(!p.away);
    if (autoText) autoText->SetText(p.manual ? kManual : kAuto);
    // Releasing needs a pinned job and a person who is present; an automatic worker has nothing to
    // release.
    if (autoButton) autoButton->SetInteractable(p.manual && !p.away);
    // 4. Promotion.
    if (promoteButton) {
        // Rank 4 is the last one. The button is hidden, not greyed out, and set both ways on each
        // call, since rank and research can change while the row is in use.
        const bool show = p.rank < 4 && TrainingResearched();
        promoteButton->gameObject().SetActive(show);
        if (show && promoteText && roster)
            promoteText->SetText(engine::Format(kPromote, NumberFormat::Short(roster->PromoteCost(p)),
                                                NumberFormat::Short(roster->PromoteTech(p))));
    }
    // 5. Dismissal.
    if (kickButton) kickButton->SetInteractable(!p.away);
}

// The template is created on the first call and shared by later ones. Its builder captures
// nothing, so it depends on no particular row or person.
const engine::Template& SurvivorRow::DefaultTemplate() {
    static const engine::Template t("SurvivorRow", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("SurvivorRow");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
        auto* bg = root->AddComponent<engine::Image>();
        bg->SetColor({1, 1, 1, 0.85f});
        bg->SetCornerRadius(22);
        bg->SetRaycastTarget(false);
        UIKit::Prefer(*root, kWidth, kHeight);
        auto* row = root->AddComponent<SurvivorRow>();

        // Portrait on a round plate, the trade icon on its corner.
        engine::Image* plate = UIKit::Panel(*root, "Plate", {0.86f, 0.92f, 1.0f, 1}, 1000);
        plate->Rect()->Place({0, 0.5f}, {18, 0}, {100, 100});
        row->portrait = UIKit::Icon(plate->gameObject(), "Portrait", "people", 72);
        row->specIcon = UIKit::Icon(plate->gameObject(), "Spec", "", 42, {1, 0}, {-6, 8});

        // Name, stars and trade; the job line below.
        row->nameText = UIKit::Label(*root, "Name", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        // The three labels of the upper line follow one another: name 136 to 286, stars 290 to
        // 462, trade 466 to 562. Widening one means moving those after it.
        row->nameText->Rect()->Place({0, 1}, {136, -10}, {150, 50});
        row->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->starsText = UIKit::Label(*root, "Stars", "", 28, UIKit::SoftInkColor());
        row->starsText->SetRichText(true);
        row->starsText->Rect()->Place({0, 1}, {290, -10}, {172, 50});
        row->specText = UIKit::Label(*root, "Spec", "", 28, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        row->specText->SetShadow({0, 0, 0, 0.35f}, {1, -1});
        row->specText->Rect()->Place({0, 1}, {466, -10}, {96, 50});
        row->jobText = UIKit::Label(*root, "Job", "", 26, UIKit::SoftInkColor());
        row->jobText->SetRichText(true);
        row->jobText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->jobText->Rect()->Place({0, 0}, {136, 14}, {420, 50});

        // Buttons at the right: assign, pin state, promote, dismiss.
        auto button = [&](const std::string& name, const std::string& caption, const glm::vec4& face, float x,
                          float w, engine::TextLabel** label) {
            engine::Button* b = UIKit::TextButton(*root, name, caption, face);
            b->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {x, 0}, {w, 84});
            // The caption is looked up by the child name "Label"; if it is not found, the row's
            // text pointer stays null, which Refresh allows for.
            if (auto* l = b->transform().Find("Label")) {
                auto* text = l->gameObject().GetComponent<engine::TextLabel>();
                text->SetFontSize(name == "Promote" ? 24 : 28);
                text->SetRichText(true);
                if (label) *label = text;
            }
            return b;
        };
        // Positions count from the right edge with gaps of 10. The last button, assign, reaches
        // 508 + 110 = 618 inwards, which is 1180 - 618 = 562 from the left, just where the trade
        // label ends.
        row->kickButton = button("Kick", "踢出", UIKit::Red(), -16, 100, nullptr);
        row->promoteButton = button("Promote", "", UIKit::Orange(), -126, 262, &row->promoteText);
        row->autoButton = button("Auto", kAuto, UIKit::Blue(), -398, 100, &row->autoText);
        row->assignButton = button("Assign", "分配", UIKit::Green(), -508, 110, nullptr);
        return root;
    });
    return t;
}

}  // namespace game
