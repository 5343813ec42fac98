/*
 * Turns taps on two buttons and a storey list into camera mode and raft view changes, then redraws
 * the cluster from the game's own state. Start wires the buttons, Update decides whether the
 * cluster is visible, and each action ends in Refresh. The current mode and storey are not stored
 * here: Refresh asks the camera and the raft grid, so changes made elsewhere also reach the
 * labels. Storeys count from 0, with −1 standing for all of them.
 */
#include "UI/ViewTools.h"

#include <algorithm>
#include <string>

#include "Build/BuildController.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Raft/RaftGrid.h"
#include "UI/SettingsIcons.h"
#include "UI/UIKit.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

RaftGrid* Grid() {
    GameManager* gm = GameManager::I();
    return gm ? gm->Raft() : nullptr;
}

}  // namespace

bool ViewTools::Unlocked() {
    GameManager* gm = GameManager::I();
    if (!gm) return false;
    // A standing tower is enough by itself, whatever the raft level; the level is compared only
    // when there is no grid or no tower.
    if (RaftGrid* grid = gm->Raft())
        if (grid->Tower()) return true;
    return gm->RaftLevelIndex() >= gm->Config().researchUnlockLevel;
}

bool ViewTools::ListOpen() const { return dropdown && dropdown->ActiveSelf(); }

// --- Phases -------------------------------------------------------------------------------

void ViewTools::Start() {
    // The handlers hold a weak handle, so a click after this component is gone does nothing.
    engine::Weak<ViewTools> self(this);
    if (modeButton)
        modeButton->OnClick().AddListener([self] {
            if (ViewTools* v = self.Get()) v->ToggleMode();
        });
    if (layerButton)
        layerButton->OnClick().AddListener([self] {
            if (ViewTools* v = self.Get()) v->ToggleList();
        });
    for (size_t k = 0; k < options.size(); ++k) {
        if (!options[k]) continue;
        // The storey is captured by value, which gives each button its own number: option 0 passes
        // −1 and option 3 passes storey 2.
        const int storey = static_cast<int>(k) - 1;
        options[k]->OnClick().AddListener([self, storey] {
            if (ViewTools* v = self.Get()) v->ChooseLayer(storey);
        });
    }
    if (dropdown) dropdown->SetActive(false);
    Refresh();
}

void ViewTools::Update() {
    GameManager* gm = GameManager::I();
    // Until gameplay has started, visibility is left untouched, so the cluster stays hidden as
    // CreateDefault made it.
    if (!gm || !gm->Started()) return;
    const UILinks& l = UILinks::I();
    const bool show = Unlocked() && !UILinks::Ask(l.fishingActive) && !UILinks::Ask(l.diveActive);
    // The active flag is written only when it differs, not on every frame.
    if (root && root->ActiveSelf() != show) root->SetActive(show);
    if (engine::Time::FrameCount() % kRefreshEvery == 0) Refresh();
}

// --- Actions --------------------------------------------------------------------------------

void ViewTools::ToggleMode() {
    UISound::Play("click", 0.7f, 0.05f);
    GameManager* gm = GameManager::I();
    CameraController* cam = gm ? gm->Cam() : nullptr;
    if (cam) {
        // The mode is read before the switch, and the one result picks both the new mode and its
        // toast. Without a camera neither happens, though the click still sounds.
        const bool toOrbit = cam->Mode() == CameraController::ViewMode::Pan;
        cam->SetMode(toOrbit ? CameraController::ViewMode::Orbit : CameraController::ViewMode::Pan);
        if (UIManager* ui = gm->UI()) ui->ShowToast(toOrbit ? kOrbitToast : kPanToast, 2);
    }
    Refresh();
}

void ViewTools::ToggleList() {
    UISound::Play("click", 0.7f, 0.05f);
    if (dropdown) dropdown->SetActive(!dropdown->ActiveSelf());
    // Brings the options up to date as the list unfolds, rather than up to 20 frames later.
    Refresh();
}

void ViewTools::ChooseLayer(int s) {
    UISound::Play("click", 0.7f, 0.05f);
    if (RaftGrid* grid = Grid()) grid->SetViewLayer(s);
    if (BuildController* build = BuildController::Find())
        if (build->Active()) build->Exit(true);
    if (dropdown) dropdown->SetActive(false);
    Refresh();
}

