#pragma once
// ResearchPanel: the tech tree and the research controls.
//
// The tree has one TechNode per tech of the configuration, centred on a
// grid by its column and row (Pos), and one line per prerequisite link,
// coloured by the state of its two ends. A header shows the research
// points and the running research (countdown, bar and the reward offer
// that finishes it now); the detail area shows the selected tech's
// description, price, time, prerequisites and needed raft level, and the
// start button. The rules are the research manager's: the panel shows its
// answers and calls TryStart and FinishNow.
//
// Nodes and lines are built on the first opening and kept. The selection
// survives closing; a default node (the first tech not researched whose
// prerequisites are met, else the first) is chosen only when none is
// selected. While open the whole panel refreshes on every frame whose
// number is a multiple of kRefreshEvery, so the countdown follows the
// wall-clock research timer. Every authored part may be missing.
//
// CreateDefault builds the panel as the game draws it, closed, under the
// popup layer.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class AdButton;
class TechDefinition;
class TechNode;
class UIBar;

class ResearchPanel : public UIPopup {
public:
    // --- Texts -------------------------------------------------------------
    static constexpr const char* kTitle = "科技研究";
    static constexpr const char* kPointsOpen = "<sprite name=\"tech\"> 科技值 ";
    static constexpr const char* kPointsClose = "    <size=80%>研究所里的学者会持续产出科技值</size>";
    static constexpr const char* kRunning = "正在研究：{0}   剩余 {1}:{2:00}";
    static constexpr const char* kIdle = "没有进行中的研究";
    static constexpr const char* kFinish = "立即完成";
    static constexpr const char* kTime = "\n研究时间 ";
    static constexpr const char* kPrereqs = "\n前置：";
    static constexpr const char* kNeedLevel = "\n<color=#E04A3A>需要木筏 Lv.{0}</color>";
    static constexpr const char* kGreen = "<color=#2F8A28>";
    static constexpr const char* kRed = "<color=#E04A3A>";
    static constexpr const char* kPrice = "<sprite name=\"tech\">{0}";
    static constexpr const char* kDone = "已完成";
    static constexpr const char* kResearching = "研究中…";
    static constexpr const char* kStart = "开始研究";
    static constexpr const char* kStartedOpen = "开始研究「";
    static constexpr const char* kStartedClose = "」";
    static constexpr const char* kCannot = "无法研究";
    static constexpr float kToastSeconds = 1.8f;
    // The panel refreshes on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 15;
    // Line colours: prerequisite not researched; both ends researched;
    // prerequisite researched, dependant not.
    static constexpr glm::vec4 kLineLocked{0.4f, 0.42f, 0.48f, 1};
    static constexpr glm::vec4 kLineDone{0.45f, 0.85f, 0.4f, 1};
    static constexpr glm::vec4 kLineOpen{1, 0.85f, 0.45f, 1};
    static constexpr float kLineThickness = 8;

    // --- Authored parts ----------------------------------------------------
    engine::Button* closeButton = nullptr;
    engine::RectTransform* treeContent = nullptr;  // parent of the nodes
    engine::RectTransform* lineLayer = nullptr;    // parent of the lines; covers the tree
    // Copied once per tech; TechNode::DefaultTemplate() when null.
    const engine::Template* nodeTemplate = nullptr;
    // Copied once per link (an Image anchored at the top-left corner); a
    // plain image when null.
    const engine::Template* lineTemplate = nullptr;
    glm::vec2 cell{300, 150};   // grid step between columns and rows
    glm::vec2 margin{150, 90};  // column 0 and row 0 from the tree's top-left corner
    engine::TextLabel* pointsText = nullptr;  // rich text
    engine::TextLabel* currentText = nullptr;
    UIBar* currentBar = nullptr;
    AdButton* finishAd = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::TextLabel* detailName = nullptr;
    engine::TextLabel* detailDesc = nullptr;  // rich text
    engine::TextLabel* detailCost = nullptr;  // rich text
    engine::Button* researchButton = nullptr;
    engine::TextLabel* researchText = nullptr;
    engine::Image* researchImage = nullptr;
    // Start background when the tech can start now, and otherwise.
    const engine::Sprite* btnOn = nullptr;
    const engine::Sprite* btnOff = nullptr;
    glm::vec4 btnOnColor{1.0f};
    glm::vec4 btnOffColor{1.0f};

    // --- Contents ----------------------------------------------------------
    struct Line {
        engine::Image* image = nullptr;
        const TechDefinition* from = nullptr;  // the prerequisite
        const TechDefinition* to = nullptr;    // the dependant
    };
    const std::vector<TechNode*>& Nodes() const { return nodes_; }
    const std::vector<Line>& Lines() const { return lines_; }
    TechNode* Current() const { return current_; }
    // The node of a tech id, or nullptr.
    TechNode* NodeFor(const std::string& id) const;
    // Whether the last RefreshDetail showed the "can start" background.
    bool StartLit() const { return startLit_; }

    // --- Operations --------------------------------------------------------
    void BuildTree();
    void Select(TechNode* n);
    void RefreshAll();
    void RefreshDetail();
    // The start button's handler.
    void StartResearch();
    // A tech's node centre relative to the tree's top-left corner (y down is negative).
    glm::vec2 Pos(const TechDefinition& t) const;
    // "1.5 小时", "2 分钟", "46 秒" (minutes and seconds rounded half to even).
    static std::string FormatTime(float seconds);

    // The panel as the game draws it, closed, under `layer`.
    static ResearchPanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases --------------------------------------------------
    // The popup's set-up, then the close and start buttons and the finish offer.
    void Awake() override;
    void Update() override;

protected:
    // Builds the tree the first time, picks a default node, refreshes.
    void OnOpened() override;

private:
    std::string CostText(const TechDefinition& t) const;

    std::vector<TechNode*> nodes_;
    std::vector<Line> lines_;
    TechNode* current_ = nullptr;
    bool startLit_ = false;
};

}  // namespace game
