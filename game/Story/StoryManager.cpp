/*
 * Plays cutscenes as a coroutine on top of the running game. Play starts Run, which takes over the
 * camera, ocean centre, HUD and music, steps through the shots behind fades and then hands
 * everything back. While it runs, Update only passes presses to it through advance_; otherwise
 * Update starts the next chapter in pending_, which OnLevelUp fills, once Quiet agrees. playing_
 * admits one cutscene at a time, and the save's storySeen list keeps the queue from repeating a
 * chapter.
 */
#include "Story/StoryManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Build/BuildController.h"
#include "Core/CameraController.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/TutorialController.h"
#include "Ocean/OceanWaves.h"
#include "Story/CutsceneStage.h"
#include "Story/CutsceneView.h"
#include "UI/HUD.h"
#include "UI/TutorialView.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

float SmoothStep(float x) {
    // The clamp holds the camera at the end of its path when a shot outlasts its duration.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

void PlayRole(const std::string& role, bool music) {
    if (role.empty()) return;
    GameManager* gm = GameManager::I();
    AudioManager* audio = gm ? gm->Audio() : nullptr;
    if (!audio) return;
    const SoundLibrary::Clip* clip = audio->sounds.Field(role);
    if (!clip || !*clip) return;
    if (music) audio->PlayMusic(*clip);
    else audio->Play(*clip, 1.0f, 0.05f);
}

}  // namespace

StoryManager::StoryManager() = default;
StoryManager::~StoryManager() = default;

// --- Set-up ------------------------------------------------------------------

void StoryManager::Bind() {
    // Start and Play both call this, whichever comes first. The search happens once, and a stage
    // or view assigned beforehand is kept.
    if (bound_) return;
    bound_ = true;
    engine::Scene& s = scene();
    if (!stage) stage = s.FindObjectOfType<CutsceneStage>(true);
    if (!view) view = s.FindObjectOfType<CutsceneView>(true);
    if (view) view->story = engine::Weak<StoryManager>(this);
    cam_ = s.FindObjectOfType<CameraController>(true);
    ui_ = s.FindObjectOfType<UIManager>(true);
}

void StoryManager::Start() {
    Bind();
    // The handler holds a weak reference, so a level-up raised after this manager is gone does
    // nothing.
    engine::Weak<StoryManager> self(this);
    levelUpHandler_ = GameEvents::LevelUp.Add([self](int level) {
        if (StoryManager* m = self.Get()) m->OnLevelUp(level);
    });
}

void StoryManager::OnDestroy() {
    if (levelUpHandler_) GameEvents::LevelUp.Remove(levelUpHandler_);
    levelUpHandler_ = 0;
    // The ocean centre is global: a scene torn down mid-cutscene must not
    // leave the next scene's waves centred on a stage far from its raft.
    if (playing_) OceanWaves::SetCenter(glm::vec3(0.0f));
    playing_ = false;
}

// --- Queries --------------------------------------------------------------------

bool StoryManager::Seen(const std::string& id) {
    GameManager* gm = GameManager::I();
    // Without a save every chapter counts as unseen.
    if (!gm || !gm->HasSave()) return false;
    const std::vector<std::string>& seen = gm->Save().storySeen;
    return std::find(seen.begin(), seen.end(), id) != seen.end();
}

bool StoryManager::HasUnseenPrologue() const {
    const StoryChapter* p = library.Prologue();
    return p && !Seen(p->id);
}

std::deque<std::string> StoryManager::PendingIds() const { return pending_; }

// --- Playing ----------------------------------------------------------------------

void StoryManager::Play(const StoryChapter& chapter, std::function<void()> done) {
    // `done` runs at once when nothing can play, so a caller waiting for it is not left hanging.
    // The chapter is not marked as seen on this path.
    if (playing_ || !chapter.cutscene) {
        if (done) done();
        return;
    }
    // The hub may begin the game (and the prologue) before this Start.
    Bind();
    // Playing is set inside Run before its first wait, so a second Play in
    // the same frame already finds it.
    Run(chapter, std::move(done));
}

bool StoryManager::PlayById(const std::string& id, std::function<void()> done) {
    const StoryChapter* c = library.FindChapter(id);
    // False means only that the id is unknown. True is also returned when Play declines because
    // another cutscene is running.
    if (!c) return false;
    Play(*c, std::move(done));
    return true;
}

void StoryManager::PlayPrologue(std::function<void()> done) {
    const StoryChapter* p = library.Prologue();
    if (!p) {
        if (done) done();
        return;
    }
    Play(*p, std::move(done));
}

