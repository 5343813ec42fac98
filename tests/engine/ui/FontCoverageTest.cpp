// Glyph coverage: the fonts must draw every character the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/ui/FontLibrary.h"

using namespace engine;

TEST(FontCoverage, SymbolsAndPunctuationOfTheTextsAreCovered) {
    // ASSERT ends the test here, so an unready library gives one failure instead of one for each
    // string below.
    ASSERT_TRUE(FontLibrary::I().Ready());
    const char* strings[] = {
        "★☆✓●▼→·…？×「」【】《》、—“”",
        "，。！：；（）～＋－％",
        "大家饿着肚子干不动活了……\n看一段广告，空投 <sprite name=\"food\"> 120 粮食",
        "粮食告急！", "领取补给", "连捞 x3！", "超级连捞 x5！", "？？？",
        "ABC abc 0123456789 +-*/=%",
    };
    for (const char* s : strings) {
        std::string missing;
        EXPECT_TRUE(FontCovers(s, &missing)) << s << " misses: " << missing;
    }
    std::string missing;
    // The two bytes are one UTF-8 character: 0xCD carries the bits 01101 and 0xB8 carries 111000,
    // together 0x378. The covered "ok" must not show up in the result.
    EXPECT_FALSE(FontCovers("ok\xCD\xB8", &missing));  // U+0378 is unassigned: no font has it
    EXPECT_EQ(missing, "\xCD\xB8");
}

namespace {

// Walks the tree depth first and appends to out without clearing it. Iterating an object yields
// its values, so keys go unchecked; numbers, booleans and nulls add nothing.
void CollectStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const auto& v : j) CollectStrings(v, out);
}

}  // namespace

// Every string value of every JSON file of the content folder is covered.
TEST(FontCoverage, AllContentStringsAreCovered) {
    namespace fs = std::filesystem;
    std::string dir = Files::ContentDir();
    std::error_code ec;
    // The error_code overload returns false for an unreadable path instead of throwing, so the
    // source data folder gets its turn.
    if (dir.empty() || !fs::is_directory(dir, ec)) dir = BRINEVALE_SOURCE_DATA_DIR;
    if (!fs::is_directory(dir, ec)) GTEST_SKIP() << "no content folder";
    int files = 0;
    std::string report;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions off, malformed text yields a discarded value; that file is reported as a
        // failure and the loop goes on to the next.
        Json j = Json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << entry.path() << " is not valid JSON";
            continue;
        }
        ++files;
        std::vector<std::string> strings;
        CollectStrings(j, strings);
        for (const std::string& s : strings) {
            std::string missing;
            if (!FontCovers(s, &missing)) report += entry.path().filename().string() + ": \"" + s + "\" misses " + missing + "\n";
        }
    }
    // Gaps are gathered over all files first, so one run lists them all.
    EXPECT_TRUE(report.empty()) << report;
    if (files == 0) GTEST_SKIP() << "no JSON files in " << dir;
}
