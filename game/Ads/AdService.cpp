/*
 * Grants rewards at once and finds the save they are counted in. Awake publishes the component in
 * a static handle that I() reads, and OnDestroy withdraws it. The bound save is static too, so it
 * outlasts any one service.
 */
#include "Ads/AdService.h"

#include "Ads/MockAdProvider.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

AdService* AdService::I() { return instance_.Get(); }

SaveData* AdService::ActiveSave() {
    if (boundSave_) return boundSave_;
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() ? &hub->Save() : nullptr;
}

// The pointer is not owned: unbind it before the save is destroyed.
void AdService::UseSave(SaveData* save) { boundSave_ = save; }

void AdService::Awake() {
    instance_.Reset(this);
    if (!mockProvider.Get()) mockProvider.Reset(scene().FindObjectOfType<MockAdProvider>(true));
    providerIsMock_ = true;
    // Set-up goes back to the mock, so SetProvider has to be called after Awake.
    provider_ = nullptr;
}

void AdService::OnDestroy() {
    // If a newer service has taken the handle, destroying the old one leaves it in place.
    if (instance_.Get() == this || !instance_.Get()) instance_.Reset();
}

void AdService::Update() { sessionTime_ += engine::Time::UnscaledDeltaTime(); }

void AdService::SetProvider(IAdProvider* p) {
    provider_ = p;
    providerIsMock_ = (p == nullptr);
}

IAdProvider* AdService::Provider() const {
    if (!providerIsMock_) return provider_;
    return mockProvider.Get();
}

void AdService::ShowRewarded(AdPlacement placement, std::function<void()> reward) {
    lastRewarded_ = sessionTime_;
    if (reward) reward();
    // Listeners run after the reward but before adsWatched goes up.
    rewardGranted_.Invoke(placement);
    if (SaveData* save = ActiveSave()) save->adsWatched += 1;
}

void AdService::TryInterstitial(const std::string& /*reason*/) {}

}  // namespace game
