// Template filling and the typewriter on real text fields with the pinned
// Japanese fonts: a 20 px full-width character is 20 px wide and a line about
// 29 px tall, so a 107 px wide box holds five characters a line (wrapping at
// width - 3) and a 100 px tall one three lines.
#include "game/frame/TextColor.h"
#include "game/frame/TextReplace.h"
#include "game/frame/TextWrite.h"
#include "game/frame/Utility.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The format is set as the default before any text exists, so text set later takes it. The caller
// gets the owning Ref and must hold it for as long as the field is needed. A test that wants a box
// which does not wrap or scroll asks for 300 by 40 instead.
plat::Ref<plat::TextField> field(double w = 107, double h = 100, uint32_t color = 0xCCCCCC)
{
    auto f = plat::TextField::create();
    f->setWidth(w);
    f->setHeight(h);
    plat::TextFormat fmt;
    fmt.font = "_ゴシック";
    fmt.size = 20;
    fmt.color = color;
    f->setDefaultTextFormat(fmt);
    f->setMultiline(true);
    f->setWordWrap(true);
    return f;
}

// --- TextReplace -----------------------------------------------------------------

TEST(TextReplace, FillsTheFirstOccurrenceOfEachKeyFromTheTemplate)
{
    // The two middle rules are easy to miss: with "NN と NN" the second NN stays because a key is
    // filled once, and in "RRR/QQQ" the RRR stays because it has no value.
    struct Case {
        const char* text;
        std::map<std::string, std::string> values;
        const char* shown;
    } cases[] = {
        {"あとNNN個", {{"NNN", "12"}}, "あと12個"},
        {"NN と NN", {{"NN", "３"}}, "３ と NN"},
        {"HH:MM:SS", {{"HH", "01"}, {"MM", "02"}, {"SS", "03"}}, "01:02:03"},
        {"RRR/QQQ", {{"QQQ", "5"}}, "RRR/5"},
        {"TITLE", {{"NEWAREA", "田んぼ"}}, "TITLE"},
        {"TITLE", {}, "TITLE"},
        {"右LEFT左", {{"LEFT", "中"}}, "右中左"}, // the markup's ALIGN="LEFT" is not text
        {"鍵nnn", {{"NNN", "1"}}, "鍵nnn"},      // exact case
    };
    for (const Case& c : cases) {
        auto f = field(300, 40);
        // The text has to be set before the TextReplace is built, because the template is taken
        // from the field's content at that moment.
        f->setText(c.text);
        TextReplace r(*f);
        r.replace(c.values);
        EXPECT_EQ(f->text(), c.shown) << c.text;
        // Checked for all rows, but the LEFT row is the reason: a plain search for the first LEFT
        // would hit the paragraph tag's attribute before it reached the visible text.
        EXPECT_NE(f->htmlText().find("ALIGN=\"LEFT\""), std::string::npos) << "the field's markup stays whole: " << f->htmlText();
    }
}

TEST(TextReplace, KeepsTheEditorFormatAndTakesValuesAsMarkup)
{
    auto f = field(300, 40, 0x336699);
    f->setText("残りNNN個");
    TextReplace r(*f);
    // Han2Zen turns the half-width "15" into the full-width "１５" that the next line expects.
    r.replace({{"NNN", MyUtil::Han2Zen("15")}});
    EXPECT_EQ(f->text(), "残り１５個");
    // 残 and り are characters 0 and 1, so the range 2 to 3 is the first filled-in digit. It must
    // have the field's own colour and size, not some default.
    EXPECT_EQ(f->getTextFormat(2, 3).color, 0x336699u);
    EXPECT_EQ(f->getTextFormat(2, 3).size, 20.0);
    // Again from the template, with a value carrying its own colour.
    r.replace({{"NNN", "<FONT COLOR=\"#FF0000\">3</FONT>"}});
    EXPECT_EQ(f->text(), "残り3個");
    // The second fill finds NNN although the field showed "１５" by then, because it starts from the
    // stored template and not from the current text. The value's own FONT tag wins over the
    // field's colour, but for its own characters only.
    EXPECT_EQ(f->getTextFormat(2, 3).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(0, 1).color, 0x336699u);
    EXPECT_NE(r.getTemplate().find("NNN"), std::string::npos) << "the template never changes";
}

