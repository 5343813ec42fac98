// Names, colours, icon tags and small derived numbers of the enumerations.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Inventory.h"
#include "Core/SaveData.h"
#include "Data/AchCategoryInfo.h"
#include "Data/BuildCategoryInfo.h"
#include "Data/GameConfig.h"
#include "Data/ItemCategoryInfo.h"
#include "Data/ItemListUtil.h"
#include "Data/QualityInfo.h"
#include "Data/RelicInfo.h"
#include "Data/ResourceInfo.h"
#include "Data/SpecialtyInfo.h"
#include "Data/VehicleInfo.h"

namespace game {
namespace {

// Compares with a small float tolerance and expects full opacity in each case, so the rows below
// list only red, green and blue.
void ExpectColor(const glm::vec4& c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(QualityInfoTable, NamesColoursAndRichText) {
    struct Row {
        ItemQuality q;
        const char* name;
        const char* hex;
        float r, g, b;
    };
    // The hex text is not just the rounded colour: 0.86 × 255 is about 219, or DB, while the
    // Common row has DD. Changing a quality's colour therefore means looking at both columns.
    const Row rows[] = {
        {ItemQuality::Common, "普通", "DDE1E6", 0.86f, 0.88f, 0.90f},
        {ItemQuality::Uncommon, "优良", "6BDB5C", 0.42f, 0.86f, 0.36f},
        {ItemQuality::Rare, "稀有", "4D9EFF", 0.30f, 0.62f, 1.00f},
        {ItemQuality::Epic, "史诗", "BD6BFF", 0.74f, 0.42f, 1.00f},
        {ItemQuality::Legendary, "传说", "FFBD33", 1.00f, 0.74f, 0.20f},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QualityInfo::Name(row.q), row.name);
        EXPECT_EQ(QualityInfo::Hex(row.q), row.hex);
        ExpectColor(QualityInfo::Color(row.q), row.r, row.g, row.b);
    }
    // Hex gives the digits without the number sign; Rich adds it inside the tag.
    EXPECT_EQ(QualityInfo::Rich(ItemQuality::Epic, "鲨鱼牙"), "<color=#BD6BFF>鲨鱼牙</color>");
}

TEST(RelicInfoTable, QualityRowsWithComputedHexAndFallback) {
    struct Row {
        RelicQuality q;
        const char* name;
        const char* hex;
    };
    // Here the hex follows from the colour and includes the sign. Gold is 1.00, 0.78, 0.22: times
    // 255 and rounded that is 255, 199 and 56, or FF C7 38. A value outside the enumeration gets
    // the same row as Red.
    const Row rows[] = {
        {RelicQuality::Blue, "稀有", "#40A8FF"},
        {RelicQuality::Purple, "史诗", "#B861FF"},
        {RelicQuality::Gold, "传说", "#FFC738"},
        {RelicQuality::Red, "神话", "#FF4738"},
        {static_cast<RelicQuality>(9), "神话", "#FF4738"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RelicInfo::QualityName(row.q), row.name);
        EXPECT_EQ(RelicInfo::QualityHex(row.q), row.hex);
    }
    ExpectColor(RelicInfo::QualityColor(RelicQuality::Gold), 1.00f, 0.78f, 0.22f);
}

TEST(RelicInfoTable, DescribeEveryStat) {
    struct Case {
        RelicStat stat;
        float v;
        const char* text;
    };
    // Fractions are shown as percents, so 0.05 reads 5%. Upkeep is written with a minus because
    // the stat lowers a cost. Oxygen and gold per minute are printed as plain amounts. The hook
    // interval is 9 seconds minus the value: 2.5 gives 6.5 and 3 gives 6, while 8 would give 1 and
    // is held at 1.5. An unknown stat prints its own number, 40, and not the value 1.
    const Case cases[] = {
        {RelicStat::FoodProduction, 0.1f, "食物产量 +10%"},
        {RelicStat::AllProduction, 0.05f, "所有建筑产量 +5%"},
        {RelicStat::WorkerSpeed, 0.2f, "工人工作效率 +20%"},
        {RelicStat::FoodUpkeep, 0.15f, "工人食物消耗 -15%"},
        {RelicStat::HookRadius, 0.08f, "钩爪范围 +8%"},
        {RelicStat::ReelSpeed, 0.12f, "收钩速度 +12%"},
        {RelicStat::SpawnRate, 0.3f, "漂浮物数量 +30%"},
        {RelicStat::ItemValue, 0.25f, "打捞物资价值 +25%"},
        {RelicStat::StormLoot, 0.5f, "风暴期间物资 +50%"},
        {RelicStat::EnemyDamage, 0.1f, "对敌伤害 +10%"},
        {RelicStat::EnemyReward, 0.2f, "击败敌人奖励 +20%"},
        {RelicStat::DiveOxygen, 5, "潜水氧气 +5 秒"},
        {RelicStat::DiveLoot, 0.4f, "海底宝物价值 +40%"},
        {RelicStat::RelicLuck, 0.06f, "稀有宝物几率 +6%"},
        {RelicStat::GoldPerMinute, 12, "每分钟获得 12 金币（随木筏等级成长）"},
        {RelicStat::AutoHook, 2.5f, "每 6.5 秒自动甩出一次钩爪"},
        {RelicStat::AutoHook, 8, "每 1.5 秒自动甩出一次钩爪"},  // never below 1.5 s
        {RelicStat::AutoHook, 3, "每 6 秒自动甩出一次钩爪"},
        {static_cast<RelicStat>(40), 1, "40"},
    };
    for (const auto& c : cases) EXPECT_EQ(RelicInfo::Describe(c.stat, c.v), c.text) << static_cast<int>(c.stat);
}

TEST(ResourceInfoTable, OrderNamesColoursIcons) {
    // Stops the test here if the size is wrong, because the next lines index into the list.
    ASSERT_EQ(ResourceInfo::All.size(), 4u);
    EXPECT_EQ(ResourceInfo::All[0], ResourceType::Wood);
    EXPECT_EQ(ResourceInfo::All[3], ResourceType::Gold);
    EXPECT_EQ(ResourceInfo::Name(ResourceType::Wood), "木材");
    EXPECT_EQ(ResourceInfo::Name(ResourceType::Scrap), "废料");
    EXPECT_EQ(ResourceInfo::Name(ResourceType::Food), "食物");
    // An unknown resource is named as gold, in line with Cost, whose indexer also sends unknown
    // types to gold.
    EXPECT_EQ(ResourceInfo::Name(static_cast<ResourceType>(7)), "金币");
    ExpectColor(ResourceInfo::TextColor(ResourceType::Scrap), 0.78f, 0.90f, 1.00f);
    ExpectColor(ResourceInfo::TextColor(ResourceType::Gold), 1.00f, 0.88f, 0.25f);
    // The tag places the resource's picture inside a line of text, by name.
    EXPECT_EQ(ResourceInfo::IconTag(ResourceType::Food), "<sprite name=\"food\">");
}

TEST(ItemAndBuildCategoryTables, NamesWithFallback) {
    EXPECT_EQ(ItemCategoryInfo::Name(ItemCategory::Material), "高级材料");
    EXPECT_EQ(ItemCategoryInfo::Name(ItemCategory::Fish), "渔获");
    EXPECT_EQ(ItemCategoryInfo::Name(ItemCategory::Rod), "鱼竿");
    // A category outside the enumeration takes the name of Rod instead of an empty text.
    EXPECT_EQ(ItemCategoryInfo::Name(static_cast<ItemCategory>(12)), "鱼竿");
    EXPECT_EQ(BuildCategoryInfo::All.size(), 6u);
    EXPECT_EQ(BuildCategoryInfo::Name(BuildCategory::Industry), "工业科研");
    EXPECT_EQ(BuildCategoryInfo::Name(BuildCategory::Transport), "远航");
    // A value below the range is covered too: -1 falls back to the decoration name.
    EXPECT_EQ(BuildCategoryInfo::Name(static_cast<BuildCategory>(-1)), "装饰");
}

TEST(SpecialtyInfoTable, RowsStarsRanksAndEfficiency) {
    EXPECT_EQ(SpecialtyInfo::All.size(), 6u);
    EXPECT_EQ(SpecialtyInfo::Name(Specialty::Crafter), "工匠");
    EXPECT_EQ(SpecialtyInfo::Icon(Specialty::Scholar), "spec_scholar");
    EXPECT_EQ(SpecialtyInfo::Desc(Specialty::Cook), "擅长烹饪：厨房");
    // None is a usable value with a name and an icon of its own; only its description is empty.
    EXPECT_EQ(SpecialtyInfo::Name(Specialty::None), "通用");
    EXPECT_EQ(SpecialtyInfo::Icon(Specialty::None), "people");
    EXPECT_EQ(SpecialtyInfo::Desc(Specialty::None), "");
    ExpectColor(SpecialtyInfo::Color(Specialty::Guard), 1.00f, 0.40f, 0.35f);
    // A value that is no specialty gives plain white, which leaves a tinted picture unchanged.
    ExpectColor(SpecialtyInfo::Color(static_cast<Specialty>(6)), 1, 1, 1);

    struct StarCase {
        int rank;
        const char* stars;
        const char* name;
    };
    // Ranks are held between 1 and 4, so 0 reads like 1 and 9 like 4. The text keeps a width of
    // four stars, with hollow ones filling the rest.
    const StarCase stars[] = {{0, "★☆☆☆", "新手"}, {1, "★☆☆☆", "新手"}, {2, "★★☆☆", "熟练"},
                              {3, "★★★☆", "专家"}, {4, "★★★★", "大师"}, {9, "★★★★", "大师"}};
    for (const auto& s : stars) {
        EXPECT_EQ(SpecialtyInfo::Stars(s.rank), s.stars) << s.rank;
        EXPECT_EQ(SpecialtyInfo::RankName(s.rank), s.name) << s.rank;
    }

    // When both specialties match, the result fits 1 + 0.25 × rank: 1.25 at rank 1 and 1.75 at
    // rank 3. A mismatch at rank 1 gives 0.75. With None as the third argument, rank 1 gives 1.0
    // and rank 2 gives 1.1.
    EXPECT_FLOAT_EQ(SpecialtyInfo::Efficiency(Specialty::Farmer, 1, Specialty::Farmer), 1.25f);
    EXPECT_FLOAT_EQ(SpecialtyInfo::Efficiency(Specialty::Farmer, 1, Specialty::None), 1.0f);
    EXPECT_FLOAT_EQ(SpecialtyInfo::Efficiency(Specialty::Cook, 1, Specialty::Farmer), 0.75f);
    EXPECT_FLOAT_EQ(SpecialtyInfo::Efficiency(Specialty::Cook, 3, Specialty::Cook), 1.75f);
    EXPECT_FLOAT_EQ(SpecialtyInfo::Efficiency(Specialty::None, 2, Specialty::None), 1.1f);
}

TEST(VehicleAndAchievementTables, NumbersNamesMedals) {
    EXPECT_EQ(VehicleInfo::Name(VehicleType::Submarine), "深海潜艇");
    EXPECT_EQ(VehicleInfo::Crew(VehicleType::Sailboat), 2);
    EXPECT_EQ(VehicleInfo::Crew(VehicleType::GiantShip), 6);
    EXPECT_FLOAT_EQ(VehicleInfo::Speed(VehicleType::Submarine), 1.15f);
    // A number outside the enumeration still gives a usable multiplier, so loot is not multiplied
    // by zero.
    EXPECT_FLOAT_EQ(VehicleInfo::LootMul(static_cast<VehicleType>(5)), 1.8f);

    EXPECT_EQ(AchCategoryInfo::All.size(), 8u);
    EXPECT_EQ(AchCategoryInfo::Name(AchCategory::Crew), "船员");
    EXPECT_EQ(AchCategoryInfo::Name(static_cast<AchCategory>(20)), "科研");
    // Indexed by tier + 1, because the loop starts at -1. The doubled entries at both ends show
    // the clamping: -1 shares bronze with 0, and 4 shares diamond with 3.
    const char* medals[] = {"铜", "铜", "银", "金", "钻石", "钻石"};
    for (int tier = -1; tier <= 4; ++tier) EXPECT_EQ(AchCategoryInfo::Medal(tier), medals[tier + 1]) << tier;
    // Colours accept a tier above the last medal as well.
    ExpectColor(AchCategoryInfo::MedalColor(7), 0.45f, 0.90f, 1.00f);
}

TEST(ItemListUtilCostLine, NamesAmountsAndRedWhenShort) {
    GameConfig cfg;
    auto plank = std::make_shared<ItemDefinition>();
    plank->id = "plank";
    plank->displayName = "木板";
    auto steel = std::make_shared<ItemDefinition>();
    steel->id = "steel_plate";
    steel->displayName = "钢板";
    cfg.items = {plank, steel};
    SaveData save;
    // The inventory is built on save and cfg; both are declared before it and so outlive it.
    Inventory inv(save, cfg);
    // Five planks and no steel, so the first price below is covered and the second is short.
    inv.Add(plank.get(), 5, false);

    // The entry without an item and the one with amount 0 must vanish from the line, leaving no
    // extra gap between the other two.
    std::vector<ItemAmount> price = {{plank.get(), 3}, {nullptr, 2}, {steel.get(), 1}, {plank.get(), 0}};
    // Without an inventory there is nothing to compare with, so no part turns red.
    EXPECT_EQ(ItemListUtil::CostLine(price, nullptr), "木板×3  钢板×1");
    // Each part is coloured by itself: 5 planks cover 3 and stay plain, while 0 steel plates
    // against 1 turn red.
    EXPECT_EQ(ItemListUtil::CostLine(price, &inv), "木板×3  <color=#FF6B5B>钢板×1</color>");
    EXPECT_EQ(ItemListUtil::CostLine({}, &inv), "");
}

}  // namespace
}  // namespace game
