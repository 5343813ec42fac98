#pragma once
// VoyageScene: the headless game scene with a raft ready for voyages — a
// 3×3 deck, docks as asked, a crew of survivors present, the tutorial done
// and one test region ("test_sea", 180 s, reachable from raft level 1)
// besides the authored ones. A recording UI stands in for the real one and
// every shown result is kept. The level's item-value multiplier is 1.
//
// A "restart" writes the save file the last run left into a fresh scene
// (Restart), so wall-clock voyages can be followed across app runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "Core/ExpeditionManager.h"
#include "Data/Enums.h"
#include "Data/GameConfig.h"

namespace game {
class DockBuilding;
class ExpeditionRegion;
}  // namespace game

namespace test {

struct VoyageOptions {
    // Dock building ids to stand on the raft ("harbor", "sub_dock", "ship_dock").
    std::vector<std::string> docks = {"harbor", "sub_dock", "ship_dock"};
    // People present at the start.
    int people = 8;
    int raftLevel = 10;
    // Changes to the configuration after the test region was added.
    std::function<void(game::GameConfig&)> configure;
    // Keep the game's own interface (the result popup shows results)
    // instead of the recording stand-in.
    bool realUI = false;
    // Changes to the starting save.
    std::function<void(game::SaveData&)> save;
};

class VoyageScene {
public:
    static constexpr const char* kRegion = "test_sea";

    explicit VoyageScene(VoyageOptions options = {});
    // A scene that starts from a save file a previous run left, `laterSeconds`
    // after that run's wall clock.
    VoyageScene(VoyageOptions options, const game::SaveData& previous, int64_t wallClock);
    ~VoyageScene();

    // Builds the scene and steps the first frame; with `play`, gameplay begins.
    void Begin(bool play = true);

    HeadlessGame& Game() { return *game_; }
    game::GameManager& Hub();
    game::ExpeditionManager& Exp();
    RecordingUI* UI();
    const game::ExpeditionRegion& Region(const std::string& id = kRegion);
    game::DockBuilding* Dock(game::VehicleType v);
    // Results handed to the popup link, in order.
    std::vector<game::ExpeditionManager::Result> shown;
    // Toast messages in order.
    std::vector<std::string> Toasts();

private:
    void Make(VoyageOptions options);
    std::unique_ptr<HeadlessGame> game_;
};

}  // namespace test