TEST(TextReplace, AFieldThatIsGoneIsLeftAlone)
{
    auto f = field();
    f->setText("NNN");
    // The weak reference does not hold the field, so it reads null after f is dropped only if no
    // other strong reference is left.
    plat::WeakRef<plat::TextField> watch(f);
    TextReplace r(*f);
    // A copy, so that the comparison after replace would notice a change to the template.
    const std::string templ = r.getTemplate();
    f = nullptr;
    EXPECT_EQ(watch.get(), nullptr) << "the filler keeps its field alive";
    r.replace({{"NNN", "1"}}); // nothing to fill: a write would reach freed memory (the sanitizer build reports it)
    EXPECT_EQ(r.getTemplate(), templ);
    // fill works on strings alone and is called without an object, so it does not depend on a
    // field being there.
    EXPECT_EQ(TextReplace::fill(templ, {{"NNN", "1"}}).find("NNN"), std::string::npos) << "the filling itself still works";
}

// --- TextWrite -----------------------------------------------------------------------

class Typewriter : public testing::Test {
protected:
    void SetUp() override
    {
        target = field();
        // The metrics the cases below are written for.
        auto probe = field();
        // Five characters at 20 px make 100, which fits the limit of 107 - 3 = 104, while six
        // would need 120. If the font measures differently, this ASSERT fails in SetUp and the
        // test body is not run, instead of many wrap checks failing.
        probe->setText("あいうえお");
        ASSERT_EQ(probe->textWidth(), 100);
        tw = std::make_unique<TextWrite>(*target);
    }
    /** Steps until the end (2), returning the step at which each shown text first appeared. */
    std::vector<std::pair<int, std::string>> run(int limit = 1000)
    {
        std::vector<std::pair<int, std::string>> out;
        // Starting from the text already shown keeps leftovers of an earlier run out of the list.
        std::string last = target->text();
        for (int step = 1; step <= limit; ++step) {
            // The result steers the loop: 1 means more is to come, 2 that this step ended the
            // text, 0 that nothing is being written.
            int r = tw->writeLoop();
            // Steps that change nothing are skipped, so the difference between two step numbers is
            // the wait between two characters.
            if (target->text() != last) out.emplace_back(step, last = target->text());
            if (r == 2) {
                ended = step;
                return out;
            }
            // An idle typewriter leaves early without touching ended, which then still holds the
            // value of the run before.
            if (r == 0) return out;
        }
        ADD_FAILURE() << "never ended";
        return out;
    }
    // Sets the speed, queues and starts. It always sets the speed, back to 1 by default, so a test
    // that checks a kept speed must call addText and writeStart itself.
    void write(const std::string& text, double speed = 1)
    {
        tw->setWriteSpeed(speed);
        tw->addText(text);
        tw->writeStart();
    }
    plat::Ref<plat::TextField> target;
    std::unique_ptr<TextWrite> tw;
    int ended = 0;
};

// Three characters take steps 1 to 3. Step 4 finds nothing left and returns 2, so the end costs
// one step of its own, and calls after that return 0.
TEST_F(Typewriter, ShowsOneCharacterPerStepAndEndsOnTheStepAfterTheLast)
{
    EXPECT_EQ(tw->getLineMax(), 3);
    EXPECT_FALSE(target->wordWrap()) << "the typewriter wraps by itself";
    write("あいう");
    EXPECT_TRUE(tw->isStart());
    auto shown = run();
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{1, "あ"}, {2, "あい"}, {3, "あいう"}}));
    EXPECT_EQ(ended, 4);
    EXPECT_FALSE(tw->isStart());
    EXPECT_EQ(tw->writeLoop(), 0);
}

