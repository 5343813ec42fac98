#include "UI/TutorialOverlay.h"

#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

const glm::vec4 kShade{0.0f, 0.02f, 0.06f, 0.62f};
const glm::vec4 kWhite{1, 1, 1, 1};

// A dark block of the mask: centred on the area's pivot, takes pointer hits.
engine::RectTransform* Block(engine::GameObject& parent, const char* name) {
    engine::Image* img = engine::UIBuild::CreatePanel(parent, name, kShade, 0);
    img->SetRaycastTarget(true);
    engine::RectTransform* rt = img->Rect();
    rt->SetAnchor({0.5f, 0.5f}).SetPivot({0.5f, 0.5f}).SetSizeDelta({0, 0});
    return rt;
}

// Right above the popups, so popups stay under the forced step's view but
// the feedback and the banner stay on top.
void PlaceAbovePopups(engine::GameObject& canvas, engine::RectTransform& rt) {
    engine::Transform* popups = canvas.transform().Find("Popups");
    if (!popups) return;
    rt.SetSiblingIndex(popups->SiblingIndex() + 1);
}

}  // namespace

TutorialOverlay::Parts TutorialOverlay::Build(engine::GameObject& canvas, UIManager* ui) {
    engine::Scene& scene = canvas.scene();
    scene.BeginBatch();
    Parts parts;
    parts.mask = BuildMask(canvas);
    parts.view = BuildView(canvas, ui);
    scene.EndBatch();
    // The hub hands the overlay to whoever drives it (Tutorial, TutorialMask).
    if (ui) {
        ui->tutorialView = parts.view;
        ui->tutorialMask = parts.mask;
    }
    return parts;
}

TutorialMask* TutorialOverlay::BuildMask(engine::GameObject& canvas) {
    engine::RectTransform& area = engine::UIBuild::CreateElement(canvas, "TutorialMask");
    PlaceAbovePopups(canvas, area);
    area.SetPivot({0.5f, 0.5f});
    auto* mask = area.gameObject().AddComponent<TutorialMask>();
    mask->area = &area;
    mask->top = Block(area.gameObject(), "Top");
    mask->bottom = Block(area.gameObject(), "Bottom");
    mask->left = Block(area.gameObject(), "Left");
    mask->right = Block(area.gameObject(), "Right");
    engine::Image* ring = engine::UIBuild::CreatePanel(area.gameObject(), "Ring", {1, 1, 1, 0}, 24);
    ring->SetOutline({1.0f, 0.86f, 0.3f, 0.95f}, 5);
    ring->SetRaycastTarget(false);
    ring->Rect()->SetAnchor({0.5f, 0.5f}).SetPivot({0.5f, 0.5f});
    mask->ring = ring->Rect();
    area.gameObject().SetActive(false);
    return mask;
}

TutorialView* TutorialOverlay::BuildView(engine::GameObject& canvas, UIManager* ui) {
    engine::RectTransform& root = engine::UIBuild::CreateElement(canvas, "TutorialView");
    PlaceAbovePopups(canvas, root);
    // Above the mask, which was placed right above the popups first.
    if (engine::Transform* mask = canvas.transform().Find("TutorialMask"))
        root.SetSiblingIndex(mask->SiblingIndex() + 1);
    root.SetPivot({0.5f, 0.5f});
    auto* view = root.gameObject().AddComponent<TutorialView>();
    view->ui = ui;
    view->canvas = root.gameObject().AddComponent<engine::Canvas>();
    view->group = root.gameObject().AddComponent<engine::CanvasGroup>();
    // The view only informs; taps pass through it to whatever lies below.
    view->group->SetBlocksRaycasts(false);

    engine::Image* panel = UIKit::Panel(root.gameObject(), "Panel", {0.06f, 0.1f, 0.2f, 0.9f}, 36);
    panel->SetOutline({1.0f, 0.86f, 0.3f, 0.6f}, 3);
    panel->SetShadow({0, 0, 0, 0.35f}, {0, -6}, 16);
    panel->Rect()->Place({0.5f, 1}, {0, kPanelTop}, {kPanelWidth, kPanelHeight});
    view->panel = panel->Rect();
    view->panelGroup = panel->gameObject().AddComponent<engine::CanvasGroup>();
    view->label = UIKit::Label(panel->gameObject(), "Label", "", 40, kWhite, engine::TextAnchor::MiddleCenter, true);
    view->label->SetWrap(true);
    view->label->SetRichText(true);
    view->label->Rect()->Stretch(36, 44, 36, 12);
    view->subLabel =
        UIKit::Label(panel->gameObject(), "SubLabel", "", 28, {1.0f, 0.85f, 0.45f, 1}, engine::TextAnchor::MiddleCenter);
    view->subLabel->SetRichText(true);
    view->subLabel->Rect()->Place({0.5f, 0}, {0, 8}, {kPanelWidth - 72, 36});

    // The hand points up and to the left at its target.
    engine::Image* hand = UIKit::Icon(root.gameObject(), "Hand", "arrow", 96);
    hand->transform().SetLocalRotation(engine::Euler(0, 0, TutorialView::kHandAngle));
    view->hand = hand->Rect();
    hand->gameObject().SetActive(false);

    root.gameObject().SetActive(false);
    return view;
}

}  // namespace game
