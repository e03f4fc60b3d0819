// Every box that shows a table's text, a count or a clock, and every fixed
// text of the art, holds each of its texts whole on every device: no line
// runs past the right edge and no glyph is drawn below the bottom.
#include "ArtTextFields.h"
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/phenomena/Kaiki_pop.h"
#include "game/popups/Break_pop.h"
#include "game/popups/Cooling_pop.h"
#include "game/popups/Diary_pop.h"
#include "game/popups/List_pop.h"
#include "platform/display/Container.h"
#include "platform/host/Application.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/** One text for a box: set as it is, filled into the box's template, or the text the made symbol holds. */
struct Fill {
    std::string text;
    std::map<std::string, std::string> tokens;
    bool asMade = false;
};

struct Box {
    const char* symbol; // the library symbol the box lives in
    std::string path;   // the field's instance path as the code reads it
    std::function<std::vector<Fill>(const Pro&)> texts;
    const char* clearOf = ""; // a sibling the field's box must not run under
};

// --- the texts, from the game's own tables -----------------------------------------

std::vector<Fill> each(int from, int to, const std::function<Fill(int)>& f)
{
    std::vector<Fill> out;
    for (int i = from; i <= to; ++i) out.push_back(f(i));
    return out;
}
Fill set(std::string t) { return {std::move(t), {}, false}; }
Fill fill(std::map<std::string, std::string> tokens) { return {"", std::move(tokens), false}; }

std::vector<Fill> materialNames(const Pro& p) { return each(1, p.SOZAI_NUMS, [&](int i) { return set(p.sozaiDataBase[i].getName()); }); }
std::vector<Fill> materialDetails(const Pro& p) { return each(1, p.SOZAI_NUMS, [&](int i) { return set(p.sozaiDataBase[i].getDetail()); }); }
std::vector<Fill> orderTitles(const Pro& p) { return each(1, p.ORDERS_NUM, [&](int i) { return set(p.getOrder(i)->getTitle()); }); }
std::vector<Fill> orderTimes(const Pro& p) { return each(1, p.ORDERS_NUM, [&](int i) { return set(p.getOrder(i)->getTimeString()); }); }
std::vector<Fill> chapterTitles(const Pro& p) { return each(1, 11, [&](int i) { return set(p.mainStoryTitleMasta.getMainStoryTitle(i)); }); }
std::vector<Fill> endingTitles(const Pro& p) { return each(12, 14, [&](int i) { return set(p.mainStoryTitleMasta.getMainStoryTitle(i)); }); }
std::vector<Fill> areaDetails(const Pro& p) { return each(1, 10, [&](int i) { return set(p.getLocateData(i).getDetails()); }); }
std::vector<Fill> phenomenonTitles(const Pro& p) { return each(1, p.KAIKI_NUMS, [&](int i) { return set(p.getKaikiMasta(i).getTitle()); }); }
std::vector<Fill> phenomenonDetails(const Pro& p) { return each(1, p.KAIKI_NUMS, [&](int i) { return set(p.getKaikiMasta(i).getDetail()); }); }
std::vector<Fill> asMade(const Pro&) { return {Fill{"", {}, true}}; }
std::string zen(int n) { return MyUtil::Han2Zen(std::to_string(n)); }
/** Each material's cooling time, in the hours, minutes and seconds that hms makes of it. */
std::vector<Fill> coolingTimes(const Pro& p, const std::function<std::array<std::string, 3>(long long)>& hms)
{
    return each(1, p.SOZAI_NUMS, [&](int i) {
        auto t = hms(p.sozaiDataBase[i].getCoolSec());
        return fill({{"HH", t[0]}, {"MM", t[1]}, {"SS", t[2]}});
    });
}
/** Every count of every order's materials. */
std::vector<Fill> orderCounts(const Pro& p, const std::function<Fill(int)>& f)
{
    std::vector<Fill> out;
    for (int o = 1; o <= p.ORDERS_NUM; ++o)
        for (int slot = 1; slot <= 3; ++slot)
            if (p.getOrder(o)->getSozaiIndex(slot) != 0) out.push_back(f(p.getOrder(o)->getSozaiKosuu(slot)));
    return out;
}
constexpr int kMostInStock = Savedata::STOCK_MAX;

