/*
 * Shows one tech of the research tree and reports taps on it. Bind attaches the tech and the tap
 * handler but does not draw the research state; that takes a call to Refresh, repeated whenever
 * the state may have changed. Refresh asks the research manager for a few yes-or-no answers and
 * derives colour, icon, text, bar and check mark from them. Selection is separate: only
 * SetSelected changes it, and Bind clears it.
 */
#include "UI/TechNode.h"

#include <cmath>

#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "Data/TechDefinition.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

// An empty name is ruled out before the sprite lookup, and a name without a sprite falls back to
// the research icon.
std::string TechNode::IconName(const TechDefinition& t) {
    return !t.icon.empty() && engine::Sprites::Get(t.icon) ? t.icon : std::string("tech");
}

// A null tech leaves the icon and name as they were and makes Refresh do nothing. The handler
// receives the node itself, so one function can serve many nodes and read the tech through Def().
void TechNode::Bind(const TechDefinition* def, std::function<void(TechNode*)> click) {
    def_ = def;
    if (def_) {
        if (icon) icon->SetSprite(IconName(*def_));
        if (nameText) nameText->SetText(def_->displayName);
    }
    if (button) {
        button->OnClick().RemoveAllListeners();
        // The listener keeps a weak reference and checks it on each tap, so it does not depend on
        // the node still being there.
        engine::Weak<TechNode> self(this);
        button->OnClick().AddListener([self, click = std::move(click)] {
            TechNode* n = self.Get();
            if (n && click) click(n);
        });
    }
    SetSelected(false);
}

void TechNode::SetSelected(bool on) {
    // The flag is kept even when the node has no selection mark, so Selected() stays right.
    selected_ = on;
    if (selected) selected->SetActive(on);
}

void TechNode::Refresh() {
    GameManager* hub = GameManager::I();
    ResearchManager* rm = hub ? hub->Research() : nullptr;
    // Without a tech or a research manager the node keeps its last look.
    if (!def_ || !rm) return;
    const bool researched = rm->IsResearched(def_);
    // Leaving out researched techs keeps the states apart, so the progress bar and the check mark
    // never show together.
    const bool running = !researched && rm->Current() == def_;
    const bool prereq = rm->PrerequisitesMet(def_);
    // Startable means the manager names no reason against starting. A tech whose prerequisites are
    // met but which is blocked for some other reason gets the paler prerequisite colour.
    const bool startable = !rm->BlockReason(def_).has_value();

    // 1.
    if (background)
        background->SetColor(researched ? kDoneColor
                             : running  ? kRunningColor
                             : startable ? kStartableColor
                             : prereq    ? kPrereqColor
                                         : kLockedColor);
    // 2.
    if (icon) icon->SetColor({1, 1, 1, researched || prereq ? 1.0f : kIconDimAlpha});
    // 3.
    if (stateText) {
        // Startable has no text of its own: once the prerequisites are met the price is shown,
        // whether or not the research can begin. Minutes are rounded up, so 61 seconds left read
        // as 2 and 60 as 1. A raft level that is too low is named before the general locked text:
        // at level index 1 with 3 required, the node shows Lv.3.
        std::string s;
        if (researched)
            s = kDone;
        else if (running)
            s = engine::Format(kMinutes, static_cast<int64_t>(std::ceil(rm->Remaining() / 60.0f)));
        else if (prereq)
            s = engine::Format(kPrice, def_->techCost);
        else if (hub->RaftLevelIndex() < def_->requiredRaftLevel)
            s = engine::Format(kLevel, def_->requiredRaftLevel);
        else
            s = kLocked;
        stateText->SetText(s);
    }
    // 4.
    if (progress) {
        // The fill is updated only while running, since the bar is hidden otherwise.
        progress->gameObject().SetActive(running);
        if (running) progress->SetFillAmount(rm->Progress01());
    }
    if (doneMark) doneMark->SetActive(researched);
}

const engine::Template& TechNode::DefaultTemplate() {
    static const engine::Template t("TechNode", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("TechNode");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
        auto* node = root->AddComponent<TechNode>();

        // The selection ring sits behind the face, a little larger.
        engine::Image* ring = UIKit::Panel(*root, "Selected", {1, 1, 1, 0}, 26);
        // Negative insets push the ring 9 units out on each side, making it 186 by 130 around a
        // face of 168 by 112. Its fill is fully transparent, so only the outline shows.
        ring->Rect()->Stretch(-9, -9, -9, -9);
        ring->SetOutline({1, 0.55f, 0.1f, 1}, 6);
        node->selected = &ring->gameObject();
        ring->gameObject().SetActive(false);

        engine::Image* face = engine::UIBuild::CreatePanel(*root, "Face", kLockedColor, 20);
        face->Rect()->Stretch(0, 0, 0, 0);
        face->SetOutline({1, 1, 1, 0.9f}, 3);
        face->SetShadow({0, 0, 0, 0.25f}, {0, -4}, 10);
        // The face carries the button, so it has to accept pointer hits itself. The parts below
        // are its children, while the ring stays a child of the root.
        face->SetRaycastTarget(true);
        node->background = face;
        node->button = face->gameObject().AddComponent<engine::Button>();
        face->gameObject().AddComponent<ButtonFeedback>();
        engine::GameObject& f = face->gameObject();

        node->icon = UIKit::Icon(f, "Icon", "tech", 34, {0, 1}, {24, -28});
        node->nameText = UIKit::Label(f, "Name", "", 22, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        node->nameText->Rect()->Place({0, 1}, {44, -8}, {kWidth - 50, 40});
        node->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        node->stateText = UIKit::Label(f, "State", "", 24, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
        node->stateText->SetRichText(true);
        node->stateText->Rect()->Place({0.5f, 0}, {0, 18}, {kWidth - 16, 36});

        // A thin bar along the bottom edge, only while the research runs.
        engine::Image* bar = UIKit::Panel(f, "Progress", {1, 1, 1, 0.95f}, 4);
        // The bar is 168 - 24 = 144 wide, which leaves 12 units free at either end. Its horizontal
        // fill is what Refresh drives.
        bar->Rect()->Place({0, 0}, {12, 7}, {kWidth - 24, 8});
        bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
        node->progress = bar;
        bar->gameObject().SetActive(false);

        // A green check badge on the top-right corner once researched.
        engine::Image* done = UIKit::Panel(f, "DoneMark", {0.25f, 0.62f, 0.25f, 1}, 1000);
        // Measured from the centre, the badge sits at (82, 54), 2 units inside the corner. With a
        // size of 36 it sticks out 16 units past both edges.
        done->Rect()->Place({0.5f, 0.5f}, {kWidth / 2 - 2, kHeight / 2 - 2}, {36, 36});
        done->SetOutline({1, 1, 1, 1}, 3);
        UIKit::Icon(done->gameObject(), "Check", "check", 24);
        node->doneMark = &done->gameObject();
        done->gameObject().SetActive(false);
        return root;
    });
    return t;
}

}  // namespace game
