/*
 * Lays out the tech tree, shows the state of the research and passes the player's start and finish
 * requests to the research manager. Opening builds the nodes and lines and makes sure one node is
 * selected. Select, StartResearch, the finish reward and the periodic Update then lead to
 * RefreshAll or RefreshDetail, which read the manager's answers afresh. No research progress is
 * stored here, so a refresh is enough to catch up with any change. The manager is looked up at
 * each use and may be null.
 */
#include "UI/ResearchPanel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Ads/AdButton.h"
#include "Ads/AdPlacement.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Data/GameConfig.h"
#include "Data/ItemListUtil.h"
#include "Data/TechDefinition.h"
#include "UI/ButtonFeedback.h"
#include "UI/TechNode.h"
#include "UI/UIBar.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

// Null while there is no game manager, so callers test the result on every use.
ResearchManager* RM() {
    GameManager* hub = GameManager::I();
    return hub ? hub->Research() : nullptr;
}

void ShowToast(const std::string& text) {
    if (GameManager* hub = GameManager::I())
        if (UIManager* ui = hub->UI()) ui->ShowToast(text, ResearchPanel::kToastSeconds);
}

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double x) {
    double r = std::floor(x);
    const double d = x - r;
    // The remainder decides, and an exact half rounds up only from an odd floor: 2.5 has floor 2
    // and stays 2, while 3.5 has floor 3 and becomes 4.
    if (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return static_cast<int64_t>(r);
}

// The plain line image used when no line template is authored.
const engine::Template& DefaultLine() {
    static const engine::Template t("TechLine", [](engine::Scene& scene) {
        engine::GameObject* go = scene.CreateObject("TechLine");
        engine::RectTransform::Of(*go).Place({0, 1}, {0, 0}, {10, ResearchPanel::kLineThickness});
        // The centre pivot lets BuildTree put a line on the midpoint of its link and rotate it
        // there, so both ends land on the nodes.
        engine::RectTransform::Of(*go).SetPivot({0.5f, 0.5f});
        auto* img = go->AddComponent<engine::Image>();
        img->SetCornerRadius(ResearchPanel::kLineThickness / 2);
        img->SetColor(ResearchPanel::kLineLocked);
        // Lines are decoration and must not catch clicks meant for the tree.
        img->SetRaycastTarget(false);
        return go;
    });
    return t;
}

}  // namespace

void ResearchPanel::Awake() {
    UIPopup::Awake();
    // The handlers hold a weak reference and test it when called, so one that fires after the
    // panel is gone does nothing to it.
    engine::Weak<ResearchPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (ResearchPanel* p = self.Get()) p->Close();
        });
    if (researchButton)
        researchButton->OnClick().AddListener([self] {
            if (ResearchPanel* p = self.Get()) p->StartResearch();
        });
    if (finishAd)
        finishAd->SetReward(
            [self] {
                // The reward is granted before the panel is looked up: the research finishes even
                // if the panel has gone in the meantime, and only the redraw is skipped.
                if (ResearchManager* rm = RM()) rm->FinishNow();
                if (ResearchPanel* p = self.Get()) p->RefreshAll();
            },
            std::string(kFinish));
}

void ResearchPanel::Update() {
    // At 60 frames per second this redraws four times a second, often enough for a countdown in
    // whole seconds.
    if (IsOpen() && engine::Time::FrameCount() % kRefreshEvery == 0) RefreshAll();
}

void ResearchPanel::OnOpened() {
    // An empty list also means that an earlier build could not run, for example without a game
    // manager, so each opening tries again until nodes exist.
    if (nodes_.empty()) BuildTree();
    if (!current_ && !nodes_.empty()) {
        TechNode* pick = nodes_.front();
        // Nodes stand in configuration order, so the first match is the earliest startable tech
        // there. Without a manager the first node stays the pick.
        if (ResearchManager* rm = RM())
            for (TechNode* n : nodes_)
                if (!rm->IsResearched(n->Def()) && rm->PrerequisitesMet(n->Def())) {
                    pick = n;
                    break;
                }
        Select(pick);
    }
    // Needed even after Select, which updates the detail area but not the nodes, lines or header.
    RefreshAll();
}