std::vector<Fill> concat(std::vector<Fill> a, const std::vector<Fill>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/** The rows plus one for each of the diary's days, which the diary writes when it is made. */
std::vector<Box> withDiaryDays(std::vector<Box> rows)
{
    for (int d = 1; d <= Diary_pop::DAYS; ++d) rows.push_back({"Diary_pop", "_container.dayMC" + std::to_string(d) + ".in_txt", asMade});
    return rows;
}

const std::vector<Box>& boxes()
{
    static const std::vector<Box> table = withDiaryDays({
        // Materials: the bag's card, the first-find card, the order's material card and the location's bubble.
        {"Bag_pop", "_dialog._in.targetMC.name_txt", materialNames},
        {"Bag_pop", "_dialog._in.detailBox.detail_txt", materialDetails},
        {"Bag_pop", "_dialog._in.getbyMC.getby_txt",
         [](const Pro& p) { return each(1, p.SOZAI_NUMS, [&](int i) { return fill({{"AREA", p.getLocateData(p.sozaiDataBase[i].getFromArea()).getAreaName()}}); }); }},
        {"Bag_pop", "_dialog._in.collectMC.collect_txt", [](const Pro&) { return std::vector<Fill>{fill({{"QQQQ", "9999"}})}; }},
        {"Bag_pop", "bagMC._in.shuruiMC.shurui_txt", [](const Pro& p) {
             return std::vector<Fill>{fill({{"RR", std::to_string(p.SOZAI_NUMS)}, {"UU", std::to_string(p.SOZAI_NUMS)}})}; }},
        {"FindItem_pop", "_dialog.detail_box.name_txt",
         [](const Pro& p) { return each(1, p.SOZAI_NUMS, [&](int i) { return fill({{"XXXX", p.sozaiDataBase[i].getName()}}); }); }},
        {"FindItem_pop", "_dialog.detail_box.det_txt", materialDetails},
        {"Order_Detail_pop", "_dialog.name_txt", materialNames},
        {"Order_Detail_pop", "_dialog.areaMC.detail_txt", areaDetails},
        {"LocFukidashi", "_in._in.name_txt", materialNames},
        // Orders and stories: the diary, the wish choice, the story players' headings, the order list and the chapter card.
        {"Diary_pop", "_container.orderGroup1.thumb1.title_txt", orderTitles, "newMark"},
        {"Diary_pop", "_container.orderGroup1.thumb1.time_txt", orderTimes, "title_txt"},
        {"Diary_pop", "_container.story1.title_txt", chapterTitles, "newMark"},
        {"Diary_pop", "_container.story12.title_txt", endingTitles, "newMark"},
        {"Wish_pop", "_dialogs.sentakushi1._in.naiyo_txt", orderTitles},
        {"Story_pop", "title_txt", [](const Pro& p) { return concat(chapterTitles(p), endingTitles(p)); }},
        {"OrderMovie_pop", "title_txt", orderTitles},
        {"MustItemList", "title_txt", orderTitles},
        {"Break_pop", "_dialog._in.titleMC.title_txt", [](const Pro& p) {
             auto chapters = each(1, 11, [&](int i) { return fill({{"NN", std::to_string(i)}, {"TITLE", p.mainStoryTitleMasta.getMainStoryTitle(i)}}); });
             return concat(chapters, each(12, 14, [&](int i) { return set(p.mainStoryTitleMasta.getMainStoryTitle(i) + Break_pop::END_MARK); }));
         }},
        // Locations: the unlock card, the level monologue.
        {"Unlock_pop", "_in.unlock_txt", [](const Pro& p) { return each(1, 10, [&](int i) { return fill({{"NEWAREA", p.getLocateData(i).getAreaName()}}); }); }},
        {"Unlock_pop", "_dialog._in._dialog.detail_txt", areaDetails},
        {"Dokuhaku_pop", "_in.in_txt", [](const Pro& p) {
             std::vector<Fill> out;
             for (int area = 1; area <= 10; ++area)
                 for (int lv : {2, 3}) out.push_back(set(p.locationLvMasta.getSerifu(area, lv)));
             return out;
         }},
        // Phenomena: the book's rows, the replay dialog, the result card and the condition.
        {"Kaiki_pop", "listMC1.title_txt", [](const Pro& p) { return concat(phenomenonTitles(p), {set(Kaiki_pop::UNKNOWN_TITLE)}); }},
        {"KaikiRegist_pop", "_dialog.titleMC.title_txt", phenomenonTitles},
        {"CollectKaiki_pop", "_dialog.detail_box.name_txt",
         [](const Pro& p) { return each(1, p.KAIKI_NUMS, [&](int i) { return fill({{"XXXX", p.getKaikiMasta(i).getTitle()}}); }); }},
        {"CollectKaiki_pop", "_dialog.detail_box.det_txt", phenomenonDetails},
        {"Joken_pop", "_dialog.jokenMC.joken_txt", [](const Pro& p) { return each(1, p.KAIKI_NUMS, [&](int i) { return set(p.getKaikiMasta(i).getJokenString()); }); }},
        // Villagers' hints.
        {"Hint_pop", "_dialog._in.name_txt", [](const Pro& p) { return each(1, p.hintMasta.lineCount(), [&](int i) { return set(p.hintMasta.getCharName(i)); }); }},
        {"Hint_pop", "_dialog._in.hint_txt", [](const Pro& p) { return each(1, p.hintMasta.lineCount(), [&](int i) { return set(p.hintMasta.getHintString(i)); }); }},
        // Counts and clocks, at their widest.
        {"IchiranItemMC", "num_txt", [](const Pro&) { return std::vector<Fill>{fill({{"PPP", std::to_string(kMostInStock)}})}; }},
        {"IchiranItemMC", "amountMC.amount_txt", [](const Pro& p) { return orderCounts(p, [](int n) { return fill({{"NNN", std::to_string(n)}}); }); }},
        {"OrderListContainer", "numMC.num_txt", [](const Pro& p) {
             return orderCounts(p, [](int n) { return fill({{"RRR", std::to_string(kMostInStock)}, {"QQQ", std::to_string(n)}}); }); }},
        {"FukidashiIn", "_in.num_txt", [](const Pro& p) { return orderCounts(p, [](int n) { return fill({{"RRR", zen(kMostInStock)}, {"GGG", zen(n)}}); }); }},
        {"OrderRectSlot", "num_txt", [](const Pro& p) { return orderCounts(p, [](int n) { return fill({{"NUM", std::to_string(n)}}); }); }},
        {"Order_Detail_pop", "_dialog.nokori_txt", [](const Pro& p) { return orderCounts(p, [](int n) { return fill({{"NN", zen(n)}}); }); }},
        {"Kaiki_pop", "collectBox.in_txt", [](const Pro& p) { return std::vector<Fill>{fill({{"CCC", zen(p.KAIKI_NUMS)}, {"PP", zen(p.KAIKI_NUMS)}})}; }},
        {"NokoriLabel", "in_txt", [](const Pro& p) { return coolingTimes(p, &MyUtil::secToArray); }},
        {"Cooling_pop", "_dialog.time_txt", [](const Pro& p) { return coolingTimes(p, &Cooling_pop::countdown); }},
        // The chapters' date card.
        {"Story_pop", "dateMC._in.date_txt", [](const Pro& p) {
             return each(1, 14, [&](int i) { return fill({{"DATE", MyUtil::Han2Zen(p.mainStoryTitleMasta.getMainStoryDates(i))},
                                                          {"YY", p.mainStoryTitleMasta.getMainStoryYoubi(i)}}); }); }},
        {"Story_pop", "dateMC._in.times_txt", [](const Pro& p) {
             return each(1, 14, [&](int i) { return fill({{"TIME", p.mainStoryTitleMasta.getMainStoryTimes(i)}, {"SEC", "５９秒"}}); }); }},
        // The pop-ups' own lines.
        {"List_pop", "det_txt", [](const Pro&) { return std::vector<Fill>{set(List_pop::LINE_DEFAULT), set(List_pop::LINE_ORDER_32)}; }},
    });
    return table;
}

// --- what the table leaves out --------------------------------------------------------

/** A clip (every field it places) or one named field of it, left out of the check, and why. */
struct Exclusion {
    const char* symbol;
    const char* field; // "" every field of the symbol
    const char* why;
};

const std::vector<Exclusion>& exclusions()
{
    static const std::vector<Exclusion> list = {
        {"TextMasta", "", "the master tables and scripts as data: hidden fields that the loader reads, never shown"},
        // Typed by TextWrite, which breaks a line before it would pass the box's width and
        // scrolls up past the box's last line (ScriptLineStart types every script row in them).
        {"Story_pop", "story_txt", "the chapters' script rows, typed at run time"},
        {"OrderMovie_pop", "story_txt", "the order stories' script rows, typed at run time"},
        {"TalkPlayerBoxIn", "in_txt", "the talks' and wish talks' script rows, typed at run time"},
        {"TalkInBox", "in_txt", "the well's lines of its wish talk, typed at run time from TalkBox_pop's own constants"},
    };
    return list;
}

// --- the fit --------------------------------------------------------------------------

/** The lowest pixel row that any glyph of the field inks, laid out as it is and painted unclipped; -1 when none. */
int inkBottom(const plat::TextField& f)
{
    // The same layout in a taller box (same width, so the same wrap and alignment).
    auto probe = plat::TextField::create();
    probe->copySettingsFrom(f);
    probe->setAutoSize(plat::AutoSize::None);
    probe->setBorder(false);
    probe->setBackground(false);
    probe->setHtmlText(f.htmlText());
    const int w = static_cast<int>(std::ceil(f.width()));
    const int h = static_cast<int>(std::ceil(f.height())) + 400;
    probe->setHeight(h);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    probe->paintContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int bottom = -1;
    for (int y = h - 1; y >= 0 && bottom < 0; --y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w && bottom < 0; ++x)
            if ((row[x] >> 24) > 0x20) bottom = y;
    }
    cairo_surface_destroy(s);
    return bottom;
}