void StoryManager::OnLevelUp(int level) {
    // Level 1 belongs to the prologue, which is started through PlayPrologue and not through the
    // queue.
    if (level < 2) return;
    for (const StoryChapter& c : library.chapters) {
        if (c.triggerLevel != level || Seen(c.id)) continue;
        // A level raised twice (or a chapter already waiting) queues once.
        if (std::find(pending_.begin(), pending_.end(), c.id) != pending_.end()) continue;
        pending_.push_back(c.id);
    }
}

bool StoryManager::Quiet() const {
    GameManager* gm = GameManager::I();
    if (!gm || !gm->Started()) return false;
    if (ui_ && ui_->IsModalOpen()) return false;
    // A diveActive callback set on this manager replaces the UILinks question; the two are not
    // combined.
    if (diveActive ? diveActive() : UILinks::Ask(UILinks::I().diveActive)) return false;
    if (enemyActive && enemyActive()) return false;
    return true;
}

void StoryManager::Update() {
    if (playing_) {
        const bool press = engine::Input::GetMouseButtonDown(engine::MouseButton::Left);
        // A click on the skip control must not also count as advancing the line.
        if (press && !(view && view->IsOverSkip(engine::Input::PointerPosition()))) advance_ = true;
        if (engine::Input::GetKeyDown(engine::Key::Space) || engine::Input::GetKeyDown(engine::Key::Enter))
            advance_ = true;
        return;
    }
    if (!autoPlay_ || pending_.empty() || !Quiet()) return;
    const std::string id = pending_.front();
    // Removed before the checks below, so a chapter already seen or no longer found cannot block
    // the queue; the next one gets its turn in a later Update.
    pending_.pop_front();
    // Played meanwhile (e.g. by PlayById): it does not play twice.
    if (Seen(id)) return;
    if (const StoryChapter* c = library.FindChapter(id)) Play(*c, {});
}

// --- The run routine ----------------------------------------------------------------