glm::vec2 ResearchPanel::Pos(const TechDefinition& t) const {
    // With a cell of 206 by 170 and a margin of 104 by 210, column 2, row 1 gives x = 104 + 412 =
    // 516 and y = -(210 + 170) = -380.
    return {margin.x + cell.x * static_cast<float>(t.column), -(margin.y + cell.y * static_cast<float>(t.row))};
}

void ResearchPanel::BuildTree() {
    GameManager* hub = GameManager::I();
    engine::Scene* scene = engine::Scene::Current();
    // Existing nodes end the call, so a second one cannot duplicate the tree.
    if (!hub || !scene || !nodes_.empty()) return;
    const auto& techs = hub->Config().techs;

    // 1.–2. The tree area: the last column and row sit one margin from the far edges.
    int maxColumn = 0, maxRow = 0;
    for (const auto& t : techs) {
        if (!t) continue;
        maxColumn = std::max(maxColumn, t->column);
        maxRow = std::max(maxRow, t->row);
    }
    // The margin counts twice, once for each side. Column and row numbers start at 0, so the
    // highest number is also the count of steps between the first and the last.
    if (treeContent)
        treeContent->SetSize({2 * margin.x + cell.x * static_cast<float>(maxColumn),
                              2 * margin.y + cell.y * static_cast<float>(maxRow)});

    // 3. One node per tech, one line per present prerequisite.
    const engine::Template& nodeTmpl = nodeTemplate ? *nodeTemplate : TechNode::DefaultTemplate();
    const engine::Template& lineTmpl = lineTemplate ? *lineTemplate : DefaultLine();
    engine::Transform* nodeParent = treeContent ? &treeContent->transform() : &transform();
    // Without a line layer the lines become siblings of the nodes.
    engine::Transform* lineParent = lineLayer ? &lineLayer->transform() : nodeParent;
    engine::Weak<ResearchPanel> self(this);
    for (const auto& t : techs) {
        if (!t) continue;
        engine::GameObject* go = scene->Instantiate(nodeTmpl, nodeParent);
        TechNode* node = go ? go->GetComponent<TechNode>() : nullptr;
        if (!node) {
            // A template without a TechNode yields nothing usable: the copy is removed, and the
            // tech's prerequisite lines are skipped along with it.
            if (go) scene->Destroy(go);
            continue;
        }
        go->SetName("Tech_" + t->id);
        engine::RectTransform& rt = engine::RectTransform::Of(*go);
        rt.SetAnchor({0, 1}).SetPivot({0.5f, 0.5f}).SetAnchoredPosition(Pos(*t));
        node->Bind(t.get(), [self](TechNode* n) {
            if (ResearchPanel* p = self.Get()) p->Select(n);
        });
        nodes_.push_back(node);

        const glm::vec2 to = Pos(*t);
        for (const TechDefinition* pre : t->prerequisites) {
            if (!pre) continue;
            engine::GameObject* lineGo = scene->Instantiate(lineTmpl, lineParent);
            engine::Image* img = lineGo ? lineGo->GetComponent<engine::Image>() : nullptr;
            if (!img) {
                if (lineGo) scene->Destroy(lineGo);
                continue;
            }
            // The start comes from the prerequisite's own column and row, not from its node, so
            // techs may be listed in any order.
            const glm::vec2 from = Pos(*pre);
            const glm::vec2 d = to - from;
            engine::RectTransform& lr = engine::RectTransform::Of(*lineGo);
            // From (104, -210) to (310, -380) the difference is (206, -170): the line is centred
            // at (207, -295) and about 267 long.
            lr.SetAnchoredPosition((from + to) * 0.5f).SetSizeDelta({glm::length(d), kLineThickness});
            // The unrotated line runs along x, so the angle of the difference turns it onto the
            // link; (206, -170) gives about -39.5 degrees.
            lineGo->transform().SetLocalRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0, 0, 1)));
            lines_.push_back({img, pre, t.get()});
        }
    }
}

void ResearchPanel::Select(TechNode* n) {
    // The old node is cleared before the new one is marked, so choosing the same node again leaves
    // it selected. Null just clears the selection, and the detail area keeps its last contents.
    if (current_) current_->SetSelected(false);
    current_ = n;
    if (current_) current_->SetSelected(true);
    UISound::Play("click", 0.6f, 0.05f);
    RefreshDetail();
}

