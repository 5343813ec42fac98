/*
 * Routes each request from build code to a filled slot or, when the slot is empty, to the manager
 * that does the job. The manager is looked up anew on each call, through the hub first and then by
 * type in the live scene, so no manager pointer is kept here across a scene change. When no
 * manager turns up, feedback calls do nothing and queries answer false or use a simpler rule. The
 * slots live in one shared instance, so filling one changes the answer for every caller.
 */
#include "Build/BuildLinks.h"

#include "Audio/AudioManager.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "Core/IHubUI.h"
#include "Data/BuildingDefinition.h"
#include "FX/FXManager.h"
#include "Player/HookController.h"
#include "UI/UIManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// A manager through the hub when it has joined there, else by type in the
// live scene.
template <class T>
T* FindInScene(T* fromHub) {
    // The scene is searched only when the hub is missing or holds no such manager; without a live
    // scene the result is null, which callers must test.
    if (fromHub) return fromHub;
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->FindObjectOfType<T>() : nullptr;
}

AudioManager* Audio() {
    GameManager* hub = GameManager::I();
    return FindInScene<AudioManager>(hub ? hub->Audio() : nullptr);
}

FXManager* Effects() {
    GameManager* hub = GameManager::I();
    return FindInScene<FXManager>(hub ? hub->FX() : nullptr);
}

CameraController* CamController() {
    GameManager* hub = GameManager::I();
    return FindInScene<CameraController>(hub ? hub->Cam() : nullptr);
}

ResearchManager* Research() {
    GameManager* hub = GameManager::I();
    return FindInScene<ResearchManager>(hub ? hub->Research() : nullptr);
}

UIManager* UI() {
    GameManager* hub = GameManager::I();
    return FindInScene<UIManager>(hub ? hub->UI() : nullptr);
}

HookController* Hooks() {
    GameManager* hub = GameManager::I();
    return FindInScene<HookController>(hub ? hub->Hooks() : nullptr);
}

}  // namespace

BuildLinks& BuildLinks::I() {
    // Built on first use, so it does not depend on the order in which other files' statics are
    // initialised.
    static BuildLinks links;
    return links;
}

// Assigns empty slots into the same object, so references from I() stay valid. Do not call it from
// inside a slot: the assignment destroys the callable that is running.
void BuildLinks::Reset() { I() = BuildLinks(); }

// Raise kSlotCount and list the slot below when adding one.
static_assert(sizeof(BuildLinks) == BuildLinks::kSlotCount * sizeof(std::function<void()>));

// Five rows of three give the 15 of kSlotCount. The size check above counts only the fields, so a
// new slot must also be added here to be reported. It also requires the class to hold nothing but
// std::function members.
std::vector<LinkSlot> BuildLinks::Slots() const {
    LinkSlotList l("BuildLinks");
    l.Add("diveActive", diveActive).Add("fishingActive", fishingActive).Add("pointerOverUI", pointerOverUI);
    l.Add("buildingAvailable", buildingAvailable).Add("screenRay", screenRay).Add("waterPoint", waterPoint);
    l.Add("showToast", showToast).Add("showModeBar", showModeBar).Add("hideModeBar", hideModeBar);
    l.Add("floatText", floatText).Add("punchCounter", punchCounter).Add("playSound", playSound);
    l.Add("hasSound", hasSound).Add("spawnEffect", spawnEffect).Add("cameraShake", cameraShake);
    return l.Take();
}

bool BuildLinks::PointerOverUI(const glm::vec2& screen) const {
    if (pointerOverUI) return pointerOverUI(screen);
    return UIManager::IsPointerOverUI(screen);
}

bool BuildLinks::BuildingAvailable(const BuildingDefinition& def) const {
    if (buildingAvailable) return buildingAvailable(def);
    if (ResearchManager* research = Research()) return research->BuildingAvailable(&def);
    return def.requiredTech == nullptr;
}

