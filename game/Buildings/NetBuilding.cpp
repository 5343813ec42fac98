/*
 * Fills a timer each frame and, once it reaches the interval, pulls the nearest item in range to
 * the net, where the pull's callback collects it as loot. The callback runs later, so it holds
 * weak references to the net, the item and the landing object.
 */
#include "Buildings/NetBuilding.h"

#include <cmath>

#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Raft/RaftLinks.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

float NetBuilding::Range(int level) const {
    if (!def_) return 0;
    return def_->range + 1.2f * static_cast<float>(level - 1);
}

float NetBuilding::Interval(int level) const {
    if (!def_) return 0;
    // A higher level multiplier shortens the wait: 10 seconds at a multiplier of 1.25 becomes 8.
    return def_->cycleSeconds / LevelMulFor(level);
}

void NetBuilding::Update() {
    Building::Update();
    GameManager* hub = GameManager::I();
    if (!hub || !RaftLinks::I().Started() || !def_) return;
    if (netVisual) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        netVisual->SetLocalRotation(engine::AngleAxis(5.0f * std::sin(1.3f * t), {1.0f, 0.0f, 0.0f}));
    }
    timer_ += engine::Time::DeltaTime();
    const float interval = Interval(level_);
    if (timer_ < interval) return;
    FloatingSpawner* spawner = hub->Spawner();
    FloatingItem* item = spawner ? spawner->Nearest(transform().Position(), Range(level_), true) : nullptr;
    if (!item) {
        // Keeps the spawner from being searched every frame while nothing is near. With a 10
        // second interval the timer goes back to 8, so the next search comes 2 seconds later.
        timer_ = 0.8f * interval;
        return;
    }
    // Time beyond the interval is dropped, and the next wait starts now, while the pull is still
    // under way.
    timer_ = 0;
    engine::Transform* target = pullPoint ? pullPoint : &transform();
    engine::Weak<NetBuilding> self(this);
    engine::Weak<FloatingItem> pulled(item);
    const glm::vec3 fallback = target->Position();
    engine::Weak<engine::GameObject> targetObj(&target->gameObject());
    item->PullTo(target, kPullSeconds, [self, pulled, targetObj, fallback] {
        engine::GameObject* at = targetObj.Get();
        Loot::Collect(pulled.Get(), at ? at->transform().Position() : fallback, false, 1.0f);
        if (NetBuilding* net = self.Get()) Tween::Punch(net->visual, 0.2f, 0.35f);
    });
}

std::string NetBuilding::StatsText(int level) const {
    return engine::Format(kStatsText, Interval(level), Range(level));
}

}  // namespace game
