// JSON of plain records: order, exact numbers, lenient reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

// Stored in JSON as its number. The gap between 0 and 7 shows that the value itself is kept, not a
// position in the list.
enum class Kind : int { None = 0, Big = 7 };

struct Item {
    std::string id;
    // The default is not 0, so a test can tell a missing "count", which leaves 1, from one that
    // was read or zeroed.
    int count = 1;
    // One member list serves both writing and reading: the visitor gets the key and a reference to
    // the member.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("count", count);
    }
};

// Fields declared deliberately out of alphabetical order.
struct Record {
    // Several defaults here are not zero or empty, which lets the lenient-reading test see whether
    // a field was left alone or reset.
    std::string zName = "default";
    int level = 1;
    float ratio = 0.5f;
    double money = 0;
    int64_t stamp = 0;
    bool flag = false;
    Kind kind = Kind::None;
    std::vector<Item> items;
    std::vector<float> weights;
    Item best;
    // The order of these calls is the order of keys in the output. A new member needs a line here,
    // otherwise it is neither written nor read back.
    template <class V>
    void Fields(V& v) {
        v("zName", zName);
        v("level", level);
        v("ratio", ratio);
        v("money", money);
        v("stamp", stamp);
        v("flag", flag);
        v("kind", kind);
        v("items", items);
        v("weights", weights);
        v("best", best);
    }
};

// Compares the bytes because == is too loose for an exactness test: it calls 0.0 and -0.0 equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Goes through the text form, not just the Json value, so number printing and parsing are both
// covered. The result starts from defaults, so a field lost on the way shows up as its default.
Record RoundTrip(const Record& r) {
    std::string text = engine::DumpJson(engine::ToJson(r));
    engine::Json j;
    std::string err;
    EXPECT_TRUE(engine::ParseJson(text, j, &err)) << err;
    Record back;
    EXPECT_TRUE(engine::FromJson(j, back));
    return back;
}

TEST(JsonTest, DumpKeepsDeclarationOrderCompact) {
    Record r;
    r.items = {{"wood", 3}};
    std::string text = engine::DumpJson(engine::ToJson(r));
    // Floating-point fields keep a decimal point even for whole values ("money":0.0), integers do
    // not ("stamp":0), and empty lists are written rather than left out. "zName" comes first,
    // where sorted keys would put it last.
    EXPECT_EQ(text,
              "{\"zName\":\"default\",\"level\":1,\"ratio\":0.5,\"money\":0.0,\"stamp\":0,\"flag\":false,\"kind\":0,"
              "\"items\":[{\"id\":\"wood\",\"count\":3}],\"weights\":[],\"best\":{\"id\":\"\",\"count\":1}}");
}

TEST(JsonTest, NumbersReadBackExactly) {
    // Includes the extremes: 3.4028235e38f is the largest finite float, and 1e-45f becomes the
    // smallest subnormal one, which careless printing or parsing would turn into infinity or zero.
    const float floats[] = {0.1f, 1.0f / 3, 1.0f, 3.4028235e38f, 1e-45f, -7.25f, 123456.789f};
    for (float f : floats) {
        Record r;
        r.ratio = f;
        // List elements must be as exact as single fields, so the value is placed in both.
        r.weights = {f, -f};
        Record back = RoundTrip(r);
        EXPECT_TRUE(SameBits(back.ratio, f)) << f;
        ASSERT_EQ(back.weights.size(), 2u);
        EXPECT_TRUE(SameBits(back.weights[0], f));
    }
    // The float is written as its own shortest decimal, not the double's.
    Record tenth;
    tenth.ratio = 0.1f;
    // Printed as a double, 0.1f would appear as 0.10000000149011612.
    EXPECT_NE(engine::DumpJson(engine::ToJson(tenth)).find("\"ratio\":0.1,"), std::string::npos);

    Record r;
    r.stamp = 9007199254740993;  // 2^53 + 1: not representable as a double
    // The sum is 0.30000000000000004, not 0.3, so a writer that rounded to 15 digits would fail
    // the exact comparison below.
    r.money = 0.1 + 0.2;
    r.kind = Kind::Big;
    r.flag = true;
    Record back = RoundTrip(r);
    EXPECT_EQ(back.stamp, 9007199254740993);
    EXPECT_EQ(back.money, 0.1 + 0.2);
    EXPECT_EQ(back.kind, Kind::Big);
    EXPECT_TRUE(back.flag);
}

