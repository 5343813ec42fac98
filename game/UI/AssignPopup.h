#pragma once
// AssignPopup: picks a job for one person — the raft's worker buildings,
// best-suited first, each with its efficiency for the person and who holds
// the post; a tap pins the person there (the roster moves a worker who held
// it back to automatic assignment) and closes the popup.
//
// Rows are buttons copied from `rowTemplate` (first label: name line,
// second label: efficiency and post; second image: the building's icon —
// each used only when the template has it), made as needed and kept;
// surplus rows are hidden. The popup does not refresh by itself.

#include <string>
#include <vector>

#include "Core/SurvivorSave.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class Building;

class AssignPopup : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "为 {0}（{1}）选择工作";
    static constexpr const char* kLine = "{0}{1} Lv.{2}{3}";
    static constexpr const char* kOwnTrade = "<color=#8CFF7A>★专长</color> ";
    static constexpr const char* kStorey = " · {0}层";
    static constexpr const char* kPost = "效率 ×{0:0.00}    {1}";
    static constexpr const char* kHere = "<color=#8CFF7A>当前岗位</color>";
    static constexpr const char* kWorker = "工人：";
    static constexpr const char* kVacant = "<color=#FFB45A>岗位空缺</color>";
    static constexpr const char* kEmpty = "木筏上还没有需要工人的建筑";
    static constexpr const char* kGoing = " 前往 ";
    static constexpr const char* kGoingTail = " 工作";

    // --- Authored parts --------------------------------------------------------
    engine::TextLabel* titleText = nullptr;
    engine::RectTransform* content = nullptr;
    const engine::Template* rowTemplate = nullptr;  // DefaultRowTemplate() when null
    engine::Button* closeButton = nullptr;
    engine::TextLabel* emptyText = nullptr;

    // --- Use ------------------------------------------------------------------
    // Shows the jobs for a person.
    void Show(const SurvivorSave& person);
    void Rebuild();
    // The buildings listed for the current person, in row order.
    const std::vector<Building*>& Listed() const { return listed_; }
    const std::vector<engine::Button*>& Rows() const { return rows_; }
    const SurvivorSave& Current() const { return current_; }
    // Pins the current person to a listed building (a row's click).
    void Pick(Building* building);

    static const engine::Template& DefaultRowTemplate();
    // The popup as the game draws it, closed, under `layer`.
    static AssignPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;

private:
    std::vector<engine::Button*> rows_;
    std::vector<Building*> listed_;
    SurvivorSave current_;
};

}  // namespace game
