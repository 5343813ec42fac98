/*
 * Prepares an unattended run of the game and supplies the steps its tours are built from. Awake
 * reads the switches, moves to a separate save and readies the screenshot folder; Start then
 * launches the tour or trailer as a coroutine lasting over later frames. Shots, stills and trailer
 * frames all pass through CaptureTo, which reads back a drawn frame, so drawing is switched on
 * around each capture. A clip is shared work: Rec raises a flag and watches frameIndex, while the
 * endless Recorder writes frames and advances that counter. PrepareFrameFolder starts the
 * Recorder, so it must run before the first recorded clip.
 */
#include "DevTools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "DevTools/CityBuilder.h"
#include "Floating/FloatingSpawner.h"
#include "Player/Hero.h"
#include "Raft/RaftGrid.h"
#include "Story/StoryManager.h"
#include "UI/Banner.h"
#include "UI/HUD.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "UI/UIPopup.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace fs = std::filesystem;

// One set of hooks serves the whole process and is created on first use, so the app can fill it
// before any AutoPlayer exists. Hooks are tested for emptiness at each call, so one filled in late
// simply starts to work from then on.
AutoPlayer::Host& AutoPlayer::HostHooks() {
    static Host host;
    return host;
}

// --- Switches and files ------------------------------------------------------

void AutoPlayer::ParseSwitches(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasNext = i + 1 < args.size();
        if (a == "-autotest") {
            active = true;
        } else if (a == "-quick") {
            quick = true;
        } else if (a == "-trailer") {
            active = trailer = true;
        } else if (a == "-stills") {
            // Stills are taken inside Rec in place of a clip's frames, so this switch needs the
            // trailer run too, and without active Awake would disable the component.
            active = trailer = stills = true;
        } else if (a == "-framedir" && hasNext) {
            // The value is scanned like any other argument on the next turn.
            frameDir = UsableFolder(args[i + 1], "-framedir");
        } else if (a == "-shotdir" && hasNext) {
            shotDir = UsableFolder(args[i + 1], "-shotdir");
        }
    }
}

std::string AutoPlayer::UsableFolder(const std::string& value, const char* switchName) {
    // Used as a plain path, never handed to a shell.
    if (value.empty()) {
        engine::Log::Error(std::string("[AutoPlayer] ") + switchName + ": empty folder path ignored");
        return {};
    }
    std::error_code ec;
    // A path that does not exist yet passes, because the folder is created later, by Awake or
    // PrepareFrameFolder. When exists() itself fails it answers false, so such a path passes as
    // well and the error appears at creation. A rejected value returns empty and so also clears a
    // usable folder given earlier on the command line.
    if (fs::exists(value, ec) && !fs::is_directory(value, ec)) {
        engine::Log::Error(std::string("[AutoPlayer] ") + switchName + ": '" + value +
                           "' is not a folder; using the default folder");
        return {};
    }
    return value;
}

std::string AutoPlayer::SaveFileFor(bool trailerRun) {
    return trailerRun ? "trailer_save.json" : "autotest_save.json";
}

std::string AutoPlayer::ShotFileName(int index, const std::string& name) {
    return engine::Format("{0:00}_{1}.png", index, name);
}

std::string AutoPlayer::FrameFileName(int index) { return engine::Format("f_{0:00000}.jpg", index); }

int AutoPlayer::ClipFrames(double seconds) {
    // std::nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(seconds * Fps));
}

// --- Phases ------------------------------------------------------------------

void AutoPlayer::Awake() {
    ParseSwitches(engine::CommandLine::Args());
    if (!active) {
        SetEnabled(false);
        return;
    }
    if (HostHooks().runInBackground) HostHooks().runInBackground(true);
    // The name has to change before Delete, so that the deletion hits the runner's own file and
    // leaves the player's save alone.
    SaveSystem::SetFileName(SaveFileFor(trailer));
    SaveSystem::Delete();

    if (shotDir.empty()) shotDir = engine::Files::Join(engine::Files::DataDir(), "autotest");
    std::string error;
    if (!engine::Files::CreateDirectories(shotDir, &error)) {
        engine::Log::Error("[AutoPlayer] cannot create " + shotDir + ": " + error);
        // The private data folder is always writable for the game.
        shotDir = engine::Files::Join(engine::Files::DataDir(), "autotest");
        engine::Files::CreateDirectories(shotDir);
    }
    engine::Log::Info("[AutoPlayer] screenshots -> " + shotDir);
}

