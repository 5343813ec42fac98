/*
 * Show copies the person, opens the popup and calls Rebuild, which ranks the worker buildings,
 * tops up the pool of rows and binds each visible row's click to Pick. Pick pins the job through
 * the roster, shows a toast and closes. Row i stands for listed_[i], so the two vectors must be
 * read together after a rebuild. The raft and the roster are fetched from the GameManager on each
 * call, and either may be missing.
 */
#include "UI/AssignPopup.h"

#include <algorithm>

#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/SpecialtyInfo.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

// Serves both the sort and the figure printed on the row, so the order and the numbers agree. A
// building without a definition is rated as Specialty::None.
float EfficiencyAt(const SurvivorSave& p, const Building& b) {
    return SpecialtyInfo::Efficiency(p.specialty, p.rank, b.Def() ? b.Def()->workerSpecialty : Specialty::None);
}

}  // namespace

void AssignPopup::Awake() {
    UIPopup::Awake();
    engine::Weak<AssignPopup> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (AssignPopup* p = self.Get()) p->Close();
        });
}

void AssignPopup::Show(const SurvivorSave& person) {
    // A copy, so later rebuilds and clicks do not depend on the caller's object; the live survivor
    // is looked up again by id when needed.
    current_ = person;
    if (titleText) titleText->SetText(engine::Format(kTitle, person.name, SpecialtyInfo::Name(person.specialty)));
    Open();
    Rebuild();
}

void AssignPopup::Rebuild() {
    GameManager* hub = GameManager::I();
    RaftGrid* raft = hub ? hub->Raft() : nullptr;
    // 1. Worker buildings, the best-suited first (stable among equals, so
    // the list keeps the raft's order there).
    listed_.clear();
    // Without a hub or a raft the list stays empty, which hides every row and shows emptyText.
    // Buildings without a definition are dropped here, and the binding loop relies on that when it
    // dereferences Def() unchecked.
    if (raft)
        for (Building* b : raft->Buildings())
            if (b && b->Def() && b->Def()->needsWorker) listed_.push_back(b);
    const SurvivorSave person = current_;
    std::stable_sort(listed_.begin(), listed_.end(), [&person](const Building* a, const Building* b) {
        // Must stay a strict comparison, as the sort requires: efficiencies 0.8, 1.2, 0.8 come out
        // as 1.2 and then the two 0.8 in their former order.
        return EfficiencyAt(person, *a) > EfficiencyAt(person, *b);
    });

    // 2. Rows, made as needed and kept.
    engine::Scene* scene = engine::Scene::Current();
    const engine::Template& tmpl = rowTemplate ? *rowTemplate : DefaultRowTemplate();
    engine::Transform* parent = content ? &content->transform() : &transform();
    // Creates only the shortfall: with 3 rows and 5 buildings two are added, and a later list of 2
    // leaves three hidden. Without a current scene the existing rows have to do.
    while (scene && rows_.size() < listed_.size()) {
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
        // A copy without a button on its root cannot serve as a row. The loop has to end here,
        // since rows_ would not grow and the condition would stay true.
        if (!button) {
            if (go) scene->Destroy(go);
            break;
        }
        go->SetName("Job_" + std::to_string(rows_.size()));
        rows_.push_back(button);
    }

    // 3-4. Bind the visible rows.
    SurvivorManager* roster = hub ? hub->Survivors() : nullptr;
    Survivor* figure = roster ? roster->Find(person.id) : nullptr;
    // Walks the rows rather than the buildings so that surplus rows get hidden. If row creation
    // stopped early, the buildings beyond the last row are simply not displayed.
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::Button* row = rows_[i];
        const bool shown = i < listed_.size();
        row->gameObject().SetActive(shown);
        if (!shown) continue;
        Building* b = listed_[i];
        const BuildingDefinition& def = *b->Def();
        std::vector<engine::TextLabel*> labels;
        row->gameObject().GetComponentsInChildren(labels, true);
        std::vector<engine::Image*> images;
        row->gameObject().GetComponentsInChildren(images, true);
        const int layer = b->Tile() ? b->Tile()->Layer() : 0;
        // The test against None matters: otherwise a person without a specialty would get the star
        // at a building that asks for none.
        const bool own = def.workerSpecialty != Specialty::None && def.workerSpecialty == person.specialty;
        // Layers count from 0 but are displayed from 1: layer 1 reads as storey 2, while layer 0,
        // or a building without a tile, gets no suffix.
        if (!labels.empty())
            labels[0]->SetText(engine::Format(kLine, own ? kOwnTrade : "", def.displayName, b->Level(),
                                              layer > 0 ? engine::Format(kStorey, layer + 1) : std::string()));
        if (labels.size() > 1) {
            std::string post;
            Survivor* worker = b->Worker();
            // The worker is tested before the comparison, so a vacant post is not taken for this
            // person's when the roster finds no figure and both pointers are null.
            if (worker && worker == figure)
                post = kHere;
            else if (worker)
                post = std::string(kWorker) + (worker->Data() ? worker->Data()->name : std::string());
            else
                post = kVacant;
            labels[1]->SetText(engine::Format(kPost, EfficiencyAt(person, *b), post));
        }
        // Index 1 skips the row's background, which the default template puts on the root ahead of
        // the icon.
        if (images.size() > 1) images[1]->SetSprite(def.icon.empty() ? std::string("building") : def.icon);
        // Rows are reused between rebuilds; without this a tap would also pick the building the
        // row stood for earlier.
        row->OnClick().RemoveAllListeners();
        engine::Weak<AssignPopup> self(this);
        // Held weakly because the building can disappear while the row is displayed; Pick then
        // receives null and just closes.
        engine::Weak<Building> target(b);
        row->OnClick().AddListener([self, target] {
            AssignPopup* p = self.Get();
            if (p) p->Pick(target.Get());
        });
    }
    // 5.
    if (emptyText) emptyText->gameObject().SetActive(listed_.empty());
}

