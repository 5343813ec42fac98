/*
 * Supplies the quality names and colours of relics and words a single stat bonus as display text.
 * The quality lookups share one bounded row index, and the hex code is computed from the colour
 * table, so the two cannot drift apart. Describe works independently of them, choosing a sentence
 * by stat and scaling the value to suit it.
 */
#include "Data/RelicInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Data/EnumNames.h"
#include "engine/core/Format.h"

namespace game {

namespace {
// Bounds the index for both quality tables; a value outside 0..3 takes row 3.
int Row(RelicQuality q) {
    int i = static_cast<int>(q);
    return (i >= 0 && i < 4) ? i : 3;
}

// Scales a 0..1 channel to a byte, rounding to nearest: 0.66 gives 168.3, so 168, printed as A8.
// The clamp holds the result to two hex digits, which QualityHex relies on.
int Channel(float c) { return std::clamp(static_cast<int>(std::lround(c * 255.0f)), 0, 255); }
}  // namespace

std::string RelicInfo::QualityName(RelicQuality q) {
    static const char* const kNames[] = {"稀有", "史诗", "传说", "神话"};
    return kNames[Row(q)];
}

glm::vec4 RelicInfo::QualityColor(RelicQuality q) {
    static const glm::vec4 kColors[] = {
        {0.25f, 0.66f, 1.00f, 1}, {0.72f, 0.38f, 1.00f, 1}, {1.00f, 0.78f, 0.22f, 1}, {1.00f, 0.28f, 0.22f, 1}};
    return kColors[Row(q)];
}

std::string RelicInfo::QualityHex(RelicQuality q) {
    glm::vec4 c = QualityColor(q);
    // Exactly fits '#', six digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
    return buf;
}

std::string RelicInfo::Describe(RelicStat stat, float v) {
    const float pct = v * 100.0f;
    switch (stat) {
        case RelicStat::FoodProduction: return engine::Format("食物产量 +{0:0}%", pct);
        case RelicStat::AllProduction: return engine::Format("所有建筑产量 +{0:0}%", pct);
        case RelicStat::WorkerSpeed: return engine::Format("工人工作效率 +{0:0}%", pct);
        // The minus sign is part of the text, so a positive v means less food eaten: 0.1 reads as
        // -10%.
        case RelicStat::FoodUpkeep: return engine::Format("工人食物消耗 -{0:0}%", pct);
        case RelicStat::HookRadius: return engine::Format("钩爪范围 +{0:0}%", pct);
        case RelicStat::ReelSpeed: return engine::Format("收钩速度 +{0:0}%", pct);
        case RelicStat::SpawnRate: return engine::Format("漂浮物数量 +{0:0}%", pct);
        case RelicStat::ItemValue: return engine::Format("打捞物资价值 +{0:0}%", pct);
        case RelicStat::StormLoot: return engine::Format("风暴期间物资 +{0:0}%", pct);
        case RelicStat::EnemyDamage: return engine::Format("对敌伤害 +{0:0}%", pct);
        case RelicStat::EnemyReward: return engine::Format("击败敌人奖励 +{0:0}%", pct);
        case RelicStat::DiveOxygen: return engine::Format("潜水氧气 +{0:0} 秒", v);
        case RelicStat::DiveLoot: return engine::Format("海底宝物价值 +{0:0}%", pct);
        case RelicStat::RelicLuck: return engine::Format("稀有宝物几率 +{0:0}%", pct);
        case RelicStat::GoldPerMinute: return engine::Format("每分钟获得 {0:0} 金币（随木筏等级成长）", v);
        // A v of 2 shows 7 seconds; from 7.5 upwards the text stays at 1.5.
        case RelicStat::AutoHook: return engine::Format("每 {0:0.#} 秒自动甩出一次钩爪", std::max(1.5f, 9.0f - v));
    }
    // A value no member has: its number stands in for the member name.
    std::string_view name = EnumName(stat);
    return name.empty() ? std::to_string(static_cast<int>(stat)) : std::string(name);
}

}  // namespace game
