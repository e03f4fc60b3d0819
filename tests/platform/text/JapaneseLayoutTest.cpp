// Japanese layout through the pinned fonts: real metrics, wrapping, indices in UTF-16 units, painting.
#include "platform/core/Sanitizers.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <string>

using namespace plat;

namespace {

// Makes a field for one font and size. The default format goes in before the text, so that setText
// hands it to the characters. Colour is left unset, which the painting test relies on when it
// looks for #000000 in the markup.
Ref<TextField> field(const std::string& text, double size = 20)
{
    auto f = TextField::create();
    TextFormat d;
    d.font = "_ゴシック";
    d.size = size;
    f->setDefaultTextFormat(d);
    f->setText(text);
    return f;
}

/** Families Pango actually picked for each run of a text laid out on the pinned context. */
std::set<std::string> familiesUsed(const std::string& face, const std::string& text)
{
    Fonts& fonts = Fonts::instance();
    // Laying out on the context of Fonts, and not on a new one, makes the language and fonts under
    // test the ones the fields use.
    PangoLayout* l = pango_layout_new(fonts.context());
    PangoFontDescription* d = pango_font_description_from_string(fonts.familyFor(face).c_str());
    // An absolute size is in device units and does not depend on the resolution, unlike a size in
    // points. Pango counts in 1/1024 of a unit, hence the scale.
    pango_font_description_set_absolute_size(d, 20 * PANGO_SCALE);
    pango_layout_set_font_description(l, d);
    pango_layout_set_text(l, text.c_str(), -1);
    // Being a set, it holds one element exactly when all runs came from one family. Comparing it
    // with a one-element set therefore also rules out a fallback font for part of the text.
    std::set<std::string> out;
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
        // The iterator gives a null run at the end of each line, so this check is needed even for
        // a text of one line.
        if (PangoGlyphItem* run = pango_layout_iter_get_run_readonly(it)) {
            PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
            // The family string belongs to the description, so it is copied into the set before
            // the description is freed.
            out.insert(pango_font_description_get_family(used));
            pango_font_description_free(used);
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    pango_font_description_free(d);
    g_object_unref(l);
    return out;
}

TEST(Fonts, JapaneseIsPinnedAndFaceNamesMapToNotoFamilies)
{
    Fonts& fonts = Fonts::instance();
    EXPECT_STREQ(pango_language_to_string(pango_context_get_language(fonts.context())), "ja");
    // With rounding on, Pango would move glyphs to whole units, and the exact widths expected
    // below for a size such as 31.5 would not hold.
    EXPECT_FALSE(pango_context_get_round_glyph_positions(fonts.context()));
    // A face name that is not recognised, such as "Times Roman", and the empty name both land on
    // the sans family. A name that merely contains Mincho, such as "Hiragino Mincho ProN", goes to
    // the serif one.
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"_ゴシック", Fonts::kSansFamily}, {"_sans", Fonts::kSansFamily}, {"Gothic", Fonts::kSansFamily},
        {"ＭＳ Ｐゴシック", Fonts::kSansFamily}, {"Times Roman", Fonts::kSansFamily}, {"", Fonts::kSansFamily},
        {"_明朝", Fonts::kSerifFamily}, {"Mincho", Fonts::kSerifFamily}, {"_serif", Fonts::kSerifFamily},
        {"Hiragino Mincho ProN", Fonts::kSerifFamily}, {"_typewriter", Fonts::kMonoFamily},
    };
    ASSERT_TRUE(fonts.hasSerif()) << "fonts-noto-cjk ships the serif files too";
    for (const auto& c : cases)
        EXPECT_EQ(fonts.familyFor(c.face), c.family) << c.face;
    // Kanji, kana and Latin all come from the Japanese face: no regional Han variant, no second Latin font.
    EXPECT_EQ(familiesUsed("_ゴシック", "直す漢字とかなとLatin 123"), std::set<std::string>{Fonts::kSansFamily});
    EXPECT_EQ(familiesUsed("_明朝", "直す漢字"), std::set<std::string>{Fonts::kSerifFamily});
}

