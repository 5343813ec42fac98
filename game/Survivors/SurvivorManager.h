#pragma once
// SurvivorManager: the raft's people (GameManager::I()->Survivors()).
//
// It owns the roster kept in the save (SaveData::people, in joining order:
// everyone, on the raft or away on an expedition) and the Survivor figures
// of the people present. It rescues new people up to the raft's capacity
// and rolls their rank and trade, gives them jobs in buildings that need a
// worker (pinned jobs first, then the best-suited nearest idle person per
// open post), feeds them from the food stock every 12 s, lets them starve
// and leave, scores the raft's habitability, promotes them, lets the player
// pin or release jobs and dismiss people, and lends crews to expeditions.
//
// Timed work (jobs every 0.5 s, habitability every 1 s, meals every 12 s)
// runs on scaled time and only once GameManager::Started() is true; the
// first job pass and habitability score come on the first frame of play,
// the first meal 12 s later. SpawnInitial is called by the hub on its
// first frame, after the raft was rebuilt.
//
// People are named by id at this interface. Roster entries live in the
// save's people vector, which moves in memory whenever the roster grows or
// shrinks, so no pointer to an entry is kept across a change; Entry(id)
// hands one out for immediate use. Ids are unique: SpawnInitial repairs a
// save whose ids collide or whose nextSurvivorId lags behind.
//
// Every refusal is silent here (false, none or nothing); the panels word
// the reasons. A missing hub, raft, UI, effects, research, achievements or
// weather only skips its part. Game logic throws nothing.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/SurvivorSave.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

class Building;
class RaftGrid;
class SaveData;
class Survivor;

class SurvivorManager : public engine::Component {
public:
    // --- Texts ---------------------------------------------------------------
    static constexpr const char* kRescuedOpen = "救起了 <b>";
    static constexpr const char* kRescuedClose = "</b>  ";
    static constexpr const char* kHungryToast =
        "<sprite name=\"food\"> 粮食不足！工人效率降低，宜居度下降，再饿下去会有人离开";
    static constexpr const char* kLeftHungry = " 饿得受不了，抱着木板离开了……";
    static constexpr const char* kHabitBase = "基础";
    static constexpr const char* kHabitBuildings = "建筑与装饰";
    static constexpr const char* kHabitDisplay = "渔获展示";
    static constexpr const char* kHabitNoise = "工业噪音";
    static constexpr const char* kHabitRoomy = "住房宽裕";
    static constexpr const char* kHabitCrowded = "住房拥挤";
    static constexpr const char* kHabitCramped = "空间狭小";
    static constexpr const char* kHabitHungry = "挨饿";
    static constexpr const char* kHabitStorm = "风暴";
    static constexpr const char* kClinicId = "clinic";
    static constexpr const char* kKitchenId = "kitchen";

    // --- Timing (seconds of scaled time) ---------------------------------------
    static constexpr float kAssignInterval = 0.5f;
    static constexpr float kHabitInterval = 1.0f;
    static constexpr float kMealInterval = 12.0f;

    // One part of the habitability score.
    struct HabitPart {
        std::string label;
        int points = 0;
        bool operator==(const HabitPart&) const = default;
    };

    // --- Authored values ---------------------------------------------------------
    // One template per look; a person looks like the one at |variant| mod
    // size. Empty: the built-in looks (SurvivorFigures).
    std::vector<const engine::Template*> figureTemplates;

    // --- Roster ------------------------------------------------------------------
    // The saved roster (empty without a hub).
    const std::vector<SurvivorSave>& People() const;
    // Roster size, people away included.
    int Count() const { return static_cast<int>(People().size()); }
    // Number of figures (people present).
    int PresentCount() const { return static_cast<int>(survivors_.size()); }
    // The figures of the people present, in creation order.
    const std::vector<Survivor*>& Active() const { return survivors_; }
    // The first roster entry with this id, or nullptr. Valid until the
    // roster next grows or shrinks.
    SurvivorSave* Entry(int id);
    const SurvivorSave* Entry(int id) const;
    // The figure of the person with this id, or nullptr (away or unknown).
    Survivor* Find(int id) const;

