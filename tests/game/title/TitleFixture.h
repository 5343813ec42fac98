#pragma once
// TitleFixture: the title screen alone in a bare scene, in virtual time.
//
// The scene holds a RecordingUI (which hears the screen's toasts) and the
// title screen built by TitleScreen::Create; frames run the scheduler, the
// UI's input and the scene (tweens included) on an injected real-time
// clock. The account is installed with UseAccount and removed afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "Platform/PlatformAccount.h"
#include "RecordingUI.h"
#include "UI/TitleScreen.h"
#include "Util/Tween.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace game::test {

class TitleFixture : public ::testing::Test {
protected:
    TitleFixture() {
        engine::Scheduler::Clear();
        engine::Time::SetRealClock([this] { return now_; });
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        engine::UIScreen::SetSize({1280, 720});
        engine::UISystem::ResetPointer();
        Tween::KillAll();
        scene_ = std::make_unique<engine::Scene>();
        ui = scene_->CreateObject("UI")->AddComponent<::test::RecordingUI>();
        title = TitleScreen::Create(*scene_);
    }
    ~TitleFixture() override {
        Tween::KillAll();
        scene_.reset();
        PlatformAccount::SetCurrent(nullptr);
        engine::Scheduler::Clear();
        engine::Time::SetRealClock(nullptr);
        engine::Time::Reset();
        engine::UIScreen::ClearSize();
        engine::UISystem::ResetPointer();
        engine::Input::Reset();
    }

    // Installs the account as the process's one; returns it.
    template <class A>
    A& UseAccount(std::unique_ptr<A> account) {
        A& a = *account;
        PlatformAccount::SetCurrent(std::move(account));
        return a;
    }

    // Shows the screen with a continuation that counts its runs.
    void Show() {
        title->Show([this] { ++started; });
    }

    void Frame(float dt = 1.0f / 60.0f) {
        now_ += dt;
        engine::Input::BeginFrame();
        engine::Time::BeginFrame(dt);
        engine::Scheduler::Tick();
        engine::UISystem::ProcessInput(*scene_);
        scene_->Tick();
    }
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        double left = seconds;
        while (left > 1e-6) {
            const float step = static_cast<float>(std::min<double>(dt, left));
            Frame(step);
            left -= step;
        }
    }

    // A tap (press and release) at the centre of an element, as the player
    // would make it.
    void Tap(engine::RectTransform& rt) {
        const engine::UIRect r = rt.ScreenRect();
        engine::Input::FeedPointer({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
        Frame();
        engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
        Frame();
    }
    void Tap(engine::Button* b) { Tap(*b->gameObject().GetComponent<engine::RectTransform>()); }

    static bool Visible(const engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }
    engine::Scene& Scene() { return *scene_; }

    ::test::RecordingUI* ui = nullptr;
    TitleScreen* title = nullptr;
    int started = 0;

private:
    std::unique_ptr<engine::Scene> scene_;
    double now_ = 100.0;
};

}  // namespace game::test
