// The content enumerations keep their fixed numbers and names.
#include <gtest/gtest.h>

#include "Data/EnumNames.h"
#include "Data/Enums.h"

namespace game {
namespace {

// Pins the numbers and names of the content enumerations and checks the helpers that work on them.
// Matches and HasAll treat values as sets of bits, yet an empty set means opposite things to them:
// a DayTime of None matches no time tried here, while a TechFeature requirement of None is met.
// ParseEnumName and EnumName are run as inverses over the member table.
TEST(Enums, FixedValuesThatFilesAndIndicesDependOn) {
    EXPECT_EQ(static_cast<int>(Specialty::None), 99);
    EXPECT_EQ(static_cast<int>(Specialty::Cook), 5);
    EXPECT_EQ(static_cast<int>(BuildingKind::Support), 12);
    EXPECT_EQ(static_cast<int>(RelicStat::AutoHook), 15);
    EXPECT_EQ(static_cast<int>(UpgradeType::DiveOxygen), 6);
    EXPECT_EQ(static_cast<int>(AchStat::PlayMinutes), 8);
    EXPECT_EQ(static_cast<int>(AchStat::RegionsVisited), 30);
    EXPECT_EQ(static_cast<int>(AchStat::TechEarned), 42);
    EXPECT_EQ(static_cast<int>(TechFeature::Navigation), 2048);
    // 15 is 1 + 2 + 4 + 8, the four lowest bits, so Any overlaps a time stored in one of them.
    EXPECT_EQ(static_cast<int>(DayTime::Any), 15);
}

TEST(Enums, DayTimeMatching) {
    struct Case {
        DayTime set, now;
        bool matches;
    };
    const Case cases[] = {
        {DayTime::None, DayTime::Dawn, false}, {DayTime::None, DayTime::Night, false},
        {DayTime::Any, DayTime::Dawn, true},   {DayTime::Any, DayTime::Night, true},
        {DayTime::Dawn | DayTime::Night, DayTime::Night, true},
        {DayTime::Dawn | DayTime::Night, DayTime::Day, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matches(c.set, c.now), c.matches) << static_cast<int>(c.set) << " vs " << static_cast<int>(c.now);
}

TEST(Enums, TechFeaturePresentOnlyWhenEveryBitIsSet) {
    TechFeature have = TechFeature::Layer2 | TechFeature::Sonar;
    EXPECT_TRUE(HasAll(have, TechFeature::Layer2));
    EXPECT_TRUE(HasAll(have, TechFeature::Layer2 | TechFeature::Sonar));
    // One of the two wanted bits is held, so a test for a shared bit would wrongly pass here.
    EXPECT_FALSE(HasAll(have, TechFeature::Layer2 | TechFeature::Layer3));
    EXPECT_TRUE(HasAll(have, TechFeature::None));
}

TEST(Enums, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const auto& m : EnumTable<AchStat>::kMembers) {
        AchStat s{};
        ASSERT_TRUE(ParseEnumName(m.name, s)) << m.name;
        EXPECT_EQ(EnumName(s), m.name);
    }
    // A new member changes this count, so it has to be raised together with the table.
    EXPECT_EQ(std::size(EnumTable<AchStat>::kMembers), 43u);
    Specialty sp{};
    ASSERT_TRUE(ParseEnumName("None", sp));
    EXPECT_EQ(sp, Specialty::None);
    // Preset so that the check after the failed parse can show the output was left untouched.
    BuildingKind k = BuildingKind::Tent;
    EXPECT_FALSE(ParseEnumName("producer", k));  // names are case-sensitive
    EXPECT_EQ(k, BuildingKind::Tent);
    EXPECT_EQ(EnumName(static_cast<RelicStat>(77)), "");
}

}  // namespace
}  // namespace game