std::string oneLine(std::string t)
{
    for (char& c : t) if (c == '\r' || c == '\n') c = '/';
    return t;
}

void expectFits(const plat::TextField& f, const std::string& where)
{
    const double room = f.width() - 2 * plat::TextField::kGutter;
    EXPECT_LE(f.textWidth(), room) << where << " runs past its right edge: lines " << f.textWidth() << " wide in "
                                   << room << " of room: \"" << oneLine(f.text()) << "\"";
    const int ink = inkBottom(f), box = static_cast<int>(std::ceil(f.height()));
    EXPECT_LT(ink, box) << where << " is cut at its bottom: " << f.numLines() << " lines ink down to row " << ink
                        << " of a box " << box << " high: \"" << oneLine(f.text()) << "\"";
}

using FieldKey = std::pair<std::string, std::string>; // the clip that places a field, the field's name

plat::SymbolLibrary& libraryOf(GameRun& g)
{
    auto* lib = dynamic_cast<plat::SymbolLibrary*>(g.main().host().symbols);
    if (!lib) throw std::runtime_error("the game runs without its symbol library");
    return *lib;
}

/** A row's field in a new instance of its symbol (kept alive by made); null when the art has no such field. */
plat::TextField* rowField(GameRun& g, const Box& box, plat::Ref<plat::DisplayObject>& made)
{
    made = g.main().host().createSymbol(box.symbol);
    auto* root = dynamic_cast<plat::Container*>(made.get());
    return root ? root->findChild<plat::TextField>(box.path) : nullptr;
}

