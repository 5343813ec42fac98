#pragma once
// SurvivorPanel: the roster screen — a header with population, food and
// habitability, one SurvivorRow per person (pin a job, release the pin,
// promote, dismiss) and a reward-offer button that recruits a new person.
//
// Rows are copied from `rowTemplate`, made as needed and kept; surplus rows
// are hidden. The panel rebuilds on every opening (then scrolls to the
// top), on every roster change while open and after recruiting; while open
// it refreshes the rows and the header on frames whose number is a
// multiple of 20. The game rules behind the buttons belong to the roster
// (SurvivorManager); the panel words its refusals. Every authored part may
// be missing.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/SurvivorSave.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class AdButton;
class AssignPopup;
class SurvivorRow;

class SurvivorPanel : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "幸存者";
    static constexpr const char* kSummary = "<sprite name=\"people\"> 人口 {0}/{1}    空闲 {2}    远航 {3}\n";
    static constexpr const char* kFoodHead = "<sprite name=\"food\"> 粮食 +";
    static constexpr const char* kFoodUse = "/分  消耗 -";
    static constexpr const char* kFoodTail = "/分";
    static constexpr const char* kStarving = "  <color=#FF6B5B>正在挨饿！</color>";
    static constexpr const char* kHabitHead =
        "<size=130%><b>宜居度 {0}</b></size>\n工作效率 ×{1:0.00}  ·  漂流者 ×{2:0.0}\n\n";
    static constexpr const char* kHabitMinus = "<color=#FF7A6B>{0}</color>";
    static constexpr const char* kHabitPlus = "<color=#8CFF7A>+{0}</color>";
    static constexpr const char* kHabitTips =
        "\n<size=85%><color=#B9A88A>提高宜居度：建造帐篷/公寓、医疗站、厨房、围栏，\n"
        "在展示台摆放渔获；避免挨饿和拥挤。</color></size>";
    static constexpr const char* kEmpty = "木筏上还没有幸存者，去海里捞人吧！";
    static constexpr const char* kRecruit = "招募幸存者";
    static constexpr const char* kAutoToast = " 将自动寻找合适的工作";
    static constexpr const char* kPromoted = " 晋升为 ";
    static constexpr const char* kPromotedTail = "！";
    static constexpr const char* kPromoteRefused = "金币或科技值不足";
    static constexpr const char* kKickTitle = "踢出幸存者";
    static constexpr const char* kKickBody = "确定让 <b>{0}</b>（{1} {2}）离开木筏吗？\n<size=85%>离开后无法找回。</size>";
    static constexpr const char* kKickYes = "踢出";
    static constexpr const char* kKicked = " 离开了木筏";
    static constexpr const char* kFull = "人口已满！先建造帐篷或公寓";
    // Rank weights of a recruit (ranks 1 to 4).
    static inline const std::vector<float> kRecruitWeights{0, 60, 32, 8};
    // Rows and header refresh on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 20;
    // The recruit's arrival: from behind the raft, beyond its edge.
    static constexpr float kRecruitBehind = 30;
    static constexpr float kRecruitBeyondEdge = 3;
    static constexpr float kRecruitCooldown = 300;

    // --- Authored parts -------------------------------------------------------------
    engine::Button* closeButton = nullptr;
    engine::RectTransform* content = nullptr;       // parent of the rows
    const engine::Template* rowTemplate = nullptr;  // SurvivorRow::DefaultTemplate() when null
    engine::ScrollRect* scroll = nullptr;
    engine::TextLabel* summaryText = nullptr;
    engine::TextLabel* habitText = nullptr;
    engine::TextLabel* emptyText = nullptr;
    AdButton* recruitButton = nullptr;
    // Portraits by look (|variant| mod count) and trade icons by trade value.
    std::vector<const engine::Sprite*> portraits;
    std::vector<const engine::Sprite*> specialtyIcons;
    AssignPopup* assignPopup = nullptr;

    // --- Contents ---------------------------------------------------------------------
    void Rebuild();
    void RefreshHeader();
    // Rows in use (visible), in display order.
    std::vector<SurvivorRow*> VisibleRows() const;
    const std::vector<SurvivorRow*>& Rows() const { return rows_; }
    // The trade's icon, none outside the array (so None has none).
    const engine::Sprite* SpecSprite(Specialty s) const;
    // The panel's row order: present before away, higher rank, trade value.
    static std::vector<SurvivorSave> SortedRoster(const std::vector<SurvivorSave>& people);
    // The header texts from the game's state.
    static std::string SummaryText();
    static std::string HabitText();

    // --- Button handlers --------------------------------------------------------------
    void OnAssign(const SurvivorSave& person);
    void OnAuto(const SurvivorSave& person);
    void OnPromote(const SurvivorSave& person);
    void OnKick(const SurvivorSave& person);
    // The recruit offer's reward: one castaway from behind the raft.
    void Recruit();

    // The panel as the game draws it (with its assignment popup), closed,
    // under `layer`.
    static SurvivorPanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases ----------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnOpened() override;

private:
    std::vector<SurvivorRow*> rows_;
    size_t visible_ = 0;
    int changedHandle_ = -1;
};

}  // namespace game