TechNode* ResearchPanel::NodeFor(const std::string& id) const {
    for (TechNode* n : nodes_)
        if (n->Def() && n->Def()->id == id) return n;
    return nullptr;
}

void ResearchPanel::RefreshAll() {
    ResearchManager* rm = RM();
    // 1.
    for (TechNode* n : nodes_) n->Refresh();
    // Without a manager the nodes have still been refreshed, but the lines, header and detail area
    // keep what they last showed.
    if (!rm) return;
    // 2.
    for (const Line& l : lines_) {
        const bool from = rm->IsResearched(l.from), to = rm->IsResearched(l.to);
        // The prerequisite is tested first: while it is not researched the line looks locked,
        // whatever the state of the dependant.
        l.image->SetColor(!from ? kLineLocked : to ? kLineDone : kLineOpen);
    }
    // 3.
    if (pointsText) pointsText->SetText(kPointsOpen + NumberFormat::Short(rm->Points()) + kPointsClose);
    // 4.
    const TechDefinition* running = rm->Current();
    if (currentBar) currentBar->gameObject().SetActive(running != nullptr);
    if (finishAd) finishAd->gameObject().SetActive(running != nullptr);
    if (running) {
        // A negative remainder is clamped so the countdown stops at 0:00. Both parts round down:
        // 125.7 seconds gives 2 minutes and 5 seconds, shown as 2:05.
        const float remaining = std::max(0.0f, rm->Remaining());
        const auto minutes = static_cast<int64_t>(std::floor(remaining / 60));
        const auto seconds = static_cast<int64_t>(std::floor(std::fmod(remaining, 60.0f)));
        if (currentText) currentText->SetText(engine::Format(kRunning, running->displayName, minutes, seconds));
        if (currentBar) currentBar->SetValue(rm->Progress01());
    } else if (currentText) {
        currentText->SetText(kIdle);
    }
    // 5.
    RefreshDetail();
}

std::string ResearchPanel::CostText(const TechDefinition& t) const {
    GameManager* hub = GameManager::I();
    ResearchManager* rm = RM();
    // Exactly enough points is not short, and without a manager the price stays uncoloured.
    const bool shortOfPoints = rm && rm->Points() < t.techCost;
    std::string s = engine::Format(kPrice, t.techCost);
    if (shortOfPoints) s = kRed + s + "</color>";
    if (!t.resources.IsZero()) s += "  " + NumberFormat::CostText(t.resources);
    // The inventory is passed only when a save exists; otherwise the cost line is made without
    // owned amounts to compare.
    const std::string items = ItemListUtil::CostLine(t.items, hub && hub->HasSave() ? &hub->Inventory() : nullptr);
    if (!items.empty()) s += "\n" + items;
    s += kTime + FormatTime(t.researchSeconds);
    if (!t.prerequisites.empty()) {
        std::string list;
        for (const TechDefinition* p : t.prerequisites) {
            if (!p) continue;
            if (!list.empty()) list += "、";
            // Met prerequisites are green, the others red, and without a manager all of them are
            // red. The separator goes in only after an earlier entry, so skipped null entries
            // leave no stray mark.
            list += (rm && rm->IsResearched(p) ? kGreen : kRed) + p->displayName + "</color>";
        }
        // A list made up of null entries leaves the text empty, and then the heading is left out
        // too.
        if (!list.empty()) s += kPrereqs + list;
    }
    if (hub && hub->RaftLevelIndex() < t.requiredRaftLevel) s += engine::Format(kNeedLevel, t.requiredRaftLevel);
    return s;
}

