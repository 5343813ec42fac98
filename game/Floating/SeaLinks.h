#pragma once
// SeaLinks: what salvage, hooks and loot ask of the managers around them.
//
// The sea's components (FloatingSpawner, FloatingItem, HookController,
// Hook, Hero, Loot) reach the raft, the survivor roster, the relics, the
// UI, audio, effects, weather, build mode, diving, fishing and the story
// only through these slots. In the game every slot is filled by the scene's
// wiring (SceneWiring) or by the manager named beside it, and a slot left
// empty fails the wiring test; the fallback noted beside each slot is what
// tests and tools that build part of a scene get. Slots that capture scene
// objects must hold them through engine::Weak, because the links outlive a
// scene reload until the wiring fills them again (it empties them first).
// Tests fill them with fakes.
//
// The raft's radius and tile count, the relic bonuses and the flying
// resource icons come through the hub's own links (IHubRaft, IHubRelics,
// IHubUI) and are not repeated here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Data/Enums.h"
#include "Util/LinkSlot.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Component;
}

namespace game {

class FloatingItem;
class RelicDefinition;

// What a tap on the raft found (HookController routes it).
enum class RaftTap : int32_t {
    None = 0,      // no tile under the ray: the tap goes on to the water
    Building = 1,  // a tile with a building; the link has opened its info panel
    HeroTile = 2,  // the ground tile of the hero's cell
    Other = 3,     // any other tile: the tap goes to the UI's figure test
};

class SeaLinks {
public:
    static SeaLinks& I();
    // Empties every slot (scene builds, tests).
    static void Reset();
    // Every slot with whether it is filled (the wiring check).
    static constexpr int kSlotCount = 34;
    std::vector<LinkSlot> Slots() const;

    // --- Raft grid --------------------------------------------------------
    // Whether a world point lies on the deck, grown by margin. Empty: never.
    std::function<bool(const glm::vec3& point, float margin)> isOnRaft;
    // World centre of the raft cell under a world point. Empty: the point
    // rounded to the 2 m cell grid about the origin.
    std::function<glm::vec3(const glm::vec3& point)> cellCentre;
    // Lighthouse spawn bonus (0.1 = +10%). Empty: 0.
    std::function<float()> spawnBonus;
    // Picks a tile under a camera ray. Empty: None.
    std::function<RaftTap(const engine::Ray& ray)> tapRaft;

    // --- Input gates ------------------------------------------------------
    // Each empty slot reads as "not blocking".
    std::function<bool()> modalOpen;
    // Whether the pointer (this frame's position) is over the interface.
    std::function<bool()> pointerOverUI;
    std::function<bool()> buildModeActive;
    // Frame number in which build mode was last left (-1 never).
    std::function<int64_t()> buildExitFrame;
    // Filled by the DiveController when it starts.
    std::function<bool()> diveActive;
    // Fishing in any state but Off, seat choice included. Filled by the
    // FishingController when it starts.
    std::function<bool()> fishingBusy;
    std::function<bool()> storyPlaying;

    // --- Enemies ----------------------------------------------------------
    // A live enemy whose collider the ray hits within 500 units. Empty: none.
    std::function<engine::Component*(const engine::Ray& ray)> enemyUnderRay;
    // EnemyDirector.FindTarget(point, range, includePirates). Empty: none.
    std::function<engine::Component*(const glm::vec3& point, float range, bool includePirates)> findEnemy;
    // Takes a harpoon from the pool at `from` and launches it. Empty: no shot.
    std::function<void(engine::Component* enemy, const glm::vec3& from, float damage, float arcHeight)> launchHarpoon;

    // --- Survivor roster --------------------------------------------------
    // Empty count/capacity read as a full raft (no room), arrival as 1 and
    // tryRescue as "no room", so a castaway pays its gold.
    std::function<int()> survivorCount;
    std::function<int()> survivorCapacity;
    std::function<float()> arrivalFactor;
    std::function<bool(const glm::vec3& at)> tryRescue;

    // --- Relics -----------------------------------------------------------
    // A quality from the surface or dive table, qualities below `minimum`
    // removed. Empty: nothing rolls and no relic is revealed.
    std::function<std::optional<RelicQuality>(bool diveTable, int minimum)> rollQuality;
    // A relic of that quality, or nullptr. Empty: nullptr.
    std::function<const RelicDefinition*(RelicQuality q)> rollRelic;
    // Grants the relic (new or level-up) and shows the reveal popup with
    // the grant's result.
    std::function<void(const RelicDefinition* relic)> grantRelic;
    // The quality a salvage item's relic-crate component carries.
    std::function<std::optional<RelicQuality>(const FloatingItem& item)> crateQuality;

    // --- Weather ----------------------------------------------------------
    std::function<bool()> stormy;             // empty: calm
    std::function<float()> spawnMultiplier;   // empty: 1

    // --- Feedback (each empty slot: no feedback) --------------------------
    std::function<void(const std::string& sound, float volume, float pitchSpread)> playSound;
    // The sound of a relic quality, at volume 1 without pitch spread.
    std::function<void(RelicQuality q)> playRelicSound;
    std::function<void(const std::string& effect, const glm::vec3& at, float scale)> spawnEffect;
    std::function<void(const glm::vec3& at, float radius, const glm::vec4& color)> spawnRing;
    std::function<void(RelicQuality q, const glm::vec3& at)> relicBurst;
    std::function<void(float strength, float duration)> cameraShake;
    std::function<void(float timeScale, float realSeconds)> slowMotion;
    std::function<void(const std::string& text, const glm::vec3& at, const glm::vec4& color, float scale)> floatingText;
    std::function<void(int count, const glm::vec3& at)> showCombo;
    // The UI's raft-figure tap test; true when a figure took the tap.
    std::function<bool(const glm::vec2& screen)> tryTapNpc;
};

}  // namespace game