/** The fields that the rows fill, by the clip that places each. */
std::set<FieldKey> filledByRows(GameRun& g)
{
    std::set<FieldKey> filled;
    for (const Box& box : boxes()) {
        plat::Ref<plat::DisplayObject> made;
        if (plat::TextField* f = rowField(g, box, made)) filled.insert({placingSymbol(*f), f->name()});
    }
    return filled;
}

void checkRows(GameRun& g, const std::string& device)
{
    const Pro& pro = *g.main().pro;
    for (const Box& box : boxes()) {
        const std::string where = device + ": " + box.symbol + "." + box.path;
        plat::Ref<plat::DisplayObject> made;
        plat::TextField* f = rowField(g, box, made);
        if (!f) {
            ADD_FAILURE() << where << " names no text field of the art";
            continue;
        }
        const std::string templ = f->htmlText();
        for (const Fill& t : box.texts(pro)) {
            if (t.asMade) {
                // the text the made symbol holds
            } else if (t.tokens.empty()) {
                f->setText(t.text);
            } else {
                f->setHtmlText(TextReplace::fill(templ, t.tokens));
            }
            expectFits(*f, where);
        }
        if (*box.clearOf) {
            plat::DisplayObject* other = f->parent() ? f->parent()->findChild(box.clearOf) : nullptr;
            if (!other) {
                ADD_FAILURE() << where << ": no " << box.clearOf << " beside it";
                continue;
            }
            plat::Rect a = f->getBounds(f->parent()), b = other->getBounds(f->parent());
            EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y)
                << where << " runs under " << box.clearOf;
        }
    }
}

