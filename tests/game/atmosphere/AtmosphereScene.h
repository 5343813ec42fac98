#pragma once
// AtmosphereScene: the headless game scene with a stand-in raft and a
// recording UI, storms allowed at the first raft level (unless told
// otherwise), and quick access to the weather, the lighting and the
// camera. Gameplay begins right after the first frame.

#include <memory>

#include <gtest/gtest.h>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/LightingController.h"
#include "Core/WeatherDirector.h"
#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "StubRaft.h"
#include "UI/UIManager.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace test {

class AtmosphereScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    struct Setup {
        bool storms = true;
        bool loadSounds = false;
    };

    void TearDown() override {
        game_.reset();
        engine::RenderSettings::Reset();
        engine::RenderQuality::Reset();
    }

    void Begin(Setup setup) {
        HeadlessGame::Options o;
        o.loadSounds = setup.loadSounds;
        o.afterBuild = [this, setup](engine::Scene& s) {
            // The storm's banner and toasts are watched through the recording
            // stand-in, so the real interface leaves before anything sets up.
            if (auto* real = s.FindObjectOfType<game::UIManager>(true)) s.Destroy(&real->gameObject());
            raft = s.CreateObject("Raft")->AddComponent<StubRaft>();
            ui = s.CreateObject("UI")->AddComponent<RecordingUI>();
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true))
                for (auto& level : hub->config.levels) level.storms = setup.storms;
            weather = s.FindObjectOfType<game::WeatherDirector>(true);
            lighting = s.FindObjectOfType<game::LightingController>(true);
            ctl = s.FindObjectOfType<game::CameraController>(true);
        };
        game_.reset();  // the previous scene restores its globals first
        game_ = std::make_unique<HeadlessGame>(o);
        game_->Start();
        game_->Step();
        Hub().BeginGame();  // the title screen's start
        ASSERT_NE(weather, nullptr);
        ASSERT_NE(lighting, nullptr);
        ASSERT_TRUE(Hub().Started());
    }
    void Begin() { Begin(Setup{}); }

    game::GameManager& Hub() { return game_->Hub(); }
    void Step(int frames = 1) { game_->Step(frames, kDt); }
    void StepSeconds(float s, float dt = kDt) { game_->StepSeconds(s, dt); }

    std::unique_ptr<HeadlessGame> game_;
    StubRaft* raft = nullptr;
    RecordingUI* ui = nullptr;
    game::WeatherDirector* weather = nullptr;
    game::LightingController* lighting = nullptr;
    game::CameraController* ctl = nullptr;
};

}  // namespace test
