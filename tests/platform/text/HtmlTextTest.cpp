// htmlText: the canonical form, its round trip, and markup that must not blank a field.
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Sets markup on text fields, reads it back and checks text, formats and the exact markup
// produced. Most cases run through one parameterised round trip: markup goes into a first field,
// the markup read from it goes into a second, and the two fields must agree. The format built here
// is the default that both fields start from, so it decides what untagged text looks like.
// Separate tests cover formats set through the field, direct parsing, splitting the markup around
// a character, and damaged bytes.
CharFormat baseFormat()
{
    CharFormat f;
    f.font = "_ゴシック";
    f.size = 20;
    f.color = 0x333333;
    return f;
}

// The opening tags expected for a paragraph in the base format. Attributes are written even when
// they are zero, in this order, with colours in upper-case hex. Font, size and colour repeat the
// values of baseFormat(), so a change there has to be made here, in kOpen30 and in the tags
// spelled out in the cases.
const std::string kOpen = R"(<P ALIGN="LEFT"><FONT FACE="_ゴシック" SIZE="20" COLOR="#333333" LETTERSPACING="0" KERNING="0">)";
const std::string kClose = "</FONT></P>";
const std::string kOpen30 = R"(<P ALIGN="LEFT"><FONT FACE="_ゴシック" SIZE="30" COLOR="#333333" LETTERSPACING="0" KERNING="0">)";

struct RoundTripCase {
    // Turned into the test's name by the lambda after the table, so two labels must still differ
    // once their spaces and punctuation have become underscores.
    const char* label;
    std::string markup;
    std::string text;      // what the field's text reads
    std::string canonical; // expected htmlText, or empty to check stability only
};

class HtmlRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The first read may differ from the markup given, since it is the canonical form; from then on
// nothing may change.
TEST_P(HtmlRoundTrip, SetGetSetGetIsStable)
{
    const RoundTripCase& c = GetParam();
    auto f = TextField::create();
    // Set before the markup, because whatever the tags leave open is taken from this default: a
    // case with no FONT tag expects kOpen.
    f->setDefaultTextFormat(TextFormat::of(baseFormat()));
    f->setHtmlText(c.markup);
    EXPECT_EQ(f->text(), c.text) << c.label;
    std::string first = f->htmlText();
    // Only the comparison with a fixed string is skipped when canonical is empty; the round trip
    // below runs for every case.
    if (!c.canonical.empty()) {
        EXPECT_EQ(first, c.canonical) << c.label;
    }

    StyledText before = f->styledText();
    // A second field is used so that the result can come only from the markup in first, not from
    // state left in f.
    auto g = TextField::create();
    g->setDefaultTextFormat(TextFormat::of(baseFormat()));
    g->setHtmlText(first);
    EXPECT_EQ(g->htmlText(), first) << c.label;
    // Equal markup is not enough. If writing dropped an attribute such as bold, both reads would
    // lack it and still match; comparing the formats shows the loss.
    EXPECT_EQ(g->styledText(), before) << c.label << ": formats changed on the way round";
}