TEST(JapaneseMetrics, FullWidthGlyphsAreOneEmWideAtAnySize)
{
    // The fractional size catches rounding: seven glyphs at 31.5 must measure 220.5, not 7 times
    // 31 or 32.
    for (double size : {20.0, 13.0, 31.5}) {
        auto f = field("あ", size);
        EXPECT_DOUBLE_EQ(f->textWidth(), size);
        f->setText("あいうえお漢字");
        EXPECT_DOUBLE_EQ(f->textWidth(), 7 * size);
        EXPECT_EQ(f->numLines(), 1);
    }
    TextFormat bold;
    bold.bold = true;
    auto f = field("太字");
    f->setTextFormat(bold);
    // Two glyphs of 20 each: bold must not widen the advance.
    EXPECT_DOUBLE_EQ(f->textWidth(), 40);
}

TEST(JapaneseMetrics, LinesStackAtOneLineHeightPlusLeading)
{
    auto one = field("あ");
    // The height of one line is measured and only bounded loosely, so the checks in the loop are
    // relative to it and do not depend on the exact font metrics.
    double h = one->textHeight();
    EXPECT_GT(h, 20);
    EXPECT_LT(h, 32);
    for (int k = 2; k <= 5; ++k) {
        std::string s = "あ";
        for (int i = 1; i < k; ++i) s += "\rあ";
        auto f = field(s);
        EXPECT_EQ(f->numLines(), k);
        EXPECT_NEAR(f->textHeight(), k * h, 1e-6);
        TextFormat lead;
        lead.leading = 5;
        f->setTextFormat(lead);
        // Leading goes between lines and not after the last one, so three lines have two gaps and
        // grow by 10.
        EXPECT_NEAR(f->textHeight(), k * h + (k - 1) * 5, 1e-6);
    }
}

TEST(JapaneseMetrics, WordWrapBreaksAtTheBoxWidthMinusTheGutter)
{
    auto f = field("あいうえおかきくけこさしすせそ");
    f->setWordWrap(true);
    f->setWidth(200 + 2 * TextField::kGutter); // room for exactly ten glyphs
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_EQ(f->getLineOffset(1), 10);
    EXPECT_DOUBLE_EQ(f->textWidth(), 200);
    // One unit less leaves room for nine glyphs, 180 wide. The other six still fit on the second
    // line, so only the offset of the break changes.
    f->setWidth(199 + 2 * TextField::kGutter);
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_EQ(f->getLineOffset(1), 9);

    // Line-start rules: the full stop never starts a line, the glyph before it moves down with it.
    f->setWidth(200 + 2 * TextField::kGutter);
    // Ten glyphs fit, which would put the full stop at index 10 at the head of line two. The break
    // moves back to 9 instead.
    f->setText("あいうえおかきくけこ。さしす");
    EXPECT_EQ(f->getLineOffset(1), 9);
    EXPECT_EQ(f->getLineText(1), "こ。さしす");

    // Without wrapping, the same text stays on one line however narrow the box.
    f->setWordWrap(false);
    EXPECT_EQ(f->numLines(), 1);
}

