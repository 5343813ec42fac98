#pragma once
// TutorialController: leads a new player through the first steps of the
// game (GameManager::Tutorial), then runs a queue of one-off hints.
//
// Seven steps, only forwards: catch one item, catch catchMoreGoal more,
// expand the raft, build a planter, rescue a survivor, build a sawmill,
// done. Steps advance on the game's events (ItemCaught, TileAdded,
// BuildingPlaced, SurvivorRescued); steps 3 and 5 also pass as soon as the
// raft owns the building, so a loaded save whose player built it already
// moves on at once. The overlay (TutorialView, TutorialMask) shows the
// instruction and points at the thing to tap; in steps 0, 2 and 3 the mask
// leaves only that target open. Cutscenes, dives and fishing hide the view
// and it comes back afterwards. The end of the tutorial is a save point.
//
// After the tutorial the same overlay shows hints one at a time, first in
// first out: floor unlocks (once per storey, remembered in the save's
// floorHintLayer), level unlocks and hints other systems post through
// ShowHint. Hints posted during the tutorial wait until it is done; hints
// are not saved.
//
// The step is copied into the save's tutorialStep at every save; Begin
// restarts the tutorial at the saved step (step 4 spawns a new survivor to
// rescue). The rescue target is respawned when it is lost: at once the
// first time, then every kRespawnDelay seconds of scaled time.
//
// Event handlers never unsubscribe: the event hub is cleared at every
// scene start. Managers are reached through the hub, the UI hub's links
// and the scene; any that is missing is skipped. Main thread only.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class BuildController;
class BuildPanel;
class BuildingDefinition;
class FloatingItem;
class FloatingItemDefinition;
class GameManager;
class HUD;
class TutorialMask;
class TutorialView;
class UIManager;

class TutorialController : public engine::Component {
public:
    // --- Steps -------------------------------------------------------------
    static constexpr int StepCatchFirst = 0;
    static constexpr int StepCatchMore = 1;
    static constexpr int StepExpand = 2;
    static constexpr int StepPlanter = 3;
    static constexpr int StepRescue = 4;
    static constexpr int StepSawmill = 5;
    static constexpr int StepDone = 6;

    // --- Texts ---------------------------------------------------------------
    static constexpr const char* kCatchFirst = "点击海面上漂浮的物资\n甩出钩子把它捞上来！";
    static constexpr const char* kCatchMore = "干得漂亮！继续捞取物资 ({0}/{1})\n<size=80%>按住屏幕可以连续甩钩</size>";
    static constexpr const char* kExpand = "点击【扩建】按钮，扩大你的木筏！";
    static constexpr const char* kExpandTap = "点击发光的格子扩建木筏";
    static constexpr const char* kExpandShort = "木材不够了，先去捞点物资吧！";
    static constexpr const char* kPlanter = "点击【建造】，建一个<color=#7CFC00>种植箱</color>来生产食物";
    static constexpr const char* kRescue = "海上有人在求救！\n把<color=#87CEFA>幸存者</color>捞上来，他会帮你干活";
    static constexpr const char* kSawmill = "建造<color=#FFA500>锯木台</color>\n幸存者会自动去工作，源源不断生产木材";
    static constexpr const char* kShort = "资源不足？继续捞取物资！";
    static constexpr const char* kDoneTitle = "新手教程完成！";
    static constexpr const char* kDoneSubtitle = "继续扩建，把木筏打造成海上城市吧！\n<size=70%>小心鲨鱼和海盗…</size>";
    static constexpr const char* kFloor2Hint =
        "第 2 层解锁了！点击【扩建】，在上方选「第 2 层」\n<size=80%>第一块楼板可以搭在任何已有地块的上方</size>";
    static constexpr const char* kFloorHint =
        "第 {0} 层解锁了！点击【扩建】，在上方选「第 {1} 层」\n<size=80%>可搭在下面任意一层地块的上方</size>";
    static constexpr const char* kColonyHint =
        "幸存者各有特长！点击【名册】查看并指派他们\n<size=80%>粮食不足或太拥挤会降低宜居度</size>";
    static constexpr const char* kFishingHint = "老莫上船了！点击【钓鱼】，在外圈空地坐下钓鱼";
    static constexpr const char* kResearchHint = "建造【研究所】产出科技值，再点【科研】研究新技术";
    static constexpr const char* kExpeditionHint = "研究「航海术」并建造远航码头，出海搭救更多幸存者！";
    static constexpr const char* kHarborId = "harbor";

