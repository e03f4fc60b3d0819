// Text field behaviour independent of glyph shapes: line breaks, formats by range, settings, caching.
#include "platform/core/Error.h"
#include "platform/text/TextField.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(TextFieldBreaks, EveryLineBreakFormReadsBackAsCarriageReturn)
{
    struct Case {
        const char* in;
        const char* out;
        // The line count is the number of breaks plus one: a lone break makes two lines, and the
        // empty text still has one.
        int length, lines;
    } cases[] = {
        {"a\nb", "a\rb", 3, 2},
        {"a\r\nb", "a\rb", 3, 2},
        {"a\rb", "a\rb", 3, 2},
        {"a\n\nb", "a\r\rb", 4, 3},
        {"a\r\n\r\nb", "a\r\rb", 4, 3},
        {"\n", "\r", 1, 2},
        {"a\n", "a\r", 2, 2},
        {"", "", 0, 1},
    };
    for (const auto& c : cases) {
        auto f = TextField::create();
        f->setText(c.in);
        EXPECT_EQ(f->text(), c.out) << c.in;
        EXPECT_EQ(f->length(), c.length) << c.in;
        EXPECT_EQ(f->numLines(), c.lines) << c.in;
        // Appended text is normalised too, and by itself. After "a\n" the field ends in \r, and
        // the \n added here must become a second break, not join that \r as a CRLF pair.
        f->appendText("\n");
        EXPECT_EQ(f->text(), std::string(c.out) + "\r");
    }
}

TEST(TextFieldBreaks, LineOffsetsLengthsAndTextsCountTheBreak)
{
    auto f = TextField::create();
    f->setText("一二\n三\n\n四");
    ASSERT_EQ(f->numLines(), 4);
    // The units are 一 二 \r 三 \r \r 四. A break belongs to the line it ends, so the lengths add up
    // to the full 7 and each offset is the one before plus its length.
    int offsets[] = {0, 3, 5, 6};
    int lengths[] = {3, 2, 1, 1};
    const char* texts[] = {"一二\r", "三\r", "\r", "四"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f->getLineOffset(i), offsets[i]);
        EXPECT_EQ(f->getLineLength(i), lengths[i]);
        EXPECT_EQ(f->getLineText(i), texts[i]);
    }
    EXPECT_EQ(f->getLineIndexOfChar(4), 1);
    EXPECT_EQ(f->getLineIndexOfChar(6), 3);
    // 7 is the length, so no character is there and the answer is -1. The two calls after this
    // take a line number, and a bad one of those throws instead.
    EXPECT_EQ(f->getLineIndexOfChar(7), -1);
    EXPECT_THROW(f->getLineText(4), DeveloperError);
    EXPECT_THROW(f->getLineOffset(-1), DeveloperError);
}

// The text holds six units: あいう at 0 to 2, the break at 3, and えお at 4 and 5. Ranges in these
// tests include their start and exclude their end. Googletest builds a new fixture for each test,
// so formats set in one do not reach the next.
class TextFieldFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextFormat d;
        d.font = "_ゴシック";
        d.size = 20;
        d.color = 0x000000;
        m_field->setDefaultTextFormat(d);
        m_field->setText("あいう\rえお");
    }
    Ref<TextField> m_field = TextField::create();
};

TEST_F(TextFieldFormats, RangeFormatsApplyToTheirCharactersOnly)
{
    TextFormat red;
    red.color = 0xFF0000;
    m_field->setTextFormat(red, 1, 3);
    EXPECT_EQ(*m_field->getTextFormat(0).color, 0x000000u);
    EXPECT_EQ(*m_field->getTextFormat(1, 3).color, 0xFF0000u);
    // A range whose characters disagree on a property reports it as unset, while properties they
    // share, such as the size, keep their value.
    EXPECT_FALSE(m_field->getTextFormat(0, 3).color.has_value()); // mixed
    EXPECT_EQ(*m_field->getTextFormat(0, 3).size, 20);             // uniform
    TextFormat bold;
    bold.bold = true;
    m_field->setTextFormat(bold, 4); // one character
    EXPECT_TRUE(*m_field->getTextFormat(4).bold);
    EXPECT_FALSE(*m_field->getTextFormat(5).bold);
    // The default format is untouched, and plain text resets everything to it.
    EXPECT_EQ(*m_field->defaultTextFormat().color, 0x000000u);
    m_field->setText("あいう");
    EXPECT_EQ(*m_field->getTextFormat().color, 0x000000u);
}

TEST_F(TextFieldFormats, AlignmentCoversWholeParagraphs)
{
    TextFormat centre;
    centre.align = TextAlign::Center;
    // The range covers only い, but alignment belongs to the paragraph, so it spreads to units 0 to
    // 3, the break included, and stops before え.
    m_field->setTextFormat(centre, 1, 2);
    EXPECT_EQ(*m_field->getTextFormat(0, 4).align, TextAlign::Center); // first paragraph and its break
    EXPECT_EQ(*m_field->getTextFormat(4, 6).align, TextAlign::Left);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // markup begins with the centred P.
    EXPECT_EQ(m_field->htmlText().rfind(R"(<P ALIGN="CENTER">)", 0), 0u);
}

