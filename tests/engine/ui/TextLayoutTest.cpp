// Text layout: CJK and Latin wrapping, punctuation rules, overflow,
// typewriter counts and the label's layout cache.
#include <cmath>

#include "UITestScene.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// Runs the text through the real parser before laying it out, so tags and sprites work in these
// tests too. The default height of INFINITY sets no limit, and an infinite width leaves line
// breaks in the text as the only reason for a new line.
TextLayout Build(const std::string& text, float width, float size = 32, TextLayout::Overflow o = TextLayout::Overflow::Overflow,
                 float height = INFINITY) {
    std::vector<RichItem> items;
    RichText::Parse(text, items);
    TextLayout l;
    TextLayout::Settings s;
    s.fontSize = size;
    s.maxWidth = width;
    s.maxHeight = height;
    s.overflow = o;
    l.Build(items, s);
    return l;
}

// The characters of each line (icons as '#').
std::vector<std::u32string> LineChars(const TextLayout& l) {
    std::vector<std::u32string> out;
    for (const TextLayout::Line& line : l.Lines()) {
        std::u32string s;
        // A line holds no characters itself, only a range of first and count into the shared glyph
        // list. An icon becomes a single '#', so it still counts as one place in the line.
        for (int i = line.first; i < line.first + line.count; ++i) s += l.Glyphs()[i].isSprite ? U'#' : l.Glyphs()[i].codepoint;
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(TextLayout, LongChineseLineWrapsPerCharacterInsideTheBox) {
    const std::string text = "大家饿着肚子干不动活了，看一段广告就能空投一批粮食过来，让木筏上的每个人都吃饱饭。";
    const float width = 300;
    TextLayout l = Build(text, width, 30);
    ASSERT_GT(l.Lines().size(), 2u);
    // The 0.01 allows for rounding when many advances are added up as floats.
    for (const TextLayout::Line& line : l.Lines()) EXPECT_LE(line.width, width + 0.01f);
    // Every character is placed once.
    std::vector<RichItem> items;
    RichText::Parse(text, items);
    EXPECT_EQ(l.CharacterCount(), static_cast<int>(items.size()));
    // Lines are nearly full: CJK breaks between any two characters.
    for (size_t i = 0; i + 1 < l.Lines().size(); ++i) EXPECT_GT(l.Lines()[i].width, width - 2 * 30 - 0.01f);
    // No line starts with closing punctuation.
    for (const std::u32string& s : LineChars(l)) {
        ASSERT_FALSE(s.empty());
        EXPECT_FALSE(TextLayout::IsClosingPunct(s[0])) << "line starts with U+" << std::hex << static_cast<int>(s[0]);
    }
    EXPECT_GT(l.Height(), 2 * 30.0f);
}

TEST(TextLayout, ClosingPunctuationPullsThePreviousCharacterDown) {
    // Find a width where "，" would land at the start of line 2 and check it
    // does not; the character before it moves down with it.
    const std::string text = "一二三四五，六七";
    // The box is measured from the font's own advance, so the test holds for other fonts. Five
    // full-width characters and 1 spare pixel fit, which makes "，" the sixth and the first to
    // overflow. As it may not open a line, 五 goes down with it: four characters stay above and
    // four land below.
    float adv = FontLibrary::I().Glyph(U'一', 32, false).advance;
    ASSERT_GT(adv, 0);
    TextLayout l = Build(text, adv * 5 + 1, 32);
    auto lines = LineChars(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"一二三四");
    EXPECT_EQ(lines[1], U"五，六七");
    // Opening brackets do not end a line.
    const std::string quoted = "一二三四「五六」";
    // Here the bracket is the fifth character and would fit on the first line, but it would be
    // left there without its text, so it has to open the second.
    TextLayout q = Build(quoted, adv * 5 + 1, 32);
    auto ql = LineChars(q);
    ASSERT_EQ(ql.size(), 2u);
    EXPECT_EQ(ql[1][0], U'「');
}

TEST(TextLayout, LatinWrapsAtSpacesAndBreaksOverlongWords) {
    TextLayout l = Build("alpha beta gamma delta", 150, 32);
    auto lines = LineChars(l);
    ASSERT_GE(lines.size(), 2u);
    // The space at a wrap point must not be carried over, or the next line would look indented.
    for (const auto& s : lines) EXPECT_NE(s.front(), U' ');
    EXPECT_EQ(lines[0].substr(0, 5), U"alpha");
    // This word has no space to break at and is wider than 100, so it has to be split inside to
    // stay in the box.
    TextLayout longWord = Build("supercalifragilistic", 100, 32);
    EXPECT_GT(longWord.Lines().size(), 1u);
    for (const auto& line : longWord.Lines()) EXPECT_LE(line.width, 100.01f);
}

TEST(TextLayout, InlineIconsTakeRoomAndUnknownIconsDrawNothing) {
    TextLayout known = Build("x<sprite name=\"food\">x", INFINITY, 32);
    TextLayout unknown = Build("x<sprite name=\"nope\">x", INFINITY, 32);
    TextLayout none = Build("xx", INFINITY, 32);
    // At font size 32 the icon has to add more than 30 to the width of the two letters.
    EXPECT_GT(known.Width(), none.Width() + 30);
    EXPECT_NEAR(unknown.Width(), none.Width(), 1e-3f);
    // An unknown icon keeps its glyph with a null sprite and almost no width, so the glyphs still
    // match the parsed items one to one. Code that draws them has to expect the null.
    ASSERT_EQ(unknown.Glyphs().size(), 3u);
    EXPECT_EQ(unknown.Glyphs()[1].sprite, nullptr);
}

TEST(TextLayout, OverflowModesDropLinesOrEndWithAnEllipsis) {
    const std::string text = "第一行\n第二行\n第三行\n第四行";
    TextLayout all = Build(text, 500, 32);
    ASSERT_EQ(all.Lines().size(), 4u);
    // Baselines run negative downwards, so the sign is turned to get a height. With a baseline of
    // -70 and a descent of 8, for example, the second line ends at 78, and 1 is added so that
    // rounding does not drop it.
    float twoLines = -all.Lines()[1].baseline + all.Lines()[1].descent + 1;
    TextLayout cut = Build(text, 500, 32, TextLayout::Overflow::Truncate, twoLines);
    EXPECT_EQ(cut.Lines().size(), 2u);
    EXPECT_TRUE(cut.Truncated());
    TextLayout dots = Build(text, 500, 32, TextLayout::Overflow::Ellipsis, twoLines);
    ASSERT_EQ(dots.Lines().size(), 2u);
    const TextLayout::Glyph& last = dots.Glyphs().back();
    ASSERT_NE(last.glyph, nullptr);
    EXPECT_TRUE(last.glyph->found);
    // Both kept lines stay whole, as the width of 500 leaves room for the ellipsis, which counts
    // as one more character. Line breaks are not counted.
    EXPECT_EQ(dots.CharacterCount(), 3 + 3 + 1);
}

TEST_F(UITest, LabelCachesItsLayoutAndCountsVisibleCharacters) {
    GameObject* canvas = MakeCanvas();
    TextLabel* label = UIBuild::CreateLabel(*canvas, "L", "<b>你好</b>，世界", 32, {1, 1, 1, 1});
    label->Rect()->Place({0.5f, 0.5f}, {0, 0}, {400, 100});
    const TextLayout* first = &label->Layout();
    // Only what is drawn counts: the four characters and the comma, not the tags.
    EXPECT_EQ(label->CharacterCount(), 5);
    // The address of the glyph buffer is kept to compare with the one after the same text is set
    // again.
    const void* glyphs = label->Layout().Glyphs().data();
    label->SetText("<b>你好</b>，世界");  // same text: no rebuild
    EXPECT_EQ(label->Layout().Glyphs().data(), glyphs);
    EXPECT_EQ(&label->Layout(), first);
    label->SetText("新");
    EXPECT_EQ(label->CharacterCount(), 1);
    EXPECT_GT(label->PreferredWidth(), 0);
    label->SetText("很长很长很长很长很长很长很长很长很长很长很长很长");
    // About three characters of size 32 fit in 100, so the text needs many lines there, while 2000
    // holds it in one. Both heights are asked for without changing the label's own rectangle.
    float narrow = label->PreferredHeight(100), wide = label->PreferredHeight(2000);
    EXPECT_GT(narrow, wide * 3);
    label->SetVisibleCharacters(2);
    EXPECT_EQ(label->VisibleCharacters(), 2);
}