    // --- Tuning --------------------------------------------------------------
    // Seconds (scaled) between respawns of a lost rescue target.
    static constexpr float kRespawnDelay = 2;
    // How far beyond the raft's edge the rescue target appears.
    static constexpr float kRescueDistance = 7;
    // Items this close to the deck are not chosen as forced targets.
    static constexpr float kOnRaftMargin = 0.6f;
    // Rectangle radii of the forced targets.
    static constexpr float kItemRadius = 1.1f;
    static constexpr float kGhostRadius = 0.95f;

    // One hint of the queue.
    struct Hint {
        std::string text;                                   // rich text
        std::function<std::optional<glm::vec3>()> world;    // a point to aim at, or none now
        std::function<engine::RectTransform*()> ui;         // an element to aim at, or none
        std::function<bool()> done;                         // the hint was followed
    };

    // --- Authored values -------------------------------------------------------
    int catchMoreGoal = 5;
    std::string planterId = "planter";
    std::string sawmillId = "sawmill";
    std::string survivorItemId = "survivor";
    // The overlay (held weakly: the UI may go away first).
    engine::Weak<TutorialView> view;
    engine::Weak<TutorialMask> mask;

    // --- State -----------------------------------------------------------------
    // The current step; other systems read it (enemies wait for step 5).
    int step = StepCatchFirst;
    int catches = 0;
    engine::Weak<FloatingItem> rescueTarget;
    float respawnTimer = 0;
    bool hiddenForDive = false;
    bool hiddenForStory = false;
    bool hiddenForFishing = false;

    int Step() const { return step; }
    bool Done() const { return step > StepSawmill; }
    // Steps in which the mask forces the target.
    bool IsForcedStep() const { return step == StepCatchFirst || step == StepExpand || step == StepPlanter; }
    // Begin has run.
    bool Begun() const { return begun_; }
    // The hint on screen, or nullptr; the hints waiting behind it.
    const Hint* CurrentHint() const { return hint_ ? &*hint_ : nullptr; }
    const std::deque<Hint>& Hints() const { return hints_; }
    // The rectangle the mask was last focused on, if any.
    const std::optional<engine::UIRect>& ForcedRect() const { return forcedRect_; }

    // --- Flow --------------------------------------------------------------------
    // Called by the hub when gameplay begins: subscribes to the events (once)
    // and resumes at the saved step (out-of-range values are brought into
    // 0..6).
    void Begin(int savedStep);
    // Goes to a step and shows its instruction.
    void Enter(int s);
    // Queues a hint; one without a `done` test is refused (it could never
    // leave the queue).
    void ShowHint(std::string text, std::function<std::optional<glm::vec3>()> world,
                  std::function<engine::RectTransform*()> ui, std::function<bool()> done);
    // The automation runner's shortcut: done, saved as done, overlay hidden.
    void SkipForTest();

    // --- Event handlers -------------------------------------------------------------
    void OnItemCaught(const FloatingItemDefinition* def);
    void OnTileAdded();
    void OnBuildingPlaced(const BuildingDefinition* def);
    void OnRescued();
    void OnLevelUpHints(int level);

    void Update() override;

private:
    void Tick();
    void TickStep();
    void TickBuildStep(const std::string& id, int next);
    void TickRescue();
    void CheckFloorHint();
    void RunHints();
    void UpdateForced();
    std::optional<engine::UIRect> FindForcedRect();
    void SpawnRescueTarget();
    void SetCatchText();

    // Overlay calls that tolerate a missing overlay.
    TutorialView* View() const;
    TutorialMask* Mask() const;
    void ShowView();
    void HideView();

    // Managers and queries.
    GameManager* Hub() const;
    UIManager* UI();
    HUD* Hud();
    BuildPanel* Panel();
    BuildController* Build() const;
    engine::Camera* Cam() const;
    glm::vec3 RaftCentre() const;
    glm::vec3 HeroPosition() const;
    float HookRange() const;
    FloatingItem* NearestItem(bool forcedFilter) const;
    bool BuildPanelOpen();
    bool PopupOpen() const;
    bool StoryPlaying() const;
    bool DiveActive() const;
    bool FishingActive() const;
    bool OfferShowing() const;
    bool Affordable(const BuildingDefinition* def) const;
    bool NextTileAffordable() const;
    bool RaftHas(const std::string& id) const;
    const BuildingDefinition* Def(const std::string& id) const;
    std::optional<engine::UIRect> GhostRect();

    bool begun_ = false;
    bool subscribed_ = false;
    bool wasFishing_ = false;
    bool wasDiving_ = false;
    std::deque<Hint> hints_;
    std::optional<Hint> hint_;
    std::optional<engine::UIRect> forcedRect_;
    engine::Weak<UIManager> ui_;
    engine::Weak<BuildPanel> panel_;
};

}  // namespace game