TEST_F(TextFieldFormats, RangesOutsideTheTextAreDeveloperErrors)
{
    m_field->setName("msg_txt");
    TextFormat red;
    red.color = 0xFF0000;
    // In turn: a negative start, an end past the length of 6, an end before the start, and a start
    // at the length, where no character is left.
    for (auto [b, e] : {std::pair{-2, 1}, {0, 7}, {4, 3}, {6, -1}}) {
        try {
            m_field->setTextFormat(red, b, e);
            ADD_FAILURE() << b << "," << e << " accepted";
        } catch (const DeveloperError& err) {
            // The message has to name the field, so that a developer can tell which one was given
            // the bad range.
            EXPECT_NE(std::string(err.what()).find("msg_txt"), std::string::npos);
        }
    }
    EXPECT_EQ(m_field->text(), "あいう\rえお");
}

TEST(TextFieldSettings, CopySettingsTakesBoxFormatAndFlagsButNotText)
{
    auto a = TextField::create();
    a->setWidth(240);
    a->setHeight(90);
    TextFormat f;
    f.size = 26;
    f.font = "_明朝";
    a->setDefaultTextFormat(f);
    a->setMultiline(true);
    a->setWordWrap(true);
    a->setBorder(true);
    a->setType(TextFieldType::Input);
    a->setText("中身");
    // Gives the source a position of its own, so that the x of 0 checked at the end shows position
    // is not among the copied settings.
    a->setX(10);

    auto b = TextField::create();
    b->copySettingsFrom(*a);
    EXPECT_EQ(b->width(), 240);
    EXPECT_EQ(b->height(), 90);
    EXPECT_EQ(b->defaultFormat(), a->defaultFormat());
    EXPECT_TRUE(b->multiline());
    EXPECT_TRUE(b->wordWrap());
    EXPECT_TRUE(b->border());
    EXPECT_EQ(b->type(), TextFieldType::Input);
    EXPECT_EQ(b->text(), "");
    EXPECT_EQ(b->x(), 0);
}

TEST(TextFieldSettings, AutoSizeNamesParse)
{
    EXPECT_EQ(parseAutoSize("none"), AutoSize::None);
    EXPECT_EQ(parseAutoSize("LEFT"), AutoSize::Left);
    EXPECT_EQ(parseAutoSize("center"), AutoSize::Center);
    EXPECT_EQ(parseAutoSize("right"), AutoSize::Right);
    // An unknown name gives an empty result, so the caller chooses the fallback. Known names match
    // in any case, as "LEFT" shows, and are written back in lower case.
    EXPECT_FALSE(parseAutoSize("middle"));
    EXPECT_STREQ(autoSizeName(AutoSize::Center), "center");
}

// Shaping is put off until something needs the layout, so each step below reads textWidth after
// its change. Without that read the counter would not move, and several changes could share one
// shaping.
TEST(TextFieldCache, LayoutIsShapedOnlyWhenTextFormatOrWrapWidthChange)
{
    auto f = TextField::create();
    f->setText("あいうえお");
    (void)f->textWidth();
    // The read above has already built the layout, so the counter is compared with this value and
    // not with zero.
    uint64_t shaped = f->shapeCount();

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 120);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < 3; ++i) {
        f->paintContent(cr);
        (void)f->numLines();
        (void)f->getCharBoundaries(2);
    }
    cairo_scale(cr, 2, 2);
    f->paintContent(cr); // another matrix does not need another shape
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    EXPECT_EQ(f->shapeCount(), shaped);

    f->setText("あいうえお"); // same content
    f->setWidth(50);          // no wrapping: only the box changes
    f->setHeight(50);
    (void)f->textWidth();
    EXPECT_EQ(f->shapeCount(), shaped);

    f->setWordWrap(true);
    (void)f->textWidth();
    // Exactly one more: turning on wrapping brings in the width of 50 set earlier, which had no
    // effect on the layout until now.
    EXPECT_EQ(f->shapeCount(), shaped + 1);
    f->setWidth(80); // wrapping: the width matters
    (void)f->textWidth();
    EXPECT_EQ(f->shapeCount(), shaped + 2);
    TextFormat red;
    // Colour alone moves no glyph, yet it counts as a format change and costs a new shaping.
    red.color = 0xFF0000;
    f->setTextFormat(red);
    (void)f->textWidth();
    EXPECT_EQ(f->shapeCount(), shaped + 3);
}

TEST(TextFieldCache, ChangesBumpTheDisplayChangeCounter)
{
    auto f = TextField::create();
    // The counter is shared by all display objects, so only its change since this reading means
    // anything.
    uint64_t c = DisplayObject::changeCount();
    f->setText("x");
    EXPECT_GT(DisplayObject::changeCount(), c);
    c = DisplayObject::changeCount();
    f->setText("x");
    (void)f->textWidth();
    // Neither setting equal text nor building the layout on a read may count as a change to the
    // display.
    EXPECT_EQ(DisplayObject::changeCount(), c); // nothing changed
}

} // namespace