TEST_F(Typewriter, SpeedIsFramesPerCharacterWithFractionsCutAndOneAtLeast)
{
    // The speed is cut to a whole number and then raised to at least 1: 2.9 becomes 2, while 0.5
    // is cut to 0 and becomes 1, as do 0 and -1.
    struct Case {
        double speed;
        int gap;
    } cases[] = {{3, 3}, {2.9, 2}, {1, 1}, {0.5, 1}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        tw->clearText();
        write("あいう", c.speed);
        auto shown = run();
        // Has to be an ASSERT, since the lines below index three entries.
        ASSERT_EQ(shown.size(), 3u) << c.speed;
        EXPECT_EQ(shown[0].first, 1) << c.speed;
        EXPECT_EQ(shown[1].first - shown[0].first, c.gap) << c.speed;
        EXPECT_EQ(shown[2].first - shown[1].first, c.gap) << c.speed;
        // At speed 3 the characters come at steps 1, 4 and 7 and the end at 8, not at 10.
        EXPECT_EQ(ended, shown[2].first + 1) << "no wait is served after the last character";
    }
}

TEST_F(Typewriter, WrapsByCharacterAndScrollsTheOldestLineOut)
{
    // Seventeen characters make lines of 5, 5, 5 and 2, one line more than the box holds.
    write("あいうえおかきくけこさしすせそたち");
    auto shown = run();
    EXPECT_EQ(shown.size(), 17u) << "a wrap costs no frame at speed 1";
    // Index 5 is the sixth step. The line break and the character after it arrive together, which
    // is why 17 characters still give 17 entries.
    EXPECT_EQ(shown[5].second, "あいうえお\rか") << "the sixth character would pass width - 3";
    EXPECT_EQ(shown[14].second, "あいうえお\rかきくけこ\rさしすせそ");
    EXPECT_EQ(target->text(), "かきくけこ\rさしすせそ\rたち") << "a fourth line pushes the first out";
    EXPECT_EQ(tw->getLineNum(), 3);

    // Latin text wraps mid-word too.
    tw->clearText();
    write("abcdefghijklmnopqrstuvwxyz");
    run();
    ASSERT_GE(target->numLines(), 2);
    // The width is measured on the field, so this holds for letters of differing widths, where no
    // fixed count per line can be expected.
    EXPECT_LE(target->textWidth(), 107 - 3);
}

// Closing marks and small kana never open a wrapped line: the character
// before them goes down with them, decided before it shows, so nothing that
// is already on screen moves.
TEST_F(Typewriter, ClosingMarksAndSmallKanaNeverOpenAWrappedLine)
{
    tw->setMachiNoDisp("@", 6);
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"あいうえお、かき", "あいうえ\rお、かき"},
        {"あいうえお。", "あいうえ\rお。"},
        {"あいうえお」。", "あいうえ\rお」。"},     // a run of marks goes as one
        {"あいうえきょう", "あいうえ\rきょう"},     // small kana
        {"あいうえカーテン", "あいうえ\rカーテン"}, // prolonged sound
        {"あいうえお…", "あいうえ\rお…"},
        {"あいうえお@、か", "あいうえ\rお、か"},   // a pause mark between them changes nothing
        {"あいうえ。か", "あいうえ。\rか"},         // a mark that still fits stays on its line
        {"あいうえおか、", "あいうえお\rか、"},     // a plain wrap needs no carrying
        {"「あいう」、か", "「あい\rう」、か"},     // two marks after a full line take one character along
        {"、あいうえお", "、あいうえ\rお"},         // the text's own first character may be anything
        {"あ………………", "あ…………\r……"},       // marks that follow a line's first character break as characters
        {"あいうえお\n。か", "あいうえお\r。か"},   // so may the first after a line break
    };
    for (const Case& c : cases) {
        tw->clearText();
        write(c.text);
        auto shown = run();
        EXPECT_EQ(target->text(), c.shown) << c.text;
        // Every step only adds a character: nothing shown ever moves to another line.
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].second.rfind(shown[i - 1].second, 0), 0u) << c.text << " at step " << shown[i].first;
    }
}