void AutoPlayer::Start() {
    if (!active) return;
    // Frames between the captures need not be drawn.
    DrawFrames(false);
    // The task is not awaited here: Start returns at once and the run goes on from frame to frame
    // by itself.
    if (trailer) RunTrailer();
    else Run();
}

void AutoPlayer::Quit() {
    if (HostHooks().quit) HostHooks().quit();
}

void AutoPlayer::DrawFrames(bool on) {
    if (HostHooks().drawFrames) HostHooks().drawFrames(on);
}

void AutoPlayer::SetCaptureRate(int fps) {
    if (HostHooks().captureFrameRate) HostHooks().captureFrameRate(fps);
}

// --- Capture -----------------------------------------------------------------

bool AutoPlayer::CaptureTo(const std::string& path, int superSize, bool jpeg) {
    engine::ImageRGBA img;
    std::string error;
    bool ok = false;
    // A capture function, when set, takes precedence over the render backend, so pictures can be
    // supplied without a renderer. Reading and encoding share one error string, and the single log
    // line at the end reports whichever step failed. Shot and Still turn a false result into a
    // failed stage; WriteFrame ignores it.
    if (capture) {
        ok = capture(img, superSize, &error);
    } else if (engine::RenderBackend* backend = engine::RenderBackend::Current()) {
        ok = backend->CaptureFrame(img, superSize, &error);
    } else {
        error = "no renderer";
    }
    if (ok) ok = jpeg ? img.WriteJpeg(path, 93, &error) : img.WritePng(path, &error);
    if (!ok) engine::Log::Error("[AutoPlayer] " + path + " not written: " + error);
    return ok;
}

// Real seconds, unaffected by the game's time scale or by the fixed capture rate. Use GWait for
// anything that must keep step with recorded footage, where each frame counts as 1/30 s of game
// time however long it takes to write.
engine::Task<> AutoPlayer::Wait(double seconds) { co_await engine::Delay(seconds, engine::TimeKind::Real); }

engine::Task<> AutoPlayer::GWait(double seconds) { co_await engine::Delay(seconds, engine::TimeKind::Scaled); }