    // --- Derived values ------------------------------------------------------------
    // basePopulation + the raft's housing bonus.
    int Capacity() const;
    // The most people a save brings back: the capacity, or this many when
    // the capacity is lower (a raft may hold more people than beds after
    // housing was demolished; a roster of thousands is damage).
    static constexpr int kMaxSavedPeople = 256;
    // Raft level ≥ colonyUnlockLevel.
    bool ColonyUnlocked() const;
    // The last meal could not be paid in full (not saved).
    bool Hungry() const { return hungry_; }
    // The last habitability score, never below 0.
    int Habitability() const { return habitability_; }
    const std::vector<HabitPart>& HabitabilityBreakdown() const { return habitBreakdown_; }
    // Building efficiency factor: 1 before the colony unlocks, else
    // 0.6 + 0.6 × Habitability / 100 in [0.5, 1.5].
    float HabitabilityFactor() const;
    // Weight of castaways among the salvage: 1 before the colony unlocks,
    // else Habitability / 50 in [0.3, 2].
    float ArrivalFactor() const;
    // Food eaten per minute by the people present, after upkeep bonuses
    // (relics and kitchens, together at most 80%).
    float FoodPerMinute() const;
    // Figures without a job that are not arriving or leaving.
    int IdleCount() const;

    // --- Arrivals and departures ------------------------------------------------------
    // Start-up: an old save's plain head count becomes people (at most the
    // capacity) when the roster is empty; every person present gets a
    // figure; habitability is scored.
    void SpawnInitial(int legacyCount);
    // A castaway from the salvage: default rank weights, random trade.
    bool TryRescue(const glm::vec3& from);
    // A rescue with rank weights and an optional trade; the new entry, or
    // none when the raft is full (people away count too).
    std::optional<SurvivorSave> TryRescue(const glm::vec3& from, const std::vector<float>& rankWeights,
                                          std::optional<Specialty> forced = std::nullopt);
    // Dismissal (the player's, or hunger's): the figure leaps into the sea
    // and the entry is removed. Unknown ids do nothing.
    void Kick(int id);

    // --- Expedition crews ----------------------------------------------------------------
    // Ids of up to n present people, those without a job first, then the
    // lower ranks (order among equals not defined).
    std::vector<int> PickCrew(int n) const;
    // Marks the crew away; their figures hop onto the boat at `board`.
    void SendAway(const std::vector<int>& crew, const glm::vec3& board);
    // Brings people back from away; each arrives from `from` at the edge
    // tile nearest to it.
    void ReturnCrew(const std::vector<int>& ids, const glm::vec3& from);
    // Up to `count` rescues near `from`, stopping at the first refusal; the
    // new ids are appended to `added` when given. Returns the number rescued.
    int AddFromExpedition(int count, const std::vector<float>& rankWeights, const glm::vec3& from,
                          std::vector<int>* added = nullptr);

    // --- Promotion -------------------------------------------------------------------------
    // Gold for the next rank; 0 at rank 4.
    double PromoteCost(const SurvivorSave& s) const;
    // Research points for the next rank (30 × rank²); 0 at rank 4.
    double PromoteTech(const SurvivorSave& s) const;
    // Needs the Training research, the points and the gold; false changes nothing.
    bool TryPromote(int id);

    // --- Jobs ----------------------------------------------------------------------------------
    // Pins the person to a building (its current worker loses job and pin).
    void SetManualJob(int id, Building* building);
    // Releases the pin; the person keeps its job until it loses it.
    void SetAuto(int id);
    // Every figure working at the building loses its job and its pin.
    void OnBuildingRemoved(Building& building);

    // --- Timed steps (run by Update; public for tools and tests) ------------------------------
    void AssignJobs();
    void RecalcHabitability();
    // One meal: pays the food, tracks hunger and starvation.
    void FoodTick();
    float FoodTimer() const { return foodTimer_; }

    // Weighted pick over w: the first index where a uniform draw in
    // [0, total] minus the running sum reaches 0; 0 when none.
    static int WeightedIndex(const std::vector<float>& w);

    // --- Component phases ----------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Called by a figure being destroyed, so the list never holds it.
    void Forget(Survivor* figure);

private:
    SaveData* Save() const;
    RaftGrid* Grid() const;
    SurvivorSave NewData(const std::vector<float>& rankWeights, std::optional<Specialty> forced);
    Survivor* Create(const SurvivorSave& entry);
    engine::Transform* FigureParent() const;
    void LeaveFromHunger();
    // Makes ids unique and nextSurvivorId larger than every id.
    void RepairIds();
    void Toast(const std::string& text, float seconds) const;
    // Achievement statistic +1 (the hub's manager, else the raft's link).
    void AddStat(AchStat stat) const;
    // The weather director's storm, else the sea's link; calm without both.
    bool Stormy() const;
    // Removes a figure from the present list (the figure itself stays).
    void Drop(Survivor* figure);
    // Fills the raft's survivor slots (RaftLinks) with this roster.
    void LinkRaft();

    std::vector<Survivor*> survivors_;
    std::vector<HabitPart> habitBreakdown_;
    float foodTimer_ = 0;
    float assignTimer_ = 0;
    float habitTimer_ = 0;
    bool hungryWarned_ = false;
    bool hungry_ = false;
    int habitability_ = 0;
    mutable engine::Weak<RaftGrid> grid_;
};

}  // namespace game
