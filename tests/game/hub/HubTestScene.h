#pragma once
// HubTestScene: the headless game with a stand-in raft and a recording UI
// in the scene (the real ones are not part of it yet), plus a hook to
// change the hub's configuration before it starts.

#include <functional>
#include <ostream>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "StubRaft.h"
#include "Data/GameConfig.h"

namespace game {
// Readable Cost values in test failures.
inline void PrintTo(const Cost& c, std::ostream* os) {
    *os << "{wood " << c.wood << ", scrap " << c.scrap << ", food " << c.food << ", gold " << c.gold << "}";
}
}  // namespace game

namespace test {

struct HubSceneOptions {
    bool withRaft = true;
    bool withUI = true;
    // Runs on the hub's configuration at every build, before Awake.
    std::function<void(game::GameConfig&)> configure;
};

class HubTestScene : public HeadlessGame {
public:
    explicit HubTestScene(HubSceneOptions options = {});

    // The stand-ins of the live scene (nullptr when not added).
    StubRaft* Raft();
    RecordingUI* UI();

private:
    static Options MakeOptions(const HubSceneOptions& options);
};

}  // namespace test