engine::Task<> AutoPlayer::Shot(std::string name) {
    // The frame being built now is read back once it has been rendered
    // (one more frame drawn first when drawing was off, to settle).
    DrawFrames(true);
    if (HostHooks().drawFrames) co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Raised before the file is named, so numbering starts at 01. The name is also stored before
    // the write, so ShotNames() includes a picture that could not be written and its length keeps
    // matching the index.
    shotIndex += 1;
    std::string path = engine::Files::Join(shotDir, ShotFileName(shotIndex, name));
    shotNames_.push_back(name);
    if (CaptureTo(path, 1, false)) engine::Log::Info("[AutoPlayer] shot " + path);
    else Fail("screenshot " + name + " not written");
    DrawFrames(false);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

void AutoPlayer::PrepareFrameFolder() {
    if (frameDir.empty()) frameDir = engine::Files::Join(shotDir, "frames");
    std::string error;
    if (!engine::Files::CreateDirectories(frameDir, &error))
        engine::Log::Error("[AutoPlayer] cannot create " + frameDir + ": " + error);
    // Old frames only: stills and screenshots stay.
    std::error_code ec;
    // Leftovers of a longer earlier run would otherwise follow the new frames in the same numbered
    // sequence. The error_code overloads keep an unreadable folder from throwing; the loop then
    // just ends.
    for (fs::directory_iterator it(frameDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && p.extension() == ".jpg") fs::remove(p, ec);
    }
    // Runs until the component's coroutines end, so this function is for one call per run: a
    // second Recorder would write and count each frame twice, and clips would last half as long.
    Recorder();
}

void AutoPlayer::WriteFrame() {
    if (!recording) return;
    CaptureTo(engine::Files::Join(frameDir, FrameFileName(frameIndex)), 1, true);
    // Counted even when the write failed, so a clip still ends on time.
    frameIndex += 1;
}

engine::Task<> AutoPlayer::Recorder() {
    for (;;) {
        co_await engine::NextFrame();
        WriteFrame();
    }
}

engine::Task<> AutoPlayer::Rec(std::string name, double seconds) {
    if (stills) {
        co_await Still(name, seconds);
        co_return;
    }
    // Frame numbers run on from clip to clip. A 3 s clip starting at frame 90 gets target 180 and
    // holds frames 90 to 179. This loop writes nothing itself; it only waits for the Recorder to
    // bring frameIndex up to the target.
    int start = frameIndex;
    int target = start + ClipFrames(seconds);
    SetCaptureRate(Fps);
    DrawFrames(true);
    recording = true;
    while (frameIndex < target) co_await engine::NextFrame();
    recording = false;
    DrawFrames(false);
    SetCaptureRate(0);
    engine::Log::Info(engine::Format("[Trailer] {0}: frames {1}-{2}", name, start, frameIndex - 1));
}

engine::Task<> AutoPlayer::Still(std::string name, double seconds) {
    // The picture falls a little past the middle of the clip, and the wait at the end makes up the
    // rest. A 4 s clip waits 2.2 s before and 1.8 s after, so routines running beside it keep
    // roughly the timing of a recorded clip.
    co_await GWait(0.55 * seconds);
    engine::CanvasGroup* fade = nullptr;
    if (HUD* hud = scene().FindObjectOfType<HUD>()) fade = hud->group;
    float alpha = fade ? fade->Alpha() : 1.0f;
    if (fade) fade->SetAlpha(0);
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : scene().FindObjectsOfType<engine::Canvas>()) {
        // Only canvases with no other canvas above them are collected; the ones nested below are
        // left alone and follow their root. The list is kept so that exactly these are switched on
        // again after the picture.
        bool nested = false;
        for (engine::Transform* p = c->transform().Parent(); p && !nested; p = p->Parent())
            nested = p->gameObject().GetComponent<engine::Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    for (engine::Canvas* c : roots) c->SetEnabled(false);
    DrawFrames(true);
    if (HostHooks().drawFrames) co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!CaptureTo(engine::Files::Join(frameDir, "still_" + name + ".png"), 2, false))
        Fail("still " + name + " not written");
    DrawFrames(false);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    for (engine::Canvas* c : roots) c->SetEnabled(true);
    if (fade) fade->SetAlpha(alpha);
    engine::Log::Info("[Trailer] still " + name);
    co_await GWait(0.45 * seconds);
}

// --- Pressing and clearing ---------------------------------------------------

void AutoPlayer::Press(const engine::Component* component) {
    if (!component) return;
    if (auto* button = component->gameObject().GetComponent<engine::Button>()) button->OnClick().Invoke();
}

engine::Transform* AutoPlayer::FindDeep(engine::Transform* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->gameObject().Name() == name) return node;
    for (engine::Transform* child : node->Children())
        if (engine::Transform* hit = FindDeep(child, name)) return hit;
    return nullptr;
}

void AutoPlayer::CloseAll() {
    for (UIPopup* p : scene().FindObjectsOfType<UIPopup>())
        if (p->IsOpen()) p->Close();
}

// CloseAll reaches only UIPopup objects. Banners, toasts and the tutorial's view and mask are
// separate, so each kind is put away here to leave a clear picture. The view and mask may be gone,
// hence the test on each.
void AutoPlayer::Clean() {
    CloseAll();
    for (Banner* b : scene().FindObjectsOfType<Banner>()) b->gameObject().SetActive(false);
    for (Toast* t : scene().FindObjectsOfType<Toast>()) t->gameObject().SetActive(false);
    if (GameManager* hub = GameManager::I(); hub && hub->Tutorial()) {
        if (TutorialView* v = hub->Tutorial()->view.Get()) v->Hide();
        if (TutorialMask* m = hub->Tutorial()->mask.Get()) m->Hide();
    }
}

