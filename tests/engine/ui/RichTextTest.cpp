// The rich-text parser: every tag, nesting, stray '<' and unknown sprites.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// Compact description of parsed items: characters as themselves, sprites as
// [name], breaks as '|'.
std::string Describe(const std::vector<RichItem>& items) {
    std::string s;
    for (const RichItem& it : items) {
        if (it.kind == RichItem::Kind::Char) Utf8::Append(s, it.codepoint);
        // The sprite's name is printed as parsed, with no check that such an icon exists, so an
        // unknown name still shows up as [no_such_icon].
        if (it.kind == RichItem::Kind::Sprite) s += "[" + it.sprite + "]";
        if (it.kind == RichItem::Kind::LineBreak) s += "|";
    }
    return s;
}

}  // namespace

TEST(RichText, TagsAreRemovedAndTextKept) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>粗</b><i>斜</i><u>线</u>", "粗斜线"},
        {"<color=#FF8800>橙</color>", "橙"},
        {"<color=#ff8800cc>半</color>", "半"},
        {"<size=120%>大</size>", "大"},
        {"<size=40>px</size>", "px"},
        {"空投 <sprite name=\"food\"> 粮食", "空投 [food] 粮食"},
        {"a<sprite name=\\\"wood\\\">b", "a[wood]b"},
        {"a<sprite name=gold>b", "a[gold]b"},
        {"a<sprite=\"scrap\">b", "a[scrap]b"},
        {"<sprite name=\"no_such_icon\">", "[no_such_icon]"},
        {"一\n二<br>三", "一|二|三"},
        {"HP<30", "HP<30"},
        {"a < b > c", "a < b > c"},
        {"<<b>x</b>", "<x"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"<color=#GGGGGG>bad</color>", "<color=#GGGGGG>bad"},
        {"</b>closing only", "closing only"},
        {"<b>unclosed", "unclosed"},
        {"trailing <", "trailing <"},
        {"", ""},
    };
    // One vector serves all the cases, so Parse has to replace the old items. If it appended, the
    // second case would read "plain粗斜线".
    std::vector<RichItem> items;
    for (const Case& c : cases) {
        RichText::Parse(c.in, items);
        EXPECT_EQ(Describe(items), c.out) << "input: " << c.in;
    }
}

TEST(RichText, StylesNestAndUnwind) {
    std::vector<RichItem> items;
    RichText::Parse("<color=#FF0000>r<color=#00ff00>g<b>B<size=50%>s</size></b></color>r</color>n", items);
    // The tags leave six items, r g B s r n, and the checks below use their indexes 0 to 5.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(items[0].style.hasColor);
    EXPECT_FLOAT_EQ(items[0].style.color.x, 1.0f);
    EXPECT_FLOAT_EQ(items[1].style.color.y, 1.0f);
    EXPECT_TRUE(items[2].style.bold);
    EXPECT_FLOAT_EQ(items[3].style.sizeScale, 0.5f);
    EXPECT_TRUE(items[3].style.bold);
    // Item 4 is the second r. Closing the inner colour brings back the outer red, not the default
    // colour, and bold has ended with its own tag.
    EXPECT_FLOAT_EQ(items[4].style.color.x, 1.0f);
    EXPECT_FALSE(items[4].style.bold);
    EXPECT_FALSE(items[5].style.hasColor);

    RichText::Parse("<color=#11223344>x<i><u>y</u></i>", items);
    // With eight hex digits the last pair is the alpha: 0x44 is 68, and 68 / 255 is about 0.267.
    EXPECT_NEAR(items[0].style.color.w, 0x44 / 255.0f, 1e-6f);
    EXPECT_TRUE(items[1].style.italic);
    EXPECT_TRUE(items[1].style.underline);

    RichText::Parse("<size=40>x", items);
    // A bare number sets sizePixels, while a percentage such as 50% above sets sizeScale.
    EXPECT_FLOAT_EQ(items[0].style.sizePixels, 40.0f);
}

TEST(RichText, MalformedUtf8DecodesToReplacementCharacters) {
    std::vector<RichItem> items;
    // The literal is split because b is a hex digit and would be read as part of \xB8. The cut-off
    // sequence E4 B8 gives two replacement characters, one for each byte, and the lone FF gives
    // one.
    RichText::Parse(std::string("a\xE4\xB8") + "b\xFF", items);
    EXPECT_EQ(Describe(items), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(RichText::Strip("<b>金</b><sprite name=\"gold\">币"), "金币");
}
