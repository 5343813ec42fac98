// Survivor names: the two tables and the draw.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Survivors/SurvivorNames.h"
#include "engine/core/Random.h"

using game::SurvivorNames;

namespace {

// Characters in a UTF-8 string.
size_t Chars(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters. "欧阳" is six bytes long, two of them lead bytes, and gives 2.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TEST(SurvivorNames, TablesHoldTheirEntriesInOrder) {
    EXPECT_STREQ(SurvivorNames::Surnames[0], "王");
    EXPECT_STREQ(SurvivorNames::Surnames[95], "欧阳");
    EXPECT_STREQ(SurvivorNames::Surnames[99], "常");
    EXPECT_STREQ(SurvivorNames::Given[0], "小海");
    EXPECT_STREQ(SurvivorNames::Given[22], "伟");
    EXPECT_STREQ(SurvivorNames::Given[59], "乐乐");
    // The sets hold std::string, not const char*, so entries are compared by text. A repeated name
    // would leave fewer than 100 surnames or 60 given names.
    std::set<std::string> surnames(SurvivorNames::Surnames.begin(), SurvivorNames::Surnames.end());
    std::set<std::string> given(SurvivorNames::Given.begin(), SurvivorNames::Given.end());
    EXPECT_EQ(surnames.size(), 100u);
    EXPECT_EQ(given.size(), 60u);
    for (const char* s : SurvivorNames::Surnames) EXPECT_EQ(Chars(s), std::string(s) == "欧阳" ? 2u : 1u) << s;
    for (const char* g : SurvivorNames::Given) EXPECT_TRUE(Chars(g) == 1 || Chars(g) == 2) << g;
}

TEST(SurvivorNames, DrawsTheSurnameFirstThenTheGivenName) {
    for (uint64_t seed : {1ull, 42ull, 9001ull}) {
        engine::Random::Seed(seed);
        const int s = engine::Random::Range(0, 100);
        const int g = engine::Random::Range(0, 60);
        // Seeding again with the same value rewinds the generator, so Random() meets the numbers
        // that produced s and g. Swapping its two draws would break the match.
        engine::Random::Seed(seed);
        EXPECT_EQ(SurvivorNames::Random(), std::string(SurvivorNames::Surnames[s]) + SurvivorNames::Given[g]);
    }
}

TEST(SurvivorNames, NamesAreTwoToFourCharactersAndRepeatsAreAllowed) {
    engine::Random::Seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = SurvivorNames::Random();
        const size_t n = Chars(name);
        EXPECT_GE(n, 2u);
        EXPECT_LE(n, 4u);
        seen.insert(name);
    }
    // An even draw of 3,000 from 6,000 pairs gives about 2,360 different names, well clear of both
    // limits.
    EXPECT_LT(seen.size(), 3000u);   // some came twice
    EXPECT_GT(seen.size(), 1500u);   // but the draw spreads over the 6,000
}

}  // namespace