TEST(JapaneseMetrics, CharBoundariesCountUtf16UnitsAndIncludeTheGutter)
{
    // U+20B9F (a JIS kanji outside the BMP) takes indices 1 and 2.
    auto f = field("あ\U00020B9Fい\rう");
    ASSERT_EQ(f->length(), 6);
    // Each x is the gutter of 2 plus 20 for each glyph before it. Indices 1 and 2 are the two
    // halves of one surrogate pair, so both report the same box at 22.
    struct Case {
        int index;
        double x, y;
    } cases[] = {{0, 2, 2}, {1, 22, 2}, {2, 22, 2}, {3, 42, 2}};
    for (const auto& c : cases) {
        auto r = f->getCharBoundaries(c.index);
        ASSERT_TRUE(r) << c.index;
        EXPECT_DOUBLE_EQ(r->x, c.x) << c.index;
        EXPECT_DOUBLE_EQ(r->y, c.y) << c.index;
        EXPECT_DOUBLE_EQ(r->width, 20) << c.index;
    }
    double lineHeight = f->getCharBoundaries(0)->height;
    auto second = f->getCharBoundaries(5);
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(second->x, 2);
    EXPECT_NEAR(second->y, 2 + lineHeight, 1e-6);
    // Index 6 equals the length: the end of the text has no box of its own, and asking for it
    // gives an empty result instead of an error.
    EXPECT_FALSE(f->getCharBoundaries(6));
    EXPECT_FALSE(f->getCharBoundaries(-1));

    EXPECT_EQ(f->getCharIndexAtPoint(45, 10), 3);
    // x 25 falls in the box from 22 to 42 that indices 1 and 2 share, and the answer is the first
    // of the pair. The next check, at 90, is past the line's end at 62 and yields -1, not the
    // nearest character.
    EXPECT_EQ(f->getCharIndexAtPoint(25, 10), 1);
    EXPECT_EQ(f->getCharIndexAtPoint(90, 10), -1);
}

TEST(JapaneseMetrics, AlignmentShiftsLinesInsideTheBox)
{
    // A width of 104 leaves 100 between the gutters. A glyph of 20 then has 80 to spare, so it
    // starts at 2, at 42 or at 82.
    struct Case {
        const char* align;
        double x;
    } cases[] = {{"LEFT", 2}, {"CENTER", 2 + (100 - 20) / 2.0}, {"RIGHT", 2 + 100 - 20}};
    for (const auto& c : cases) {
        auto f = field("");
        f->setWidth(104);
        f->setHtmlText(std::string("<P ALIGN=\"") + c.align + "\">あ</P>");
        EXPECT_DOUBLE_EQ(f->getCharBoundaries(0)->x, c.x) << c.align;
    }
}

TEST(JapaneseMetrics, AutoSizeFitsTheBoxAroundTheText)
{
    // Three glyphs and two gutters make 64, which is 36 less than before. Left keeps x, Right
    // moves it by 36 to 86 so that the right edge stays at 150, and Center moves it by half, to
    // 68.
    struct Case {
        AutoSize mode;
        double x; // the box grows from 100 to 64 wide
    } cases[] = {{AutoSize::Left, 50}, {AutoSize::Center, 50 - (64 - 100) / 2.0}, {AutoSize::Right, 50 - (64 - 100)}};
    for (const auto& c : cases) {
        auto f = field("あいう");
        f->setX(50);
        f->setAutoSize(c.mode);
        EXPECT_DOUBLE_EQ(f->width(), 60 + 2 * TextField::kGutter);
        EXPECT_DOUBLE_EQ(f->height(), f->textHeight() + 2 * TextField::kGutter);
        EXPECT_DOUBLE_EQ(f->x(), c.x);
        EXPECT_EQ(f->contentBounds(), (Rect{0, 0, 64, f->height()}));
    }
    // With word wrap the width stays and the height follows the lines.
    auto f = field("あいうえお");
    f->setWordWrap(true);
    // 44 less the gutters holds two glyphs, so five glyphs make three lines.
    f->setWidth(44);
    f->setAutoSize(AutoSize::Left);
    double one = field("あ")->textHeight();
    EXPECT_EQ(f->numLines(), 3);
    EXPECT_DOUBLE_EQ(f->width(), 44);
    EXPECT_NEAR(f->height(), 3 * one + 4, 1e-6);
    f->setText("あ");
    EXPECT_NEAR(f->height(), one + 4, 1e-6);
    // Back to none: the box stays where autoSize left it.
    f->setAutoSize(AutoSize::None);
    // Three lines would need more height than the box now has; an unchanged height shows that the
    // mode is really off.
    f->setText("あいうえお");
    EXPECT_NEAR(f->height(), one + 4, 1e-6);
}