TEST_F(Typewriter, TextsAreTrimmedAndJoinedByOneLineBreak)
{
    // The flag belongs to its own text and asks for a break before it: in the second row the false
    // of "うえ" joins it to "あい". A first text gets no break, nor does an empty one. Runs of \n,
    // \r\n and Θ inside a text shrink to one break.
    struct Case {
        std::vector<std::pair<std::string, bool>> texts;
        const char* shown;
    } cases[] = {
        {{{"あい", true}, {"うえ", true}}, "あい\rうえ"},
        {{{"あい", true}, {"うえ", false}}, "あいうえ"},
        {{{"  \nあい \r\n", true}}, "あい"},
        {{{"あ\n\n\nい", true}}, "あ\rい"},
        {{{"あΘΘい", true}}, "あ\rい"},
        {{{"あ\r\nい", true}, {"", true}}, "あ\rい"},
    };
    for (const Case& c : cases) {
        tw->clearText();
        for (const auto& [t, nl] : c.texts) tw->addText(t, nl);
        tw->writeStart();
        run();
        EXPECT_EQ(target->text(), c.shown);
    }
}

TEST_F(Typewriter, PauseMarksAreNeverShownAndDelayTheNextCharacter)
{
    tw->setMachiNoDisp("@", 6);
    write("あ@い");
    auto shown = run();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].second, "あい");
    EXPECT_EQ(shown[1].first - shown[0].first, 7) << "6 extra frames plus the speed";

    tw->clearText();
    write("あい@");
    shown = run();
    EXPECT_EQ(ended, 3) << "a trailing mark does not delay the end";
    EXPECT_EQ(target->text(), "あい");

    tw->clearText();
    // The wait is the speed, plus the mark's value, plus speed - 1 for the mark itself. Here that
    // is 2 + 0 + 1 = 3; above, at speed 1, it was 1 + 6 + 0 = 7.
    tw->setMachiNoDisp("#", 0);
    write("あ#い", 2);
    shown = run();
    EXPECT_EQ(shown[1].first - shown[0].first, 3) << "a mark worth nothing still costs speed - 1 frames";
}

TEST_F(Typewriter, ColourWordsColourTheirCharactersOnly)
{
    // Collects one colour per character. A character that reports no colour is left out, so the
    // list comes out shorter and the comparison fails.
    auto colours = [&] {
        std::vector<uint32_t> out;
        for (int i = 0; i < target->length(); ++i)
            if (target->text()[0] && target->getTextFormat(i, i + 1).color) out.push_back(*target->getTextFormat(i, i + 1).color);
        return out;
    };
    const uint32_t grey = 0xCCCCCC, red = 0xFF0000, blue = 0x0000FF;
    // A word colours all its occurrences, and an empty colour means none. Of あい and あう, which
    // begin alike, only the one set later takes effect, whereas 土 and 日 both do. A pause mark
    // inside a word does not break the match.
    struct Case {
        std::vector<std::pair<std::string, std::string>> words;
        const char* text;
        std::vector<uint32_t> expect;
    } cases[] = {
        {{{"あいう", TextColor::RED}}, "あいう", {red, red, red}},
        {{{"かき", TextColor::RED}}, "あいう", {grey, grey, grey}},
        {{{"あいう", ""}}, "あいう", {grey, grey, grey}},
        {{{"いう", TextColor::BLUE}}, "あいういう", {grey, blue, blue, blue, blue}},
        {{{"あい", TextColor::RED}, {"あう", TextColor::BLUE}}, "あいあう", {grey, grey, blue, blue}},
        {{{"あい", TextColor::RED}}, "あ@い", {red, red}},
        {{{"いうえ", TextColor::RED}}, "あい@@", {grey, grey}}, // the match must not read past the end
        {{{"土", TextColor::BLUE}, {"日", TextColor::RED}}, "日土", {red, blue}},
    };
    tw->setMachiNoDisp("@", 6);
    for (const Case& c : cases) {
        tw->clearText();
        // Needed besides clearText, which keeps the colour words; those of the previous row would
        // otherwise colour this one.
        tw->clearColor();
        // The words must be set before write, because the colours are settled when the text is
        // queued.
        for (const auto& [w, col] : c.words) tw->setColor(w, col);
        write(c.text);
        run();
        EXPECT_EQ(colours(), c.expect) << c.text << " " << target->htmlText();
    }
    // Colour words set after queueing do not touch the queued text.
    tw->clearText();
    tw->clearColor();
    tw->addText("あい");
    tw->setColor("あい", TextColor::RED);
    tw->writeStart();
    run();
    EXPECT_EQ(colours(), (std::vector<uint32_t>{grey, grey}));
}