engine::Task<> StoryManager::Run(StoryChapter chapter, std::function<void()> done) {
    // The chapter is taken by value because the coroutine outlives the call; this reference points
    // into the copy kept in its frame.
    const CutsceneDefinition& cs = *chapter.cutscene;
    // The objects may be destroyed during a wait, so the weak references are resolved again at
    // each use.
    engine::Weak<CutsceneStage> stageRef(stage);
    engine::Weak<CutsceneView> viewRef(view);
    engine::Weak<CameraController> camRef(cam_);
    engine::Weak<UIManager> uiRef(ui_);
    auto stagePos = [&stageRef] {
        CutsceneStage* s = stageRef.Get();
        return s ? s->transform().Position() : glm::vec3(0.0f);
    };
    // Without a view, a fade shrinks to a wait of one frame, so the routine still moves on.
    auto fade = [&viewRef](float alpha, float seconds) -> engine::Task<> {
        CutsceneView* v = viewRef.Get();
        return v ? v->FadeTo(alpha, seconds) : engine::NextFrame();
    };

    // 1. Into the film.
    skip_ = false;
    advance_ = false;
    playing_ = true;
    playingId_ = chapter.id;
    if (BuildController* bc = BuildController::Find())
        if (bc->Active()) bc->Exit(true);
    if (UIManager* u = uiRef.Get())
        if (HUD* hud = u->Hud()) hud->SetVisible(false);
    // The tutorial brings its view back by itself once the cutscene ends.
    if (hideTutorial) {
        hideTutorial();
    } else if (TutorialView* tv = uiRef.Get() ? uiRef.Get()->Tutorial() : nullptr) {
        tv->Hide();
    } else if (TutorialController* tc = scene().FindObjectOfType<TutorialController>(true)) {
        if (TutorialView* v = tc->view.Get()) v->Hide();
    }
    if (CutsceneStage* s = stageRef.Get()) s->gameObject().SetActive(true);
    OceanWaves::SetCenter(stagePos());
    PlayRole(cs.music, true);
    if (CutsceneView* v = viewRef.Get()) v->Open();
    // Black must be complete before the first Show, so the switch to the set is not seen.
    co_await fade(1.0f, kOpenFade);

    // 2. The shots.
    for (size_t i = 0; i < cs.shots.size() && !skip_; ++i) {
        const CutsceneShot& shot = cs.shots[i];
        shotIndex_ = static_cast<int>(i);
        if (CutsceneStage* s = stageRef.Get()) s->Show(shot.stage);
        mood_ = shot.mood;
        const glm::vec3 root = stagePos();
        // The starting pose is set before the fade-in, which would otherwise reveal the previous
        // view.
        if (CameraController* c = camRef.Get()) c->SetCutscenePose(root + shot.camFrom, root + shot.lookFrom, shot.fov);
        if (!shot.sfx.empty()) PlayRole(shot.sfx, false);
        if (shot.shake > 0.0f)
            if (CameraController* c = camRef.Get()) c->Shake(shot.shake, kShakeSeconds);
        // The first shot has to lift the opening black whether or not it asks for a fade.
        if (i == 0 || shot.fadeIn) co_await fade(0.0f, kFadeIn);

        // An empty or unknown speaker gives nullptr, and the line is shown as narration.
        const Speaker* speaker = shot.speaker.empty() ? nullptr : library.GetSpeaker(shot.speaker);
        if (CutsceneView* v = viewRef.Get()) v->SetLine(speaker, shot.text);
        float t = 0.0f, typed = 0.0f;
        // Drops a press made during the fade, which would otherwise complete the new line at once.
        // The shot's clock also starts only after that fade.
        advance_ = false;
        bool lineDone = false;
        while (!skip_) {
            t += engine::Time::UnscaledDeltaTime();
            // The easing starts and ends at zero speed: one second into a four-second shot x is
            // 0.25, and w is 0.0625 * 2.5 = 0.156.
            const float w = shot.duration > 0.0f ? SmoothStep(t / shot.duration) : 1.0f;
            if (CameraController* c = camRef.Get()) {
                const glm::vec3 r = stagePos();
                c->SetCutscenePose(r + glm::mix(shot.camFrom, shot.camTo, w), r + glm::mix(shot.lookFrom, shot.lookTo, w),
                                   shot.fov);
            }
            CutsceneView* v = viewRef.Get();
            if (lineDone) {
                // A shot does not end in the middle of its line unless skipped. Once the line is
                // complete, it ends on a press or when its duration plus kLineHold has passed.
                if (advance_ || t >= shot.duration + kLineHold) break;
                if (v) v->ShowContinue(true);
            } else {
                // Counts characters as a fraction so slow typing adds up over frames: at a
                // typeSpeed of 30, half a second gives 15. Zero or less shows the whole line at
                // once.
                if (typeSpeed > 0.0f) typed += engine::Time::UnscaledDeltaTime() * typeSpeed;
                else typed = static_cast<float>(INT_MAX);
                // INT_MAX rounds up to 2147483648 as a float, which does not fit an int, so that
                // case must be caught before the cast.
                const int count = typed >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(std::floor(typed));
                // Without a view there is nothing to type; the line counts as complete and the
                // shot runs out on time.
                lineDone = v ? v->Reveal(count) : true;
                if (advance_) {
                    if (v) v->Reveal(INT_MAX);
                    // Uses up the press, so the first one completes the line and only a second one
                    // ends the shot.
                    advance_ = false;
                    lineDone = true;
                }
                if (v) v->ShowContinue(lineDone);
            }
            co_await engine::NextFrame();
        }
        if (shot.fadeOut && !skip_) co_await fade(1.0f, kShotFadeOut);
    }

    // 3. To black.
    co_await fade(1.0f, kFinalFade);

    // 4. Back to the game.
    Finish(chapter.id);
    // The hand-back up to Close happens behind the black screen. A skipped cutscene passes through
    // here too and counts as seen.
    if (CutsceneStage* s = stageRef.Get()) s->gameObject().SetActive(false);
    OceanWaves::SetCenter(glm::vec3(0.0f));
    mood_ = CutsceneMood::Day;
    if (CameraController* c = camRef.Get()) c->ClearCutscene();
    if (UIManager* u = uiRef.Get())
        if (HUD* hud = u->Hud()) hud->SetVisible(true);
    if (GameManager* gm = GameManager::I())
        if (AudioManager* a = gm->Audio()) a->PlayMusic(a->sounds.musicMain);
    if (CutsceneView* v = viewRef.Get()) v->Close();
    co_await fade(0.0f, kReturnFade);

    // 5. Idle; the end of a cutscene is a save point.
    playing_ = false;
    playingId_.clear();
    // The view carries the fade, so it is switched off only after the last one has finished.
    if (CutsceneView* v = viewRef.Get()) v->gameObject().SetActive(false);
    // Saved after Finish, so the new storySeen entry is included.
    if (GameManager* gm = GameManager::I()) gm->SaveNow();
    // Called last, with playing_ already false, so the callback can start another cutscene.
    if (done) done();
}

void StoryManager::Finish(const std::string& id) {
    GameManager* gm = GameManager::I();
    // The Seen test keeps an id from being listed twice when a chapter is replayed.
    if (!gm || !gm->HasSave() || Seen(id)) return;
    gm->Save().storySeen.push_back(id);
}

}  // namespace game