bool BuildLinks::ScreenRay(const glm::vec2& screen, engine::Ray& ray) const {
    if (screenRay) return screenRay(screen, ray);
    engine::Camera* cam = nullptr;
    // A controller may have no camera yet, so null falls through to the main camera. On false, ray
    // is left unwritten.
    if (CameraController* cc = CamController()) cam = cc->Cam();
    if (!cam) cam = engine::Camera::Main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screen);
    return true;
}

bool BuildLinks::WaterPoint(const glm::vec2& screen, glm::vec3& point) const {
    if (waterPoint) return waterPoint(screen, point);
    // A hook controller's answer is final: if it returns false, the plane below is not tried.
    if (HookController* hooks = Hooks()) return hooks->TryGetWaterPoint(screen, point);
    engine::Ray ray;
    point = glm::vec3(0.0f);
    // The ray is read only after ScreenRay has filled it. Going through ScreenRay means a filled
    // screenRay slot also steers this fallback.
    return ScreenRay(screen, ray) && engine::RayPlaneY(ray, 0.0f, point);
}

void BuildLinks::Toast(const std::string& message, float seconds) const {
    if (showToast) {
        showToast(message, seconds);
        return;
    }
    GameManager* hub = GameManager::I();
    // Uses the hub's UI interface, without the scene search of the other UI calls, so a toast is
    // dropped when no hub exists.
    if (hub && hub->UILink()) hub->UILink()->ShowToast(message, seconds);
}

void BuildLinks::ShowModeBar() const {
    if (showModeBar) showModeBar();
    else if (UIManager* ui = UI()) ui->ShowModeBar();
}

void BuildLinks::HideModeBar() const {
    if (hideModeBar) hideModeBar();
    else if (UIManager* ui = UI()) ui->HideModeBar();
}

void BuildLinks::FloatText(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size) const {
    // The slot takes the text first, the manager the position first.
    if (floatText) floatText(text, at, color, size);
    else if (UIManager* ui = UI()) ui->FloatText(at, text, color, size);
}

void BuildLinks::PunchCounter(ResourceType t) const {
    if (punchCounter) punchCounter(t);
    else if (UIManager* ui = UI()) ui->PunchCounter(t);
}

void BuildLinks::PlaySound(const std::string& role, float volume, float pitchVariation) const {
    if (playSound) {
        playSound(role, volume, pitchVariation);
        return;
    }
    AudioManager* audio = Audio();
    if (!audio) return;
    // A null pointer and an empty clip are both silent.
    if (const SoundLibrary::Clip* clip = audio->sounds.Field(role); clip && *clip)
        audio->Play(*clip, volume, pitchVariation);
}

bool BuildLinks::HasSound(const std::string& role) const {
    if (hasSound) return hasSound(role);
    AudioManager* audio = Audio();
    if (!audio) return false;
    const SoundLibrary::Clip* clip = audio->sounds.Field(role);
    // Same test as in PlaySound, so the two fallbacks agree. The slots are independent, though:
    // filling only one leaves the other asking the AudioManager.
    return clip && *clip;
}

void BuildLinks::SpawnEffect(const std::string& effect, const glm::vec3& at, float scale) const {
    if (spawnEffect) {
        spawnEffect(effect, at, scale);
        return;
    }
    FXManager* fx = Effects();
    if (!fx) return;
    // Stays null for any name other than the two below, and nothing is spawned; a filled slot
    // receives every name unchecked.
    const engine::Template* tmpl = nullptr;
    if (effect == "buildPuff") tmpl = fx->buildPuff;
    else if (effect == "splashBig") tmpl = fx->splashBig;
    if (tmpl) fx->Spawn(tmpl, at, scale);
}

void BuildLinks::CameraShake(float amount, float seconds) const {
    if (cameraShake) {
        cameraShake(amount, seconds);
        return;
    }
    if (CameraController* cc = CamController()) cc->Shake(amount, seconds);
}

}  // namespace game