TEST(JsonTest, NonFiniteNumbersAreWrittenAsZero) {
    Record r;
    r.ratio = INFINITY;
    r.money = NAN;
    Record back = RoundTrip(r);
    // Zero here tells writing 0 apart from dropping the field: a missing or unreadable ratio would
    // leave the default 0.5. JSON itself has no notation for infinity or NaN.
    EXPECT_EQ(back.ratio, 0.0f);
    EXPECT_EQ(back.money, 0.0);
}

TEST(JsonTest, LenientReading) {
    struct Case {
        const char* text;
        // Receives the record after reading. The record had one preset item, {"preset", 9}, before
        // the read, so a check can tell a kept list from a replaced one.
        std::function<void(const Record&)> check;
    };
    const Case cases[] = {
        {R"({})",
         [](const Record& r) {
             EXPECT_EQ(r.zName, "default");
             EXPECT_EQ(r.level, 1);
             EXPECT_EQ(r.ratio, 0.5f);
         }},
        {R"({"level":4,"unknown":{"deep":[1,2]},"extra":true})", [](const Record& r) { EXPECT_EQ(r.level, 4); }},
        {R"({"items":null,"weights":null})",
         [](const Record& r) {
             // Null clears a list, whereas a value of the wrong kind keeps the preset one, as the
             // next case shows.
             EXPECT_TRUE(r.items.empty());
             EXPECT_TRUE(r.weights.empty());
         }},
        {R"({"level":"four","zName":12,"flag":1,"ratio":"x","items":{},"best":[]})",
         [](const Record& r) {
             EXPECT_EQ(r.level, 1);
             EXPECT_EQ(r.zName, "default");
             // The number 1 is not taken as true; a bool field accepts a JSON bool.
             EXPECT_FALSE(r.flag);
             EXPECT_EQ(r.ratio, 0.5f);
             EXPECT_EQ(r.items.size(), 1u) << "the preset list is kept when the value is not a list";
         }},
        {R"({"level":99999999999,"ratio":1e300,"stamp":-9223372036854775808})",
         [](const Record& r) {
             EXPECT_EQ(r.level, 1) << "out of range keeps the default";
             // 1e300 fits a double but not a float, so the default stays instead of infinity.
             EXPECT_EQ(r.ratio, 0.5f);
             EXPECT_EQ(r.stamp, INT64_MIN);
         }},
        {R"({"level":3.0,"stamp":2.5})",
         [](const Record& r) {
             // 3.0 is whole and therefore accepted for an int, while 2.5 is not cut to 2, and
             // stamp keeps its default 0.
             EXPECT_EQ(r.level, 3);
             EXPECT_EQ(r.stamp, 0);
         }},
        {R"({"items":[{"id":"a"},7,{"id":"b","count":2}]})",
         [](const Record& r) {
             // The stray 7 keeps its slot as a default Item, so the later elements do not shift.
             // Elements are built fresh: the first has count 1, the type's default, not the 9 of
             // the preset item.
             ASSERT_EQ(r.items.size(), 3u);
             EXPECT_EQ(r.items[0].count, 1);
             EXPECT_EQ(r.items[1].id, "");
             EXPECT_EQ(r.items[2].count, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Json j;
        ASSERT_TRUE(engine::ParseJson(c.text, j));
        Record r;
        r.items = {{"preset", 9}};
        // Returns true even when not one field fits; what counts is that the root is an object.
        EXPECT_TRUE(engine::FromJson(j, r));
        c.check(r);
    }
}

TEST(JsonTest, NonObjectLeavesTheRecordUntouched) {
    engine::Json j;
    ASSERT_TRUE(engine::ParseJson("[1,2]", j));
    Record r;
    r.level = 9;
    EXPECT_FALSE(engine::FromJson(j, r));
    EXPECT_EQ(r.level, 9);
}

TEST(JsonTest, ParseErrorsReturnAMessage) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "{\"a\":1}trailing", "nul"}) {
        // Starts with a recognisable value, so the check below can tell an untouched output from
        // one reset to null.
        engine::Json j = 5;
        std::string err;
        EXPECT_FALSE(engine::ParseJson(bad, j, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        EXPECT_EQ(j, 5) << "output untouched on failure";
    }
    // Covers the call without an error argument. The temporary Json lives until the end of the
    // full expression, so the reference stays valid during the call.
    EXPECT_FALSE(engine::ParseJson("{", *std::make_unique<engine::Json>()));
}

TEST(JsonTest, NestingPastTheLimitIsMalformedNotACrash) {
    // A million levels would overflow the stack in the parser; the limit
    // refuses it before parsing. Brackets inside strings do not count.
    const auto nested = [](int depth) {
        // For depth 2 this gives "[[]]": balanced text, which can be refused for its depth alone.
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    struct Case {
        std::string text;
        bool ok;
    };
    // The first two rows pin the limit from both sides: exactly kMaxJsonDepth passes, one more
    // fails. In the last row the brackets sit inside a string, and the escaped quote must not be
    // taken for its end.
    const std::vector<Case> cases = {
        {nested(engine::kMaxJsonDepth), true},
        {nested(engine::kMaxJsonDepth + 1), false},
        {nested(1'000'000), false},
        {std::string(1'000'000, '{'), false},
        {"{\"a\":[" + std::string(2000, '[') + "]}", false},
        {"{\"s\":\"" + std::string(2000, '[') + "\\\"[\"}", true},
    };
    for (const Case& c : cases) {
        engine::Json j;
        std::string err;
        // Shows just the first 40 characters, as some of the texts are a million long.
        EXPECT_EQ(engine::ParseJson(c.text, j, &err), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            // The row of unclosed braces is malformed anyway, so the word "nesting" proves that
            // the depth limit refused it and not the parser.
            EXPECT_NE(err.find("nesting"), std::string::npos) << err;
        }
    }
}

TEST(JsonTest, ParseErrorsLeaveTheReadBytesOut) {
    // The bytes quoted by the parser could be a secret cut in half.
    for (const char* bad : {"{\"openid\":\"local-474E", "{\"token\":\"abc123\" x}", "{\"k\":tru"}) {
        engine::Json j;
        std::string err;
        ASSERT_FALSE(engine::ParseJson(bad, j, &err)) << bad;
        EXPECT_EQ(err.find("local-474E"), std::string::npos) << err;
        EXPECT_EQ(err.find("abc123"), std::string::npos) << err;
        // This phrase introduces the quoted input in the parser's own message, so its absence
        // shows that the whole quote is gone, not just the two values above.
        EXPECT_EQ(err.find("last read"), std::string::npos) << err;
        EXPECT_NE(err.find("line 1"), std::string::npos) << "the position stays: " << err;
    }
}

TEST(JsonTest, DamagedUtf8IsReplacedNotThrown) {
    // The bytes 0xFF and 0xFE do not occur in valid UTF-8, so a strict writer would throw on this
    // string.
    engine::Json j = {{"name", std::string("ok\xff\xfe")}};
    std::string text;
    EXPECT_NO_THROW(text = engine::DumpJson(j));
    // The readable part of the string must survive next to the replaced bytes.
    EXPECT_NE(text.find("ok"), std::string::npos);
}

}  // namespace