const Exclusion* exclusionOf(const ArtTextField& a)
{
    for (const Exclusion& e : exclusions())
        if (a.symbol == e.symbol && (!*e.field || a.name == e.field)) return &e;
    return nullptr;
}

class TextFit : public testing::TestWithParam<const char*> {};

// The rows with the texts that code puts in, then every other text field of
// the art as it is drawn: every clip's fields on every frame, so a new symbol
// is checked without a new row.
TEST_P(TextFit, EveryTableAndFixedTextFitsItsBox)
{
    GameRunOptions options;
    options.device = GetParam();
    GameRun g(options);
    checkRows(g, GetParam());
    const std::set<FieldKey> filled = filledByRows(g);
    int fixed = 0;
    for (const ArtTextField& a : artTextFields(libraryOf(g))) {
        if (filled.count({a.symbol, a.name}) || exclusionOf(a)) continue;
        ++fixed;
        expectFits(*a.field, std::string(GetParam()) + ": " + a.label());
    }
    EXPECT_GT(fixed, 200) << "the art's fixed texts are walked";
}

INSTANTIATE_TEST_SUITE_P(Devices, TextFit, testing::Values("iOS", "Android", "Linux", "Linux-640x960", "Linux-3x4"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// An exclusion names a field the art still places and that no row checks, so
// the list cannot keep a field out of the check after the art has changed.
TEST(TextFitExclusions, NameFieldsTheArtStillPlacesAndNoRowChecks)
{
    GameRun g;
    const std::set<FieldKey> filled = filledByRows(g);
    const std::vector<ArtTextField> fields = artTextFields(libraryOf(g));
    for (const Exclusion& e : exclusions()) {
        const std::string what = std::string(e.symbol) + (*e.field ? std::string(".") + e.field : std::string());
        EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const ArtTextField& a) { return exclusionOf(a) == &e; }))
            << "the exclusion of " << what << " (" << e.why << ") names no text field of the art";
        if (*e.field) {
            EXPECT_FALSE(filled.count({e.symbol, e.field})) << what << " is checked by a row: drop its exclusion";
        }
    }
}

} // namespace