// Breaks read as \r in the text and as separate paragraphs in the markup: the three BR forms give
// 一\r二\r三\r, hence four paragraphs with an empty last one. In "nested FONT" the size +4 is
// relative, so 24 becomes 28, and the inner runs come back side by side, stating only what differs
// from their paragraph's FONT.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlRoundTrip, ::testing::Values(
    RoundTripCase{"one character", "あ", "あ", kOpen + "あ" + kClose},
    RoundTripCase{"empty", "", "", kOpen + kClose},
    RoundTripCase{"entities", "a &lt;b&gt; &amp; &quot;q&quot; &apos;s&apos; &#12354;&#x3044;&nbsp;",
                  "a <b> & \"q\" 's' あい\u00A0",
                  kOpen + "a &lt;b&gt; &amp; &quot;q&quot; &apos;s&apos; あい\u00A0" + kClose},
    RoundTripCase{"BR forms", "一<BR>二<br/>三<Br >", "一\r二\r三\r",
                  kOpen + "一" + kClose + kOpen + "二" + kClose + kOpen + "三" + kClose + kOpen + kClose},
    RoundTripCase{"CR, LF and CRLF in markup", "a\r\nb\nc\rd", "a\rb\rc\rd", ""},
    RoundTripCase{"paragraphs", R"(<P ALIGN="CENTER">上</P><P>下</P>)", "上\r下",
                  std::string(R"(<P ALIGN="CENTER"><FONT FACE="_ゴシック" SIZE="20" COLOR="#333333" LETTERSPACING="0" KERNING="0">上)") +
                      kClose + kOpen + "下" + kClose},
    RoundTripCase{"empty paragraph kept", "<P>a</P><P></P><P>b</P>", "a\r\rb", ""},
    RoundTripCase{"empty paragraph keeps its alignment and leading",
                  R"(<P ALIGN="CENTER">a</P><TEXTFORMAT LEADING="6"><P ALIGN="RIGHT"></P></TEXTFORMAT><P>b</P>)", "a\r\rb",
                  std::string(R"(<P ALIGN="CENTER"><FONT FACE="_ゴシック" SIZE="20" COLOR="#333333" LETTERSPACING="0" KERNING="0">a)") +
                      kClose +
                      R"(<TEXTFORMAT LEADING="6"><P ALIGN="RIGHT"><FONT FACE="_ゴシック" SIZE="20" COLOR="#333333" LETTERSPACING="0" KERNING="0">)" +
                      kClose + "</TEXTFORMAT>" + kOpen + "b" + kClose},
    // An empty paragraph has no character of its own: its look rides on its break.
    RoundTripCase{"empty paragraph inside a FONT keeps its size", R"(<FONT SIZE="30">a<BR><BR>b</FONT>)", "a\r\rb",
                  kOpen30 + "a" + kClose + kOpen30 + kClose + kOpen30 + "b" + kClose},
    RoundTripCase{"empty paragraph keeps its face, size, colour and leading",
                  R"(<TEXTFORMAT LEADING="5"><FONT FACE="_明朝" SIZE="30" COLOR="#5A0F1A">a<BR><BR>b</FONT></TEXTFORMAT>)", "a\r\rb",
                  ""},
    RoundTripCase{"empty first paragraph keeps its font", R"(<FONT FACE="_明朝" SIZE="30"><BR>b</FONT>)", "\rb", ""},
    RoundTripCase{"empty last paragraph keeps its font", R"(<FONT SIZE="30">a</FONT><FONT FACE="_明朝" SIZE="12"><BR></FONT>)", "a\r", ""},
    RoundTripCase{"empty paragraphs between paragraphs of their own",
                  R"(<P><FONT SIZE="30">a</FONT></P><P><FONT FACE="_明朝" SIZE="12"></FONT></P><TEXTFORMAT LEADING="9"><P><FONT SIZE="40"></FONT></P></TEXTFORMAT><P>b</P>)",
                  "a\r\r\rb",
                  kOpen30 + "a" + kClose +
                      R"(<P ALIGN="LEFT"><FONT FACE="_明朝" SIZE="12" COLOR="#333333" LETTERSPACING="0" KERNING="0">)" + kClose +
                      R"(<TEXTFORMAT LEADING="9"><P ALIGN="LEFT"><FONT FACE="_ゴシック" SIZE="40" COLOR="#333333" LETTERSPACING="0" KERNING="0">)" +
                      kClose + "</TEXTFORMAT>" + kOpen + "b" + kClose},
    RoundTripCase{"empty paragraph inside B and FONT", R"(<P>a</P><P><B><FONT SIZE="30"></FONT></B></P><P>b</P>)", "a\r\rb", ""},
    RoundTripCase{"nested FONT",
                  R"(<FONT FACE="_明朝" SIZE="24" COLOR="#112233">外<FONT COLOR="#ff0000">赤<FONT SIZE="+4">大</FONT></FONT>外</FONT>)",
                  "外赤大外",
                  R"(<P ALIGN="LEFT"><FONT FACE="_明朝" SIZE="24" COLOR="#112233" LETTERSPACING="0" KERNING="0">外<FONT COLOR="#FF0000">赤</FONT><FONT SIZE="28" COLOR="#FF0000">大</FONT>外</FONT></P>)"},
    RoundTripCase{"bold", "<B>太</B>字", "太字", kOpen + "<B>太</B>字" + kClose},
    RoundTripCase{"leading and alignment", R"(<TEXTFORMAT LEADING="4"><P ALIGN="right">r</P></TEXTFORMAT>)", "r",
                  std::string(R"(<TEXTFORMAT LEADING="4"><P ALIGN="RIGHT"><FONT FACE="_ゴシック" SIZE="20" COLOR="#333333" LETTERSPACING="0" KERNING="0">r)") +
                      kClose + "</TEXTFORMAT>"},
    RoundTripCase{"unquoted and single-quoted attributes", "<font color=#00ff00 size='30'>緑</font>", "緑",
                  R"(<P ALIGN="LEFT"><FONT FACE="_ゴシック" SIZE="30" COLOR="#00FF00" LETTERSPACING="0" KERNING="0">緑</FONT></P>)"},
    RoundTripCase{"character outside the BMP", "&#x20B9F;る", "\U00020B9Fる", kOpen + "\U00020B9Fる" + kClose},
    // An encoded line feed is a character of the line, not a break: it must not come back as one.
    RoundTripCase{"encoded line feed after a break", "a<BR>&#10;b", "a\r\nb", kOpen + "a" + kClose + kOpen + "&#10;b" + kClose},
    RoundTripCase{"hex-encoded line feed inside a line", "a&#xA;b&#xa;", "a\nb\n", kOpen + "a&#10;b&#10;" + kClose},
    RoundTripCase{"encoded carriage return is a break", "a&#13;b", "a\rb", kOpen + "a" + kClose + kOpen + "b" + kClose},
    // Bad markup keeps its text.
    RoundTripCase{"stray ampersand and angle bracket", "赤 & 青 < 5 &unknown; &#xZZ; &", "赤 & 青 < 5 &unknown; &#xZZ; &", ""},
    RoundTripCase{"unknown tags dropped", R"(<SPAN CLASS="x">な</SPAN><I>に</I><IMG SRC="a.png">ぬ)", "なにぬ", ""},
    RoundTripCase{"unmatched close and unclosed open", "</FONT>前<FONT COLOR=\"#00FF00\">緑<B>太", "前緑太", ""},
    RoundTripCase{"tag never closed stays text", "<<a <FONT COLOR=\"#FF0000>赤", "<<a <FONT COLOR=\"#FF0000>赤", ""},
    RoundTripCase{"bad attribute values ignored", R"(<FONT SIZE="big" COLOR="red" FACE="">z</FONT>)", "z", kOpen + "z" + kClose},
    RoundTripCase{"comments and declarations dropped", "<?xml version=\"1.0\"?>x<!-- <B>no</B> -->y", "xy", kOpen + "xy" + kClose}
), [](const auto& info) {
    std::string n = info.param.label;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold. "BR forms" becomes BR_forms.
    for (auto& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// An empty paragraph formatted through the field (not markup) reads back the same after a round trip.
TEST(HtmlText, AnEmptyParagraphsFormatSurvivesGetSetGet)
{
    auto f = TextField::create();
    f->setDefaultTextFormat(TextFormat::of(baseFormat()));
    f->setText("a\r\rb");
    // Only alignment and leading are set on this format, so the request concerns just those two.
    TextFormat right;
    right.align = TextAlign::Right;
    right.leading = 3;
    // In a\r\rb the characters are a = 0, \r = 1, \r = 2, b = 3. The empty second paragraph
    // consists of its break alone, so the range from 2 up to 3 addresses exactly that paragraph.
    f->setTextFormat(right, 2, 3);
    std::string first = f->htmlText();
    EXPECT_NE(first.find(R"(<TEXTFORMAT LEADING="3"><P ALIGN="RIGHT">)"), std::string::npos) << first;
    auto g = TextField::create();
    g->setDefaultTextFormat(TextFormat::of(baseFormat()));
    g->setHtmlText(first);
    EXPECT_EQ(g->htmlText(), first);
    // Asks the second field about the same break, which proves that the paragraph's format
    // travelled in the markup.
    EXPECT_EQ(g->getTextFormat(2, 3).align, TextAlign::Right);
    EXPECT_EQ(g->getTextFormat(2, 3).leading, 3);
}

TEST(HtmlText, FormatsOfNestedRunsFollowTheMarkup)
{
    // Calls the parser without a field, passing the base format directly. The characters are 外 =
    // 0, 赤 = 1, 太 = 2 and 後 = 3.
    StyledText t = html::parse(R"(<FONT FACE="_明朝" SIZE="24">外<FONT COLOR="#FF0000">赤<B>太</B></FONT></FONT>後)", baseFormat());
    // An ASSERT, because the lines below index up to 3. The length counts characters, not the
    // bytes of their encoding.
    ASSERT_EQ(t.length(), 4);
    EXPECT_EQ(t.formatAt(0).font, "_明朝");
    // The outer FONT names no colour, so the base colour shows through; in the same way the inner
    // FONT names no size, and 赤 keeps the 24 of the outer one.
    EXPECT_EQ(t.formatAt(0).color, 0x333333u);
    EXPECT_EQ(t.formatAt(1).color, 0xFF0000u);
    EXPECT_EQ(t.formatAt(1).size, 24);
    EXPECT_TRUE(t.formatAt(2).bold);
    EXPECT_EQ(t.formatAt(2).color, 0xFF0000u);
    EXPECT_EQ(t.formatAt(3), baseFormat()); // everything closed again
}

TEST(HtmlText, TypewriterFindsItsTagsAndColoursSingleCharacters)
{
    // The game's typewriter: set "あ", read it back, split around it, then write lines between the halves.
    auto f = TextField::create();
    f->setDefaultTextFormat(TextFormat::of(baseFormat()));
    f->setHtmlText("あ");
    std::string h = f->htmlText();
    size_t at = h.find("あ");
    // Must stop the test: with npos the two slices below would be cut at meaningless places.
    ASSERT_NE(at, std::string::npos);
    // at is a byte offset, so the character is skipped by its size in bytes, not by 1.
    std::string tagStart = h.substr(0, at), tagEnd = h.substr(at + std::string("あ").size());
    EXPECT_EQ(tagStart, kOpen);
    EXPECT_EQ(tagEnd, kClose);

    // The \r sits inside a single pair of paragraph tags, yet it splits the text, and the final
    // check expects a full set of tags around both lines.
    f->setHtmlText(tagStart + "一行目\r二<FONT COLOR=\"#FF0000\">行</FONT>" + tagEnd);
    EXPECT_EQ(f->text(), "一行目\r二行");
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_EQ(*f->getTextFormat(5).color, 0xFF0000u);
    // The end of the range is exclusive: 0 to 5 covers 一行目, the break and 二, and stops before the
    // red 行 at index 5.
    EXPECT_EQ(*f->getTextFormat(0, 5).color, 0x333333u);
    EXPECT_EQ(f->htmlText(), kOpen + "一行目" + kClose + kOpen + "二<FONT COLOR=\"#FF0000\">行</FONT>" + kClose);
}

TEST(HtmlText, BrokenCharactersNeverBreakTheLayout)
{
    auto f = TextField::create();
    // The literal is in pieces because a hex escape swallows every hex digit after it, and a and b
    // are such digits. The byte FF cannot occur in UTF-8, and E3 81 is a three-byte character cut
    // short by b; each of the two faults becomes one U+FFFD.
    f->setHtmlText("\xFF" "a\xE3\x81" "b");
    EXPECT_EQ(f->text(), "\uFFFDa\uFFFDb");
    EXPECT_GT(f->textWidth(), 0);
    // The explicit length is needed, since building the string from the literal alone would stop
    // at the NUL.
    f->setText(std::string("a\0b", 3)); // a NUL stays a character of its own
    EXPECT_EQ(f->length(), 3);
    EXPECT_EQ(f->numLines(), 1);
    // Index 2 is the b after the NUL, so the layout must have gone past the NUL to give it a box.
    EXPECT_TRUE(f->getCharBoundaries(2));
}

} // namespace