void ResearchPanel::RefreshDetail() {
    if (!current_ || !current_->Def()) return;
    const TechDefinition& t = *current_->Def();
    ResearchManager* rm = RM();
    // 1.
    if (detailIcon) detailIcon->SetSprite(TechNode::IconName(t));
    if (detailName) detailName->SetText(t.displayName);
    if (detailDesc) detailDesc->SetText(t.description + "\n\n" + kGreen + t.unlockText + "</color>");
    // 2.
    if (detailCost) detailCost->SetText(CostText(t));
    // 3.
    const bool researched = rm && rm->IsResearched(&t);
    const bool running = rm && rm->Current() == &t;
    // No reason means the tech can start now. A missing manager counts as blocked, with the
    // general text.
    const std::optional<std::string> reason = rm ? rm->BlockReason(&t) : std::optional<std::string>(kCannot);
    startLit_ = !reason.has_value();
    // A merely blocked tech keeps its button clickable, so that a press reaches StartResearch and
    // explains the refusal. Only finished and running techs disable it.
    if (researchButton) researchButton->SetInteractable(!researched && !running);
    if (researchImage) {
        researchImage->SetSprite(startLit_ ? btnOn : btnOff);
        researchImage->SetColor(startLit_ ? btnOnColor : btnOffColor);
    }
    // The order matters: finished and running come before the block reason, so those states show
    // their own label even if the manager also reports a reason.
    if (researchText)
        researchText->SetText(researched ? std::string(kDone)
                              : running  ? std::string(kResearching)
                              : reason   ? *reason
                                         : std::string(kStart));
}

void ResearchPanel::StartResearch() {
    if (!current_ || !current_->Def()) return;
    const TechDefinition* t = current_->Def();
    ResearchManager* rm = RM();
    // TryStart has the last word, whatever the button showed, since the state may have changed
    // after the last refresh.
    if (rm && rm->TryStart(t)) {
        UISound::Play("upgrade", 1.0f, 0.05f);
        ShowToast(kStartedOpen + t->displayName + kStartedClose);
    } else {
        UISound::Play("error", 1.0f, 0.05f);
        // The reason is asked for again at the moment of refusal, so the toast matches the current
        // state; the general text covers the case where none is given.
        const std::optional<std::string> reason = rm ? rm->BlockReason(t) : std::nullopt;
        ShowToast(reason.value_or(kCannot));
    }
    RefreshAll();
}

std::string ResearchPanel::FormatTime(float seconds) {
    // A broken duration reads as none rather than as garbage.
    const double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // The unit is chosen before rounding: 5400 seconds gives 1.5 hours, 150 gives 2.5 minutes and
    // rounds to 2, and 3599 stays in minutes and shows 60.
    if (s >= 3600) return engine::Format("{0:0.#} 小时", s / 3600);
    if (s >= 60) return engine::Format("{0} 分钟", RoundHalfEven(s / 60));
    return engine::Format("{0} 秒", RoundHalfEven(s));
}

