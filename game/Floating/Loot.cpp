/*
 * Turns a caught item into its rewards. Collect settles any relic quality for the item, passes its
 * definition to Grant and then despawns it. Grant pays a castaway or a set of resources, may go on
 * to reveal a relic, and ends by counting and announcing the catch. Sounds, effects, rescues and
 * relic rolls go through SeaLinks callbacks that are tested before use, so an unset one skips its
 * step.
 */
#include "Floating/Loot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/IHubUI.h"
#include "Data/ResourceInfo.h"
#include "Floating/FloatingItem.h"
#include "Floating/SeaLinks.h"
#include "engine/core/Random.h"

namespace game {

namespace {

const SeaLinks& L() { return SeaLinks::I(); }

void Sound(const std::string& name, float volume, float spread) {
    if (L().playSound && !name.empty()) L().playSound(name, volume, spread);
}

void Effect(const std::string& name, const glm::vec3& at, float scale) {
    if (L().spawnEffect) L().spawnEffect(name, at, scale);
}

void Text(const std::string& text, const glm::vec3& at, const glm::vec4& color, float scale) {
    if (L().floatingText) L().floatingText(text, at, color, scale);
}

void Shake(float strength, float duration) {
    if (L().cameraShake) L().cameraShake(strength, duration);
}

float RelicBonus(GameManager* hub, RelicStat stat) {
    IHubRelics* relics = hub ? hub->RelicLink() : nullptr;
    return relics ? relics->Bonus(stat) : 0.0f;
}

void Pay(GameManager* hub, ResourceType t, double amount, const glm::vec3& at) {
    // The bank is credited directly and the UI is only told to show the flight, so payment does
    // not depend on a UI being present. Without a hub nothing is paid.
    if (!hub) return;
    hub->Bank().Add(t, amount);
    if (IHubUI* ui = hub->UILink()) ui->FlyResource(t, amount, at);
}

}  // namespace

// Each item after the first adds a tenth: 5 items give 1.4, while 1, 0 or a negative count gives
// 1.0.
double Loot::HaulBonus(int n) { return 1.0 + 0.1 * std::max(0, n - 1); }

double Loot::RoundUp(double amount) {
    // A millionth of slack, the same the bank allows when comparing.
    return std::ceil(amount - 0.000001);
}

void Loot::Collect(FloatingItem* item, const glm::vec3& worldPos, bool /*fromHook*/, float bonusMul) {
    if (!item) return;
    // Asked before Despawn, while the instance still stands for this catch; once back in the pool
    // it can be reused for another item.
    std::optional<RelicQuality> quality;
    if (L().crateQuality) quality = L().crateQuality(*item);
    Grant(item->Def(), worldPos, bonusMul, quality);
    // Runs even when the item has no definition and Grant paid nothing, so a collected item does
    // not stay in the sea.
    item->Despawn();
}

void Loot::Grant(const FloatingItemDefinition* d, const glm::vec3& pos, double valueMul,
                 std::optional<RelicQuality> relicQuality) {
    if (!d) return;
    GameManager* hub = GameManager::I();
    const double itemValue = hub ? hub->ItemValueMultiplier() : 1.0;

    if (d->isSurvivor) {
        // 1. A castaway: rescued when the roster has room, else thanks in gold.
        if (L().tryRescue && L().tryRescue(pos)) {
            Sound("rescue", 1.0f, 0.05f);
            Text(kRescued, pos + glm::vec3(0, 1, 0), {0.55f, 0.9f, 1.0f, 1.0f}, 1.3f);
            GameEvents::RaiseSurvivorRescued();
        } else {
            // Eight gold times the item value, so 1.3 gives 10.4 and pays 11. The valueMul
            // argument plays no part for castaways.
            const double gold = RoundUp(itemValue * 8.0);
            if (gold > 0) Pay(hub, ResourceType::Gold, gold, pos);
            Text(kRaftFull, pos + glm::vec3(0, 1, 0), {1, 1, 1, 1}, 0.8f);
            Sound("coin", 1.0f, 0.05f);
        }
    } else {
        // 2. Resources.
        double m = d->scalesWithLevel ? itemValue : 1.0;
        // The factors multiply into one m for the whole reward: item value 1.5 and valueMul 1.2
        // turn 5 units into 9.
        m *= valueMul;
        if (L().stormy && L().stormy()) m *= 1.0 + RelicBonus(hub, RelicStat::StormLoot);
        // Drawn once per item, so all resources in the reward grow by the same random factor.
        if (d->randomBonus > 1) m *= engine::Random::Range(1.0f, d->randomBonus);
        const Cost reward = d->reward * m;
        for (ResourceType t : ResourceInfo::All) {
            const double amount = RoundUp(reward[t]);
            // Skips resources that are not in the reward: RoundUp(0) gives zero, which is not
            // greater than 0.
            if (!(amount > 0)) continue;
            Pay(hub, t, amount, pos);
        }
        // Relic items make no pickup sound here; RevealRelic plays one that depends on the
        // quality.
        if (!d->isRelic) Sound(d->collectSound.empty() ? std::string("collectPop") : d->collectSound, 0.9f, 0.12f);
        if (d->isRare && !d->isRelic) {
            Sound("chestOpen", 1.0f, 0.05f);
            Effect("coinBurst", pos + glm::vec3(0, 0.5f, 0), 1.4f);
            Shake(0.12f, 0.25f);
            Text(d->displayName + "！", pos + glm::vec3(0, 1.5f, 0), {1.0f, 0.85f, 0.2f, 1.0f}, 1.6f);
        }
    }

    // 3. Relics.
    if (d->isRelic) {
        // A quality handed in by the caller takes precedence over a fresh roll.
        if (relicQuality) {
            RevealRelic(*relicQuality, pos);
        } else if (L().rollQuality) {
            if (auto q = L().rollQuality(d->underwater, 0)) RevealRelic(*q, pos);
        }
    } else if (d->id == "treasure" && engine::Random::Value() < kTreasureRelicChance) {
        // Treasure can yield a relic on top of the resources already paid above.
        if (L().rollQuality)
            if (auto q = L().rollQuality(true, 1)) RevealRelic(*q, pos);
    }

    // 4-6.
    Effect("collect", pos, d->isRare ? 1.5f : 1.0f);
    if (hub && hub->HasSave()) hub->Save().itemsCaught += 1;
    // Raised for castaways too, so a rescue sends both this event and RaiseSurvivorRescued.
    GameEvents::RaiseItemCaught(d);
}

void Loot::RevealRelic(RelicQuality q, const glm::vec3& pos) {
    const RelicDefinition* relic = L().rollRelic ? L().rollRelic(q) : nullptr;
    // When no relic can be rolled, nothing is granted, shown or announced.
    if (!relic) return;
    // Granted before the effects and before RaiseRelicFound, so listeners run after the grant.
    if (L().grantRelic) L().grantRelic(relic);
    const float qi = static_cast<float>(static_cast<int>(q));
    if (L().relicBurst) L().relicBurst(q, pos);
    if (L().playRelicSound) L().playRelicSound(q);
    // Both values grow with quality: a quality value of 2 shakes at 0.39 for 0.55 s, and slow
    // motion also begins at that value.
    Shake(0.15f + 0.12f * qi, 0.35f + 0.1f * qi);
    if (qi > 1 && L().slowMotion) L().slowMotion(0.25f, 0.6f);
    GameEvents::RaiseRelicFound(relic);
}

}  // namespace game