void ViewTools::Refresh() {
    GameManager* gm = GameManager::I();
    CameraController* cam = gm ? gm->Cam() : nullptr;
    const bool orbit = cam && cam->Mode() == CameraController::ViewMode::Orbit;
    if (modeIcon) modeIcon->SetSprite(orbit ? orbitSprite : panSprite);
    if (modeLabel) modeLabel->SetText(orbit ? kOrbit : kPan);

    RaftGrid* grid = Grid();
    // Without a grid the view counts as −1, so the label and the mark fall back to "all".
    const int view = grid ? grid->ViewLayer() : -1;
    // Players count storeys from 1, so storey 0 is shown as 1.
    if (layerLabel) layerLabel->SetText(view < 0 ? std::string(kAllLayers) : engine::Format(kOneLayer, view + 1));
    // If the highest storey is 1 and floor may be laid up to 2, top is 2 and options 0 to 3 show.
    // Without a grid top is 0, which leaves "all" and the deck.
    const int top = grid ? std::max(grid->HighestLayer(), grid->MaxFloorLayer()) : 0;
    for (size_t k = 0; k < options.size(); ++k) {
        const int s = static_cast<int>(k) - 1;
        if (options[k] && options[k]->gameObject().ActiveSelf() != (s <= top))
            options[k]->gameObject().SetActive(s <= top);
        engine::TextLabel* label = k < optionLabels.size() ? optionLabels[k] : nullptr;
        if (!label) continue;
        // The option index is already the player's number for a storey: option 3 stands for storey
        // 2 and reads as 3.
        std::string text = k == 0 ? kOptionAll : k == 1 ? kOptionDeck : engine::Format(kOptionLayer, static_cast<int>(k));
        // The same comparison marks option 0 when everything is shown, since both sides are then
        // −1.
        label->SetText(s == view ? kCurrentMark + text : text);
    }
}

// --- Default look -----------------------------------------------------------------------------

ViewTools* ViewTools::CreateDefault(engine::GameObject& hud) {
    SettingsIcons::Ensure();
    // The holder stays active (it runs the cluster's rule); the cluster
    // under it comes and goes. Left edge, under the status chips.
    engine::RectTransform& holder = UIKit::Element(hud, "ViewTools", {0, 1}, {24, -250}, {220, 260});
    auto* v = holder.gameObject().AddComponent<ViewTools>();
    engine::RectTransform& cluster = engine::UIBuild::CreateElement(holder.gameObject(), "Cluster");
    v->root = &cluster.gameObject();
    v->panSprite = engine::Sprites::Get(SettingsIcons::kPan);
    v->orbitSprite = engine::Sprites::Get(SettingsIcons::kOrbit);

    engine::Image* mode = UIKit::Chip(cluster.gameObject(), "Mode");
    mode->Rect()->Place({0, 1}, {0, 0}, {100, 100});
    mode->SetCornerRadius(24);
    mode->SetRaycastTarget(true);
    v->modeButton = mode->gameObject().AddComponent<engine::Button>();
    v->modeIcon = UIKit::Icon(mode->gameObject(), "Icon", SettingsIcons::kPan, 46, {0.5f, 1}, {0, -36});
    v->modeLabel = UIKit::Label(mode->gameObject(), "Label", kPan, 24, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    v->modeLabel->Rect()->Place({0.5f, 0}, {0, 8}, {96, 30});

    engine::Image* layer = UIKit::Chip(cluster.gameObject(), "Layer");
    layer->Rect()->Place({0, 1}, {0, -112}, {220, 64});
    layer->SetRaycastTarget(true);
    v->layerButton = layer->gameObject().AddComponent<engine::Button>();
    v->layerLabel = UIKit::Label(layer->gameObject(), "Label", kAllLayers, 26, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    v->layerLabel->Rect()->Stretch(8, 0, 8, 0);

    // The storey list folds out under the layer button.
    engine::Image* list = UIKit::Panel(cluster.gameObject(), "Dropdown", {0.05f, 0.09f, 0.17f, 0.9f}, 20);
    // The layer button starts 112 down and is 64 tall, ending at 176, so 184 leaves a gap of 8.
    // The height starts at 0 because the size fitter below works it out from the options.
    list->Rect()->SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({0, -184}).SetSizeDelta({220, 0});
    list->SetRaycastTarget(true);
    auto* column = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 4;
    column->padding.left = column->padding.right = column->padding.top = column->padding.bottom = 8;
    // The options ask for a preferred width of 0 and get their width from this expansion.
    column->childForceExpandWidth = true;
    list->gameObject().AddComponent<engine::ContentSizeFitter>();
    v->dropdown = &list->gameObject();
    // More options than storeys the raft can have, plus the "all" option;
    // those above the reachable storeys stay hidden.
    for (int k = 0; k < kOptionCount; ++k) {
        engine::Image* face = engine::UIBuild::CreatePanel(list->gameObject(), "Option" + std::to_string(k), {1, 1, 1, 0.1f}, 14);
        // Four visible options need 4 × 54 + 3 × 4 + 2 × 8 = 244 units of height.
        UIKit::Prefer(face->gameObject(), 0, 54);
        v->options.push_back(face->gameObject().AddComponent<engine::Button>());
        engine::TextLabel* t = UIKit::Label(face->gameObject(), "Label", "", 26, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);
        t->Rect()->Stretch(16, 0, 8, 0);
        // Button and label are pushed in the same pass, which keeps the indices equal, as Refresh
        // expects.
        v->optionLabels.push_back(t);
    }
    // Hidden from the outset; Update switches it on once the game has started and its conditions
    // hold.
    cluster.gameObject().SetActive(false);
    return v;
}

}  // namespace game
