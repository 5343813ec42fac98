// The stats texts of every kind, at the level asked (the panel shows the
// current and the next level), with the boost and relic multipliers of
// the moment.
#include <functional>
#include <string>

#include "Buildings/TurretBuilding.h"
#include "Core/NumberFormat.h"
#include "Data/QualityInfo.h"
#include "Data/SpecialtyInfo.h"
#include "KindsFixture.h"

namespace {

using game::BuildingKind;
using game::ResourceType;
using game::Specialty;
using test::KindsFixture;

class StatsTextTest : public KindsFixture {};

// Every building stands at level 1 while the text is asked for the row's level. A text that used
// the building's own level would fail in the rows for higher levels.
TEST_F(StatsTextTest, EveryKindDescribesTheLevelAsked) {
    game::ItemDefinition* steel = Item("steel_plate");
    // Both worker lines begin with a line break because they are appended to a finished text. The
    // specialty's name comes from the game's own table, so renaming it does not break the rows.
    const std::string crafterBest = "\n需要 1 名工人（" + game::SpecialtyInfo::Name(Specialty::Crafter) + "最佳）";
    const std::string cookBest = "\n需要 1 名工人（" + game::SpecialtyInfo::Name(Specialty::Cook) + "最佳）";
    struct Case {
        // The id becomes the definition's id and is more than a label: kitchen and watchtower
        // share a kind and both set an aura strength, yet one text speaks of food use and the
        // other of turret damage.
        const char* id;
        BuildingKind kind;
        // Fills in just the fields the row is about; the others keep the definition's defaults.
        std::function<void(game::BuildingDefinition&)> setup;
        int level;
        std::string expected;
    };
    const Case cases[] = {
        {"planter", BuildingKind::Producer,
         [](auto& d) {
             d.produces = ResourceType::Food;
             // At level 2 the text shows the rounded amount, ceil(2 × 1.6) = 4.
             d.produceAmount = 2;
             d.cycleSeconds = 5;
             d.habitability = 1;  // producers show no habitability line
         },
         2, "每 5 秒产出 <sprite name=\"food\">4"},
        {"sawmill", BuildingKind::Producer,
         [](auto& d) {
             d.produceAmount = 4;
             // A fractional cycle length keeps its decimal in the text, while whole ones such as 5
             // are shown without any.
             d.cycleSeconds = 4.5f;
             d.needsWorker = true;
         },
         1, "每 4.5 秒产出 <sprite name=\"wood\">4\n需要 1 名工人"},
        {"market", BuildingKind::Market,
         [](auto& d) {
             d.produces = ResourceType::Gold;
             d.produceAmount = 6;
             // Shown as 17 at level 2, since 10 × 1.6f lies just above 16. The gold becomes
             // ceil(9.6) = 10.
             d.consumeFood = 10;
             d.cycleSeconds = 8;
             d.needsWorker = true;
         },
         2, "每 8 秒消耗 <sprite name=\"food\">17\n换取 <sprite name=\"gold\">10\n需要 1 名工人"},
        {"research_lab", BuildingKind::Research,
         [](auto& d) {
             // At level 2 this is 1.5 × 1.6 = 2.4. The worker line appears although the row does
             // not set needsWorker.
             d.techPerCycle = 1.5;
             d.cycleSeconds = 6;
         },
         2, "每 6 秒产出 <sprite name=\"tech\">2.4 科技值\n需要 1 名工人（学者最佳）"},
        {"smelter", BuildingKind::Converter,
         [steel](auto& d) {
             d.inputResources = {5, 10, 0, 0};
             // At level 3 the resources are scaled by 2.2, but the item input stays at 2. The 2
             // after the arrow is the separate output count for that level.
             d.inputItems = {game::ItemAmount(steel, 2)};
             d.outputItem = steel;
             d.cycleSeconds = 10;
             d.needsWorker = true;
             d.workerSpecialty = Specialty::Crafter;
             d.habitability = -2;
         },
         3,
         "每 10 秒：" + game::NumberFormat::CostText(game::Cost{5, 10, 0, 0}.Scaled(2.2000000476837158)) + "  " +
             steel->displayName + "×2 → " + game::QualityInfo::Rich(steel->quality, steel->displayName) + "×2" +
             crafterBest + "\n宜居度 -2"},
        {"mixer", BuildingKind::Converter, [](auto& d) { d.cycleSeconds = 12; }, 1, "每 12 秒： → ?×1"},
        {"harpoon", BuildingKind::Turret,
         [](auto& d) {
             d.range = 9;
             d.damage = 1;
             // The interval reads 1.2 s at level 2 as well; range and damage are what grow, from 9
             // to 10.5 and from 1 to 1.6.
             d.fireInterval = 1.2f;
         },
         2, "射程 10.5 米  伤害 1.6\n每 1.2 秒攻击一次（只攻击鲨鱼）"},
        {"cannon", BuildingKind::Turret,
         [](auto& d) {
             d.range = 13;
             d.damage = 3;
             d.fireInterval = 2.6f;
         },
         1, "射程 13 米  伤害 3\n每 2.6 秒攻击一次（可攻击海盗船）"},
        {"tower", BuildingKind::Tower, [](auto&) {}, 1, "塔楼高度：1 层\n再升 2 级可建第 2 层\n视图工具「旋转」以塔楼为中心"},
        {"tower", BuildingKind::Tower, [](auto&) {}, 3, "塔楼高度：3 层\n可建造第 2 层（研究后）\n视图工具「旋转」以塔楼为中心"},
        {"tower", BuildingKind::Tower, [](auto&) {}, 4,
         "塔楼高度：4 层\n可建造第 2-3 层（研究后）\n视图工具「旋转」以塔楼为中心"},
        {"tower", BuildingKind::Tower, [](auto&) {}, 5, "塔楼高度：5 层\n可建造第 2-4 层\n视图工具「旋转」以塔楼为中心"},
        {"lighthouse", BuildingKind::Lighthouse, [](auto& d) { d.spawnBonus = 0.2f; }, 2,
         "漂浮物刷新速度 +30%\n稀有宝箱更容易出现"},
        {"net", BuildingKind::Net,
         [](auto& d) {
             d.range = 6;
             // The level shortens this cycle: 5 / 1.6 = 3.125 s, shown as 3.1.
             d.cycleSeconds = 5;
         },
         2, "每 3.1 秒自动捞取 7.2 米内的漂浮物"},
        {"wind_turbine", BuildingKind::Support,
         [](auto& d) {
             // The strength grows with the level, 0.1 × 1.6 = 16 %, while the radius and the
             // habitability stay as defined.
             d.auraStrength = 0.1f;
             d.auraRadius = 2;
             d.habitability = -1;
         },
         2, "周围 2 格内建筑效率 +16%\n宜居度 -1"},
        {"kitchen", BuildingKind::Support,
         [](auto& d) {
             d.auraStrength = 0.15f;
             d.needsWorker = true;
             d.workerSpecialty = Specialty::Cook;
             d.habitability = 1;
         },
         1, "全员粮食消耗 -15%" + cookBest + "\n宜居度 +1"},
        {"watchtower", BuildingKind::Support, [](auto& d) { d.auraStrength = 0.2f; }, 3, "所有炮塔伤害 +44%"},
        {"clinic", BuildingKind::Support, [](auto& d) { d.habitability = 2; }, 1, "饥饿时不会有人离开\n宜居度 +2"},
        {"flower_bed", BuildingKind::Support,
         [](auto& d) {
             d.description = "鲜花让木筏更温馨";
             // Level 3 still shows +3, because habitability does not scale.
             d.habitability = 3;
         },
         3, "鲜花让木筏更温馨\n宜居度 +3"},
        {"fence", BuildingKind::Wall, [](auto& d) { d.defense = 0.3f; }, 1,
         "放在木筏外圈可抵挡鲨鱼和海盗的掠夺（防御 30%）"},
    };
    for (const Case& c : cases) {
        game::BuildingDefinition* d = Def(c.id, c.kind);
        // Runs before Place, so the building is created from a complete definition.
        c.setup(*d);
        game::Building* b = Place(d, {1, 0});
        ASSERT_NE(b, nullptr) << c.id;
        EXPECT_EQ(b->StatsText(c.level), c.expected) << c.id << " at level " << c.level;
        // All rows share one cell, which has to be free again before the next Place.
        grid->RemoveBuilding(b);
        game->Step();
    }
}

TEST_F(StatsTextTest, ProducerAndMarketTextsFollowTheBoostAndRelics) {
    game::BuildingDefinition* d = Def("market", BuildingKind::Market);
    d->produces = ResourceType::Gold;
    d->produceAmount = 6;
    d->consumeFood = 10;
    d->cycleSeconds = 8;
    // Placed before the boost and the bonus are set, so the text must look up both multipliers
    // when it is asked for.
    game::Building* m = Place(d, {1, 0});
    Hub().StartBoost(600);
    // 0.5 is exact in single precision, so the product is exactly 18 and rounding up adds nothing,
    // unlike with 0.1f.
    relics->bonus[game::RelicStat::AllProduction] = 0.5f;
    // Gold: ceil(6 × 2 × 1.5) = 18; the food use is not boosted.
    EXPECT_EQ(m->StatsText(1), "每 8 秒消耗 <sprite name=\"food\">10\n换取 <sprite name=\"gold\">18\n需要 1 名工人");
}

}  // namespace