ResearchPanel* ResearchPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    const glm::vec2 size{1820, 980};
    UIKit::Shell s = UIKit::PopupShell(layer, "ResearchPanel", size);
    // Awake attaches handlers only to parts that are already set, so the button and offer fields
    // filled in below must be in place before it runs.
    auto* p = s.root->AddComponent<ResearchPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();
    // A grid that fits the authored tree (six columns, three rows) in the
    // view, centred vertically.
    p->cell = {206, 170};
    // With six columns and three rows BuildTree sizes the tree to 208 + 5 * 206 = 1238 by 420 + 2
    // * 170 = 760, exactly the height of the view.
    p->margin = {104, 210};

    // Header: points on the left, the running research on the right.
    p->pointsText = UIKit::Label(win, "Points", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    p->pointsText->SetRichText(true);
    p->pointsText->Rect()->Place({0, 1}, {44, -104}, {820, 56});
    p->currentText = UIKit::Label(win, "Current", "", 28, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    p->currentText->Rect()->Place({0, 1}, {900, -96}, {580, 44});
    p->currentText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
    engine::Image* track = engine::UIBuild::CreateBar(win, "CurrentBar", {0.85f, 0.82f, 0.76f, 1}, UIKit::Blue(), 0);
    track->Rect()->Place({0, 1}, {900, -146}, {560, 18});
    p->currentBar = track->gameObject().AddComponent<UIBar>();
    if (auto* f = track->transform().Find("Fill")) {
        p->currentBar->fill = f->gameObject().GetComponent<engine::RectTransform>();
        p->currentBar->fillImage = f->gameObject().GetComponent<engine::Image>();
    }
    // The bar starts empty without animating, after its fill parts have been connected.
    p->currentBar->SetInstant(0);
    engine::Button* finish = UIKit::TextButton(win, "FinishNow", kFinish, UIKit::Orange());
    finish->gameObject().GetComponent<engine::RectTransform>()->Place({1, 1}, {-110, -94}, {230, 76});
    p->finishAd = finish->gameObject().AddComponent<AdButton>();
    p->finishAd->placement = AdPlacement::ResearchFinish;
    if (auto* l = finish->transform().Find("Label"))
        p->finishAd->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());

    // The tree in a scrolling view on the left.
    engine::Image* treeBack = UIKit::Panel(win, "TreeBack", {0.9f, 0.94f, 0.98f, 1}, 24);
    treeBack->Rect()->Place({0, 1}, {30, -190}, {1260, 760});
    engine::RectTransform& view = engine::UIBuild::CreateElement(treeBack->gameObject(), "Scroll");
    view.Stretch(0, 0, 0, 0);
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    // The image is practically invisible but covers the whole view, so the gaps between nodes also
    // have a graphic for dragging.
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& tree = engine::UIBuild::CreateElement(view.gameObject(), "Tree");
    // This size is provisional, as BuildTree replaces it from the configured techs. The top-left
    // anchor and pivot match the origin that Pos measures from.
    tree.SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({12, 0}).SetSizeDelta({1236, 760});
    scroll->SetContent(&tree);
    p->treeContent = &tree;
    // Created before any node, the layer is the tree's first child, so nodes added later come
    // after the lines.
    engine::RectTransform& lines = engine::UIBuild::CreateElement(tree.gameObject(), "Lines");
    lines.Stretch(0, 0, 0, 0);
    p->lineLayer = &lines;

    // The detail card on the right.
    engine::Image* card = UIKit::Panel(win, "Detail", {1, 1, 1, 0.9f}, 24);
    card->Rect()->Place({1, 1}, {-30, -190}, {490, 760});
    engine::GameObject& d = card->gameObject();
    engine::Image* disc = UIKit::Panel(d, "IconBack", {1, 0.9f, 0.66f, 1}, 1000);
    disc->Rect()->Place({0, 1}, {24, -24}, {96, 96});
    p->detailIcon = UIKit::Icon(disc->gameObject(), "Icon", "tech", 66);
    p->detailName = UIKit::Label(d, "Name", "", 38, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    p->detailName->Rect()->Place({0, 1}, {136, -44}, {330, 56});
    p->detailName->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
    // Description and price follow each other down the card.
    engine::RectTransform& body = UIKit::Element(d, "Body", {0, 1}, {28, -140}, {434, 460});
    // The group places the price below the description, whose wrapped height varies from tech to
    // tech, so neither needs a fixed position.
    auto* column = body.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 28;
    column->controlChildWidth = true;
    column->controlChildHeight = true;
    p->detailDesc = UIKit::Label(body.gameObject(), "Desc", "", 26, UIKit::SoftInkColor(), TextAnchor::UpperLeft);
    p->detailDesc->SetRichText(true);
    p->detailDesc->SetWrap(true);
    p->detailCost = UIKit::Label(body.gameObject(), "Cost", "", 26, UIKit::InkColor(), TextAnchor::UpperLeft);
    p->detailCost->SetRichText(true);
    p->detailCost->SetWrap(true);
    p->detailCost->SetLineSpacing(1.2f);

    engine::Image* start = engine::UIBuild::CreatePanel(d, "Research", UIKit::Green(), 24);
    start->Rect()->Place({0.5f, 0}, {0, 28}, {420, 96});
    start->SetRaycastTarget(true);
    start->SetShadow({0, 0, 0, 0.28f}, {0, -5}, 12);
    p->researchImage = start;
    // No start sprites are set here, so these two colours alone tell a startable tech from a
    // blocked one.
    p->btnOnColor = UIKit::Green();
    p->btnOffColor = UIKit::Grey();
    p->researchButton = start->gameObject().AddComponent<engine::Button>();
    p->researchButton->SetTargetGraphic(start);
    start->gameObject().AddComponent<ButtonFeedback>();
    p->researchText = UIKit::Label(start->gameObject(), "Label", kStart, 34, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
    p->researchText->Rect()->Stretch(8, 0, 8, 0);
    p->researchText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