void AssignPopup::Pick(Building* building) {
    GameManager* hub = GameManager::I();
    SurvivorManager* roster = hub ? hub->Survivors() : nullptr;
    // A building demolished while the popup was open, or a person gone,
    // closes the popup without pinning anything.
    if (!building || !building->Def() || !roster || !roster->Entry(current_.id)) {
        Close();
        return;
    }
    roster->SetManualJob(current_.id, building);
    UISound::Play("click", 1.0f, 0.05f);
    // hub needs no null test here, as the roster checked above was obtained through it.
    if (hub->UI())
        hub->UI()->ShowToast(current_.name + kGoing + building->Def()->displayName + kGoingTail, 1.5f);
    Close();
}

const engine::Template& AssignPopup::DefaultRowTemplate() {
    static const engine::Template t("AssignRow", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("AssignRow");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {900, 104});
        auto* bg = root->AddComponent<engine::Image>();
        bg->SetColor({1, 1, 1, 0.9f});
        bg->SetCornerRadius(20);
        bg->SetRaycastTarget(true);
        UIKit::Prefer(*root, 900, 104);
        auto* button = root->AddComponent<engine::Button>();
        button->SetTargetGraphic(bg);
        root->AddComponent<ButtonFeedback>();
        // Line has to be created before Post, because Rebuild finds the labels by position and not
        // by name.
        engine::TextLabel* line = UIKit::Label(*root, "Line", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        line->SetRichText(true);
        line->Rect()->Place({0, 1}, {110, -8}, {760, 48});
        engine::TextLabel* post = UIKit::Label(*root, "Post", "", 26, UIKit::SoftInkColor());
        post->SetRichText(true);
        post->Rect()->Place({0, 0}, {110, 8}, {760, 44});
        UIKit::Icon(*root, "Icon", "building", 72, {0, 0.5f}, {56, 0});
        return root;
    });
    return t;
}

AssignPopup* AssignPopup::CreateDefault(engine::GameObject& layer) {
    UIKit::Shell s = UIKit::PopupShell(layer, "AssignPopup", {1000, 860});
    auto* p = s.root->AddComponent<AssignPopup>();
    p->group = s.group;
    p->window = s.window;
    p->titleText = s.title;
    engine::GameObject& win = s.window->gameObject();
    // The rows scroll in a column under the title.
    engine::RectTransform& view = UIKit::Element(win, "Scroll", {0.5f, 1}, {0, -110}, {940, 720});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& content = engine::UIBuild::CreateElement(view.gameObject(), "Content");
    // Anchored across the view's top edge with the pivot at the top, so the column keeps the
    // view's width and grows downward as rows are added.
    content.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 10;
    // The view is 940 wide, so 20 on each side leaves exactly the 900 of a default row.
    column->padding.left = column->padding.right = 20;
    // Rows keep their own height. Six default rows need 6 × 104 + 5 × 10 = 674 units and fit the
    // 720 view; a seventh makes 788 and the column has to scroll.
    column->controlChildHeight = false;
    content.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&content);
    p->content = &content;
    p->emptyText = UIKit::Label(win, "Empty", kEmpty, 30, UIKit::SoftInkColor(), engine::TextAnchor::MiddleCenter);
    p->emptyText->Rect()->Place({0.5f, 0.5f}, {0, 0}, {800, 60});
    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