struct Canvas {
    Canvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Reads one pixel as a native-endian word with alpha in the top byte. The colour channels are
    // premultiplied by alpha.
    uint32_t pixel(int x, int y)
    {
        // Cairo may hold back drawing, so the surface must be flushed before its memory is read
        // directly.
        cairo_surface_flush(surface);
        // The stride counts bytes and may include padding, so it is added before the cast to
        // 32-bit pixels.
        auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<uint32_t*>(row)[x];
    }
    // Must stay declared before cr: members are initialised in this order, and the context is
    // created from the surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

TEST(TextPainting, JapaneseTextPaintsInsideTheBoxOnly)
{
    auto f = field("あいうえお漢字");
    // 15 is the length of COLOR="#000000" with its quotes. If the default colour were written in
    // another way, find would return npos and replace would throw, so the test cannot pass on
    // unchanged markup.
    f->setHtmlText(f->htmlText().replace(f->htmlText().find("COLOR=\"#000000\""), 15, "COLOR=\"#FF0000\""));
    // The text is 140 wide, twice the box, so there is something to clip.
    f->setWidth(70);
    f->setHeight(40);
    Canvas c(200, 120);
    // Moves the box away from the canvas edges, to 50..119 by 30..69, so that paint leaking out on
    // any side would land on pixels the loop counts.
    cairo_translate(c.cr, 50, 30);
    f->paintContent(c.cr);

    int inside = 0, outside = 0, reddish = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            uint32_t p = c.pixel(x, y);
            uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            if (!a) continue;
            bool inBox = x >= 50 && x < 120 && y >= 30 && y < 70;
            (inBox ? inside : outside)++;
            // Faint edge pixels are dark through premultiplication and can miss this margin even
            // when red, which is why only half of the painted pixels have to pass.
            if (r > g + 64) ++reddish;
        }
    }
    EXPECT_GT(inside, 200) << "glyphs were drawn";
    EXPECT_EQ(outside, 0) << "text is clipped to the box";
    EXPECT_GT(reddish, inside / 2) << "the FONT colour is used";
    // The gutter column left of the first glyph stays empty.
    for (int y = 30; y < 70; ++y)
        EXPECT_EQ(c.pixel(51, y) >> 24, 0u) << y;
}

TEST(TextPainting, BackgroundAndBorderFillTheBox)
{
    auto f = field("");
    f->setWidth(30);
    f->setHeight(20);
    f->setBackground(true);
    f->setBackgroundColor(0x0000FF);
    f->setBorder(true);
    f->setBorderColor(0x00FF00);
    Canvas c(40, 30);
    f->paintContent(c.cr);
    EXPECT_EQ(c.pixel(15, 10), 0xFF0000FFu);
    // The first and last pixel of the box both carry the border colour, so the border is drawn
    // within the 30 by 20 box and not around it.
    EXPECT_EQ(c.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.pixel(29, 19), 0xFF00FF00u);
    EXPECT_EQ(c.pixel(31, 10), 0u);
}

} // namespace

#if WELL_ADDRESS_SANITIZER
// LeakSanitizer looks this hook up by its plain C name, so the declaration needs C linkage to
// reach the same function.
extern "C" const char* __lsan_default_suppressions();

// fontconfig's patterns look lost to the leak checker at exit; the suppression
// must be in place in any sanitizer build, whichever compiler made it.
TEST(FontLeakReport, TheSanitizerBuildSuppressesFontconfigsPatterns)
{
    EXPECT_NE(std::string(__lsan_default_suppressions()).find("leak:libfontconfig.so"), std::string::npos);
}
#endif
