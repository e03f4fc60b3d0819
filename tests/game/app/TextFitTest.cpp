// Every box that shows a table's or a script's text, and every pop-up's own
// fixed text, holds each of its texts whole on every device: no line runs
// past the right edge and no glyph is drawn below the bottom.
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/frame/TextReplace.h"
#include "game/phenomena/Kaiki_pop.h"
#include "game/popups/Break_pop.h"
#include "game/popups/List_pop.h"
#include "platform/display/Container.h"
#include "platform/host/Application.h"
#include "platform/text/TextField.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

/** One text for a box: set as it is, filled into the box's template, or the art's own text. */
struct Fill {
    std::string text;
    std::map<std::string, std::string> tokens;
    bool asDrawn = false;
};

struct Box {
    const char* symbol; // the library symbol the box lives in
    const char* path;   // the field's instance path as the code reads it; "" every text field in the symbol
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
std::vector<Fill> asDrawn(const Pro&) { return {Fill{"", {}, true}}; }

std::vector<Fill> concat(std::vector<Fill> a, const std::vector<Fill>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Box>& boxes()
{
    static const std::vector<Box> table = {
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
        // The pop-ups' fixed texts.
        {"List_pop", "det_txt", [](const Pro&) { return std::vector<Fill>{set(List_pop::LINE_DEFAULT), set(List_pop::LINE_ORDER_32)}; }},
        {"Push_pop", "", asDrawn},
        {"Review_yudo_pop", "", asDrawn},
        {"Bag_pop", "", asDrawn},
        {"Diary_pop", "", asDrawn},
        {"FindItem_pop", "", asDrawn},
        {"Order_Detail_pop", "", asDrawn},
        {"Wish_pop", "", asDrawn},
        {"List_pop", "", asDrawn},
        {"Order_Rect_pop", "", asDrawn},
        {"Story_pop", "", asDrawn},
        {"OrderMovie_pop", "", asDrawn},
        {"Talk_pop", "", asDrawn},
        {"Order_Talk_pop", "", asDrawn},
        {"Break_pop", "", asDrawn},
        {"Unlock_pop", "", asDrawn},
        {"Cleared_pop", "", asDrawn},
        {"Dokuhaku_pop", "", asDrawn},
        {"Cooling_pop", "", asDrawn},
        {"Hint_pop", "", asDrawn},
        {"MuraHint_pop", "", asDrawn},
        {"Kaiki_pop", "", asDrawn},
        {"Joken_pop", "", asDrawn},
        {"KaikiRegist_pop", "", asDrawn},
        {"CollectKaiki_pop", "", asDrawn},
        {"Except_pop", "", asDrawn},
        {"Setting_pop", "", asDrawn},
        {"Reset_pop", "", asDrawn},
        {"TalkBox_pop", "", asDrawn},
        {"Check_pop", "", asDrawn},
        {"Trush_pop", "", asDrawn},
        {"Qualified_pop", "", asDrawn},
    };
    return table;
}

// --- the fit --------------------------------------------------------------------------

/** Whether any glyph of the field, laid out as it is, is drawn below its box. */
bool inkBelowBox(const plat::TextField& f)
{
    // The same layout in a taller box (same width, so the same wrap and alignment), painted unclipped below.
    auto probe = plat::TextField::create();
    probe->copySettingsFrom(f);
    probe->setAutoSize(plat::AutoSize::None);
    probe->setBorder(false);
    probe->setBackground(false);
    probe->setHtmlText(f.htmlText());
    const int w = static_cast<int>(std::ceil(f.width()));
    const int below = static_cast<int>(std::ceil(f.height()));
    probe->setHeight(below + 400);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, below + 400);
    cairo_t* cr = cairo_create(s);
    probe->paintContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    bool ink = false;
    for (int y = below; y < below + 400 && !ink; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w && !ink; ++x) ink = (row[x] >> 24) > 0x20;
    }
    cairo_surface_destroy(s);
    return ink;
}

void collectFields(plat::DisplayObject& o, std::vector<plat::TextField*>& out)
{
    if (auto* t = dynamic_cast<plat::TextField*>(&o)) out.push_back(t);
    if (auto* c = dynamic_cast<plat::Container*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) collectFields(*c->getChildAt(i), out);
}

/** The instance path of a field inside root, as the code would name it. */
std::string pathIn(const plat::DisplayObject& root, const plat::DisplayObject& f)
{
    std::string path = f.name().empty() ? "(unnamed text)" : f.name();
    for (const plat::DisplayObject* o = f.parent(); o && o != &root; o = o->parent())
        path = o->name() + "." + path;
    return path;
}

/** Whether a row of the table fills this field: its text is then not the art's own. */
bool filledByCode(const char* symbol, const std::string& path)
{
    for (const Box& b : boxes())
        if (std::string(b.symbol) == symbol && path == b.path) return true;
    return false;
}

void expectFits(const plat::TextField& f, const std::string& where, const std::string& text)
{
    EXPECT_LE(f.textWidth(), f.width() - 2 * plat::TextField::kGutter) << where << " runs past its right edge: \"" << text << "\"";
    EXPECT_FALSE(inkBelowBox(f)) << where << " is cut at its bottom (" << f.numLines() << " lines): \"" << text << "\"";
}

class TextFit : public testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryTableAndFixedTextFitsItsBox)
{
    GameRunOptions options;
    options.device = GetParam();
    GameRun g(options);
    const Pro& pro = *g.main().pro;
    for (const Box& box : boxes()) {
        const std::string where = std::string(GetParam()) + ": " + box.symbol + (*box.path ? std::string(".") + box.path : std::string());
        plat::Ref<plat::DisplayObject> made = g.main().host().createSymbol(box.symbol);
        auto* root = dynamic_cast<plat::Container*>(made.get());
        ASSERT_NE(root, nullptr) << where;
        std::vector<plat::TextField*> fields;
        if (*box.path) {
            auto* f = root->findChild<plat::TextField>(box.path);
            ASSERT_NE(f, nullptr) << where;
            fields.push_back(f);
        } else {
            collectFields(*root, fields);
        }
        for (plat::TextField* f : fields) {
            const std::string templ = f->htmlText();
            for (const Fill& t : box.texts(pro)) {
                if (t.asDrawn) {
                    const std::string path = pathIn(*root, *f);
                    if (!filledByCode(box.symbol, path)) expectFits(*f, where + "." + path, f->text());
                    continue;
                }
                if (t.tokens.empty()) f->setText(t.text);
                else f->setHtmlText(TextReplace::fill(templ, t.tokens));
                expectFits(*f, where, f->text());
            }
        }
        if (*box.clearOf) {
            plat::DisplayObject* f = fields.front();
            plat::DisplayObject* other = f->parent() ? f->parent()->findChild(box.clearOf) : nullptr;
            ASSERT_NE(other, nullptr) << where << " beside " << box.clearOf;
            plat::Rect a = f->getBounds(f->parent()), b = other->getBounds(f->parent());
            EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y)
                << where << " runs under " << box.clearOf;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, TextFit, testing::Values("iOS", "Android", "Linux", "Linux-640x960", "Linux-3x4"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
