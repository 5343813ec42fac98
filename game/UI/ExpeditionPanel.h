#pragma once
// ExpeditionPanel: the expedition map — one pin per sea region, the chosen
// region's description and possible rewards, the three vehicle buttons,
// the sail button and the list of running expeditions (ExpeditionRow) with
// their reward offers.
//
// The rules are the expedition manager's; the panel shows its answers and
// calls TrySend. Pins are built on the first opening, in catalogue order,
// and kept; rows are made as needed and never removed (surplus hidden).
// The chosen region and vehicle survive closing; the first region is
// chosen only while none is. While open the panel refreshes on every frame
// whose number is a multiple of kRefreshEvery, so countdowns follow the
// wall-clock voyages. Every authored part may be missing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Data/Enums.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class ExpeditionRegion;
class ExpeditionRow;

class ExpeditionPanel : public UIPopup {
public:
    // A region's pin on the map, and the room it keeps from the map's edge.
    static constexpr glm::vec2 kPinSize{230, 64};
    static constexpr float kPinMargin = 8;
    // --- Texts -------------------------------------------------------------
    static constexpr const char* kTitle = "远航";
    static constexpr const char* kVisited = "✓ ";
    static constexpr const char* kReasonOpen = "\n<color=#E04A3A>";
    static constexpr const char* kReasonClose = "</color>";
    static constexpr const char* kVoyage = "航程 {0} 分钟（离线也会继续）    至少需要：{1}\n";
    static constexpr const char* kPeople = "可能救回 {0}-{1} 名幸存者（星级更高）\n";
    static constexpr const char* kChance = "<size=80%>({0:0}%)</size>";
    static constexpr const char* kRelicChance = "\n宝物 {0:0}%";
    static constexpr const char* kNoDock = "未建造";
    static constexpr const char* kAway = "远航中";
    static constexpr const char* kVehicleStats = "船员 {0} · 战利品×{1:0.#}";
    static constexpr const char* kPickRegion = "选择一片海域";
    static constexpr const char* kSail = "起航！（{0} 名船员）";
    static constexpr const char* kCannot = "无法出发";
    static constexpr const char* kNone = "目前没有船只在远航";
    static constexpr int64_t kRefreshEvery = 15;
    static constexpr glm::vec4 kChosenFrame{1, 0.85f, 0.35f, 1};
    static constexpr glm::vec4 kSailOn{0.3f, 0.78f, 0.38f, 1};
    static constexpr glm::vec4 kSailOff{0.6f, 0.64f, 0.7f, 1};

    // --- Authored parts ----------------------------------------------------
    engine::Button* closeButton = nullptr;
    engine::RectTransform* map = nullptr;  // parent of the pins
    engine::TextLabel* regionName = nullptr;
    engine::TextLabel* regionDesc = nullptr;
    engine::TextLabel* regionRewards = nullptr;
    engine::Button* vehicleButtons[3] = {};
    engine::Image* vehicleFrames[3] = {};
    engine::TextLabel* vehicleTexts[3] = {};
    engine::Button* sailButton = nullptr;
    engine::Image* sailImage = nullptr;
    engine::TextLabel* sailText = nullptr;
    engine::RectTransform* runningList = nullptr;  // parent of the rows
    engine::TextLabel* noneText = nullptr;

    // Builds the panel as the game draws it, closed, under `layer`.
    static ExpeditionPanel* CreateDefault(engine::GameObject& layer);

    // --- State ---------------------------------------------------------------
    const ExpeditionRegion* Region() const { return region_; }
    VehicleType Vehicle() const { return static_cast<VehicleType>(vehicle_); }
    const std::vector<std::pair<engine::Button*, const ExpeditionRegion*>>& Pins() const { return pins_; }
    const std::vector<ExpeditionRow*>& Rows() const { return rows_; }

    // --- Actions -------------------------------------------------------------
    void SelectRegion(const ExpeditionRegion* r);
    void SelectVehicle(int i);
    // The strongest suitable vehicle that is ready, else the region's minimum.
    void AutoVehicle();
    void Refresh();
    void Sail();

    // The possible-rewards text of a region sailed with vehicle v.
    static std::string RewardsText(const ExpeditionRegion& r, VehicleType v);

    void Awake() override;
    void Update() override;

protected:
    void OnOpened() override;

private:
    void BuildPins();
    void RefreshRunning();

    std::vector<std::pair<engine::Button*, const ExpeditionRegion*>> pins_;
    std::vector<ExpeditionRow*> rows_;
    const ExpeditionRegion* region_ = nullptr;
    int32_t vehicle_ = 0;
};

}  // namespace game
