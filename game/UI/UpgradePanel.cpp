/*
 * Fills a popup with one row per configured upgrade and keeps those rows in step with the game.
 * Opening builds the rows if there are none and then redraws them; while open, Update repeats the
 * redraw at intervals. Price, level and purchase logic stay in the rows, and the panel shares only
 * the list of row pointers between its methods.
 */
#include "UI/UpgradePanel.h"

#include "Ads/AdService.h"
#include "Core/GameManager.h"
#include "Data/EnumNames.h"
#include "Data/UpgradeDefinition.h"
#include "UI/UIKit.h"
#include "UI/UpgradeRow.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

void UpgradePanel::Awake() {
    UIPopup::Awake();
    engine::Weak<UpgradePanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (UpgradePanel* p = self.Get()) p->Close();
        });
}

void UpgradePanel::OnOpened() {
    // An opening that found no hub or scene leaves the list empty, so the build is tried again
    // next time.
    if (rows_.empty()) BuildRows();
    RefreshRows();
}

void UpgradePanel::OnClosed() {
    if (AdService* ads = AdService::I()) ads->TryInterstitial("upgrade_panel");
}

void UpgradePanel::BuildRows() {
    GameManager* hub = GameManager::I();
    engine::Scene* scene = engine::Scene::Current();
    if (!hub || !scene) return;
    const engine::Template& tmpl = rowTemplate ? *rowTemplate : UpgradeRow::DefaultTemplate();
    // Without a content element the rows hang directly under the panel.
    engine::Transform* parent = content ? &content->transform() : &transform();
    for (const auto& def : hub->Config().upgrades) {
        if (!def) continue;
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        UpgradeRow* row = go ? go->GetComponent<UpgradeRow>() : nullptr;
        // A template without an UpgradeRow yields nothing to bind, so its copy is destroyed rather
        // than left as a stray child.
        if (!row) {
            if (go) scene->Destroy(go);
            continue;
        }
        go->SetName("Row_" + std::string(EnumName(def->type)));
        row->Bind(def);
        rows_.push_back(row);
    }
}

void UpgradePanel::RefreshRows() {
    for (UpgradeRow* row : rows_) row->Refresh();
}

// Returns nullptr for every type until the first opening has built the rows.
UpgradeRow* UpgradePanel::RowFor(int upgradeType) const {
    for (UpgradeRow* row : rows_)
        if (row->Def() && static_cast<int>(row->Def()->type) == upgradeType) return row;
    return nullptr;
}

void UpgradePanel::Update() {
    if (IsOpen() && engine::Time::FrameCount() % kRefreshEvery == 0) RefreshRows();
}

UpgradePanel* UpgradePanel::CreateDefault(engine::GameObject& layer) {
    UIKit::Shell s = UIKit::PopupShell(layer, "UpgradePanel", {1300, 930});
    auto* p = s.root->AddComponent<UpgradePanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    engine::RectTransform& content = UIKit::Element(win, "Content", {0.5f, 1}, {0, -110}, {1240, 790});
    auto* column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // Seven rows of 100 units with six gaps of 10 take 760 of the 790 available.
    column->spacing = 10;
    column->controlChildHeight = false;
    p->content = &content;

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
