#pragma once
// BuildTestScene: the headless game scene (with its UI hub) plus the real
// raft grid, build mode (with the raft's marker template) and a hook
// controller, and build links that record toasts, sounds, mode-bar calls,
// floating texts and counter punches. Gameplay begins on the first frame.
// Taps go through the scene's real camera.
//
//   BuildTestScene g;            // started, first frame stepped, playing
//   g.Bank(100);                 // wood
//   g.Build().EnterExpand(0);
//   g.TapWorld(g.CellWorld({2, 0}, 0));

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "HeadlessGame.h"
#include "Core/Cost.h"
#include "Data/GameConfig.h"

namespace game {
class BuildController;
class GameManager;
class HookController;
class RaftGrid;

inline void PrintTo(const Cost& c, std::ostream* os) {
    *os << "{wood " << c.wood << ", scrap " << c.scrap << ", food " << c.food << ", gold " << c.gold << "}";
}
}  // namespace game

namespace test {

struct BuildSceneOptions {
    // Runs on the hub's configuration at every build, before Awake.
    std::function<void(game::GameConfig&)> configure;
};

class BuildTestScene : public HeadlessGame {
public:
    struct Sound {
        std::string role;
        float volume;
        float pitch;
    };
    struct Toast {
        std::string message;
        float seconds;
    };
    struct Floating {
        std::string text;
        glm::vec3 at;
        glm::vec4 color;
    };

    explicit BuildTestScene(BuildSceneOptions options = {});
    ~BuildTestScene();

    game::BuildController& Build();
    game::RaftGrid& Raft();
    game::HookController& Hooks();

    // Sets the bank to exactly these balances.
    void SetBank(const game::Cost& c);
    // Sets the held count of an item.
    void SetItem(const std::string& id, int count);
    int ItemCount(const std::string& id);

    // World point of a cell on a storey at the height taps are matched at,
    // and the screen point of a world point.
    glm::vec3 CellWorld(glm::ivec2 cell, int layer);
    glm::vec2 ScreenOf(const glm::vec3& world);
    // One frame with a left-button press at a world point (mouse), or with
    // a first finger touching down there (touch, lifted the next frame).
    void TapWorld(const glm::vec3& world);
    void TouchWorld(const glm::vec3& world);
    // One frame with a key or mouse button pressed (and released after).
    void PressKey(int key);
    void PressRight();
    // Makes storeys possible: all research done and a tower of `height`
    // storeys on a ground cell.
    void AllowStoreys(glm::ivec2 towerCell, int height);

    // What build mode and the panel asked for.
    std::vector<Toast> toasts;
    std::vector<Sound> sounds;
    int modeBarShown = 0;
    int modeBarHidden = 0;
    std::vector<Floating> floats;
    std::vector<game::ResourceType> punches;
    // Whether the pointer reads as over the UI.
    bool overUI = false;
    // The roles of the recorded sounds, in order.
    std::vector<std::string> SoundRoles() const;
    std::vector<std::string> Toasts();
    void ClearRecords();

private:
    static Options MakeOptions(const BuildSceneOptions& options, BuildTestScene* self);
    void InstallLinks();
};

}  // namespace test
