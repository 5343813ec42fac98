#pragma once
// IHubUI: what the hub asks of the UI layer.
//
// The UI hub component implements this interface; the game hub finds it
// among the scene's components by type (a cross-cast from Component) and
// calls it only when it exists. With no UI in the scene (headless runs,
// most tests) every call is skipped; gameplay then begins only when
// someone calls GameManager::BeginGame (or the hub's beginWithoutTitle is
// set). Tests put a recording implementation in the scene to see exactly
// what would have been shown.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "Core/Cost.h"
#include "Data/Enums.h"

namespace game {

// Colour scheme of a banner (ribbon and rays).
enum class BannerStyle : int32_t { LevelUp = 0, Danger = 1, Storm = 2 };

class IHubUI {
public:
    virtual ~IHubUI() = default;

    // The title screen; onStart runs once when the player starts.
    virtual void ShowTitle(std::function<void()> onStart) = 0;
    // The offline popup; claim(mul) pays the reward times mul (1 plain, 3
    // through the reward offer). Paying twice is refused by the hub.
    virtual void ShowOffline(const Cost& reward, std::function<void(float)> claim) = 0;

    // Feedback.
    virtual void ShowBanner(const std::string& title, const std::string& subtitle, BannerStyle style) = 0;
    virtual void ShowLevelUpGift(int level) = 0;
    virtual void ShowToast(const std::string& message, float duration) = 0;
    // Resource icons flying from a world point to their counter.
    virtual void FlyResource(ResourceType t, double amount, const glm::vec3& from) = 0;
};

}  // namespace game