TEST_F(Typewriter, AllAtOnceShowsTheRestAndDoesNothingWhileIdle)
{
    tw->textAllWrite(); // idle: returns at once
    write("あいうえおかきくけこさしすせそたち");
    // One step first, so that the rest is written from the middle of a text. The result must equal
    // the stepped one, scrolled-out first line included.
    tw->writeLoop();
    tw->textAllWrite();
    EXPECT_FALSE(tw->isStart());
    EXPECT_EQ(target->text(), "かきくけこ\rさしすせそ\rたち");
    EXPECT_EQ(tw->writeLoop(), 0);
}

TEST_F(Typewriter, KeepsTheFieldsMarkupAndClearKeepsTheSettings)
{
    EXPECT_NE(tw->getTagStart().find("COLOR=\"#CCCCCC\""), std::string::npos) << tw->getTagStart();
    EXPECT_NE(tw->getTagEnd().find("</P>"), std::string::npos) << tw->getTagEnd();
    tw->setMachiNoDisp("@", 6);
    tw->setColor("い", TextColor::RED);
    write("あ@い", 2);
    run();
    EXPECT_EQ(target->getTextFormat(0, 1).size, 20.0);
    tw->clearText();
    EXPECT_EQ(target->text(), "");
    EXPECT_EQ(tw->getLineNum(), 0);
    // Queued directly and not through write, which would set the speed back to 1 and hide whether
    // clearText kept the 2.
    tw->addText("あ@い");
    tw->writeStart();
    auto shown = run();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].first - shown[0].first, 2 + 6 + 1) << "speed 2 and the mark remain after clearText";
    EXPECT_EQ(*target->getTextFormat(1, 2).color, 0xFF0000u) << "and so do the colour words";
}

// The typewriter never loops for ever, whatever the field.
TEST(TypewriterLimits, NarrowAutoSizingAndEmptyCasesEnd)
{
    // A box narrower than one character: each character gets a line of its own.
    auto narrow = field(15, 100);
    TextWrite a(*narrow);
    a.addText("あいう");
    a.writeStart();
    int steps = 0;
    // Only calls that return 1 are counted. The fourth call returns 2 and ends the loop, leaving
    // steps at 3; the bound of 100 stops a typewriter that never ends.
    while (a.writeLoop() == 1 && ++steps < 100) {
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(narrow->text(), "あ\rい\rう");

    // A field that grows with its text still has a line capacity.
    auto growing = field(107, 100);
    growing->setAutoSize(plat::AutoSize::Left);
    TextWrite b(*growing);
    EXPECT_GE(b.getLineMax(), 1);
    EXPECT_LE(b.getLineMax(), TextWrite::LINE_MAX_LIMIT);

    // A box lower than one line holds one.
    auto flat = field(107, 5);
    EXPECT_EQ(TextWrite(*flat).getLineMax(), 1);

    // An empty text ends at the first step, and all-at-once returns.
    auto empty = field();
    TextWrite c(*empty);
    c.addText("");
    c.writeStart();
    EXPECT_EQ(c.writeLoop(), 2);
    // Blanks are trimmed away, so this is one more empty text, now finished by textAllWrite.
    c.addText("   ");
    c.writeStart();
    c.textAllWrite();
    EXPECT_FALSE(c.isStart());
    c.clearText();
    c.setMachiNoDisp("@", 3);
    c.addText("@@@");
    c.writeStart();
    int r = 1;
    // How many steps the marks take is left open; what matters is that 2 arrives before the bound.
    for (steps = 0; r == 1 && steps < 100; ++steps) r = c.writeLoop();
    EXPECT_EQ(r, 2) << "a text of pause marks only ends";
    EXPECT_EQ(empty->text(), "");
}

TEST(TypewriterLimits, ATargetThatIsGoneIsWrittenIntoNothing)
{
    auto f = field();
    TextWrite t(*f);
    t.addText("あい");
    t.writeStart();
    f = nullptr;
    // The step still returns 1: the typewriter goes through its queue as usual and merely has no
    // field to show it in.
    EXPECT_EQ(t.writeLoop(), 1);
    t.textAllWrite();
    t.clearText();
}

} // namespace
