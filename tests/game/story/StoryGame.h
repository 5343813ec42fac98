#pragma once
// StoryGame: the headless game scene with its story manager, a 1280 × 720
// screen, clean UI globals and a recorder of every sound the interface asks
// for. Helpers build small chapters in code and drive a cutscene frame by
// frame in virtual time.

#include <string>
#include <vector>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "HeadlessGame.h"
#include "Ocean/OceanWaves.h"
#include "Story/CutsceneStage.h"
#include "Story/CutsceneView.h"
#include "Story/StoryManager.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIScreen.h"

namespace test {

class StoryGame : public HeadlessGame {
public:
    explicit StoryGame(Options options = {}) : HeadlessGame(std::move(options)) {
        game::UIPopup::SetOpenCount(0);
        game::CutsceneView::HideText = false;
        engine::Input::SetScreenSize({1280, 720});
        engine::UIScreen::SetSize({1280, 720});
        game::UISound::SetListener([this](const std::string& role, float, float) { sounds.push_back(role); });
    }
    ~StoryGame() {
        game::UISound::SetListener({});
        game::UILinks::Reset();
        game::CutsceneView::HideText = false;
        game::UIPopup::SetOpenCount(0);
        game::OceanWaves::SetCenter(glm::vec3(0.0f));
        engine::UIScreen::ClearSize();
    }

    game::StoryManager& Story() { return *Scene().FindObjectOfType<game::StoryManager>(true); }
    game::CutsceneView& View() { return *Scene().FindObjectOfType<game::CutsceneView>(true); }
    game::CutsceneStage& Stage() { return *Scene().FindObjectOfType<game::CutsceneStage>(true); }
    game::UIManager& UI() { return *Scene().FindObjectOfType<game::UIManager>(true); }
    game::CameraController& CamCtl() { return *Scene().FindObjectOfType<game::CameraController>(true); }
    engine::Transform& CamTransform() { return CamCtl().Cam()->transform(); }

    // Builds the scene and steps the first frame; the title screen shows.
    void Boot() {
        Start();
        Step();
    }
    // Leaves the title screen and begins the game. With `watchPrologue`
    // false the prologue counts as seen, so play starts at once.
    void Begin(bool watchPrologue = false) {
        if (!watchPrologue) Hub().Save().storySeen.push_back("prologue");
        if (engine::GameObject* title = UI().titleScreen.Get()) title->SetActive(false);
        Hub().BeginGame();
        Step();
    }
    // Frames until the cutscene ends (at most `limit` seconds).
    void RunToEnd(float limit = 120.0f) {
        for (float t = 0; t < limit && Story().Playing(); t += 1.0f / 60.0f) Step();
    }
    // Frames until the shot index reaches `index`; the seconds it took.
    float StepUntilShot(int index, float limit = 60.0f) {
        float t = 0;
        while (t < limit && Story().Playing() && Story().ShotIndex() < index) {
            Step();
            t += 1.0f / 60.0f;
        }
        return t;
    }
    // A tap in the middle of the screen during the next frame.
    void Tap() {
        engine::Input::FeedPointer({640, 360});
        engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
        Step();
        engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
        Step();
    }

    // A shot over a stage with a line; duration 2 s unless told.
    static game::CutsceneShot Shot(const std::string& text, const std::string& speaker = "", float duration = 2.0f) {
        game::CutsceneShot s;
        s.stage = "raft_small";
        s.camFrom = {0, 4, -10};
        s.camTo = {4, 2, -6};
        s.lookFrom = {0, 1, 0};
        s.lookTo = {0, 2, 0};
        s.fov = 35;
        s.duration = duration;
        s.speaker = speaker;
        s.text = text;
        return s;
    }
    static game::StoryChapter Chapter(const std::string& id, int level, std::vector<game::CutsceneShot> shots) {
        game::StoryChapter c;
        c.id = id;
        c.triggerLevel = level;
        c.cutscene = game::CutsceneDefinition{};
        c.cutscene->id = id;
        c.cutscene->shots = std::move(shots);
        return c;
    }
    int SoundCount(const std::string& role) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == role;
        return n;
    }

    std::vector<std::string> sounds;
};

}  // namespace test