// --- Free building and materials ---------------------------------------------

Building* AutoPlayer::Place(const std::string& id, int layer, bool nearCenter) {
    GameManager* hub = GameManager::I();
    return hub ? CityBuilder(*hub).Place(id, layer, nearCenter) : nullptr;
}

void AutoPlayer::GrantMaterials(int n) {
    if (GameManager* hub = GameManager::I()) CityBuilder(*hub).GrantMaterials(n);
}

void AutoPlayer::SpawnFlotsam(int n, float dist) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Spawner() || !hub->Raft()) return;
    for (int i = 0; i < n; ++i) {
        float angle = engine::Random::Range(0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
        // The ring is measured from the raft's edge and centred on the world origin. With a radius
        // of 5 and dist 4, items land between 7.5 and 12 units out, at a random angle and at
        // height 0.
        float r = hub->Raft()->Radius() + dist + engine::Random::Range(-1.5f, 3.0f);
        hub->Spawner()->SpawnRandom(glm::vec3(r * std::cos(angle), 0.0f, r * std::sin(angle)), false);
    }
}

// --- Tour helpers ------------------------------------------------------------

glm::vec3 AutoPlayer::HandPosition() const {
    if (Hero* hero = scene().FindObjectOfType<Hero>()) return hero->HandPosition();
    GameManager* hub = GameManager::I();
    return hub && hub->Raft() ? hub->Raft()->RootPosition() : glm::vec3(0.0f);
}

engine::Task<> AutoPlayer::WatchStory(std::string prefix, double waitForStart) {
    // Looked up afresh at each use, since the routine sleeps many times and must not hold a
    // manager pointer across those waits.
    auto story = [] {
        GameManager* hub = GameManager::I();
        return hub ? hub->Story() : nullptr;
    };
    auto playing = [&story] { return story() && story()->Playing(); };
    double until = engine::Time::RealtimeSinceStartup() + waitForStart;
    while (!playing() && engine::Time::RealtimeSinceStartup() < until) co_await engine::NextFrame();

    int n = 0;
    while (playing() && n < storyShotLimit) {
        co_await Wait(n == 0 ? 2.2 : 1.9);
        // The cutscene may end by itself during the wait; without this second test the picture
        // would show ordinary play under a cutscene's name.
        if (!playing()) break;
        n += 1;
        co_await Shot(engine::Format("{0}_{1:00}", prefix, n));
        if (story()) story()->DebugAdvance();
        co_await Wait(0.15);
        if (story()) story()->DebugAdvance();
    }
    while (playing()) {
        story()->DebugAdvance();
        co_await Wait(0.3);
    }
    co_await Wait(1.2);
    // No picture means that no cutscene began in time or that it ended before the first one, so
    // there is nothing to check. This is not a failure: a caller that needs the cutscene has to
    // check for its effect itself.
    if (n == 0) co_return;
    GameManager* hub = GameManager::I();
    HUD* hud = hub && hub->UI() ? hub->UI()->Hud() : nullptr;
    engine::CanvasGroup* fade = hud ? hud->group : nullptr;
    float alpha = fade ? fade->Alpha() : 1.0f;
    bool rays = fade ? fade->BlocksRaycasts() : true;
    // Without a HUD or its group the defaults 1 and true pass this test. The 0.95 threshold
    // tolerates a fade that is nearly complete. The detailed error is logged here, so MarkFailed
    // is used and Fail's second line avoided.
    if (alpha < 0.95f || !rays) {
        MarkFailed();
        engine::Log::Error(engine::Format("[AutoPlayer] HUD hidden after cutscene '{0}' (alpha={1:0.00}, raycasts={2})",
                                          prefix, alpha, rays ? "True" : "False"));
    } else {
        engine::Log::Info("[AutoPlayer] HUD restored after '" + prefix + "'");
    }
}

}  // namespace game
