/*
 * Compares tables and scripts with the counts and layouts the game code depends on. The table
 * checks stop at the first problem by throwing through fail or failLine, so later steps can rely
 * on earlier ones having passed. The script checks instead collect their problems in a list, so
 * one run reports them all. The table checks read cells through MasterCells, where a bad number
 * counts as 0, so a range starting at 1 also catches text that is not a number.
 */
#include "game/data/MasterCheck.h"

#include "game/data/KaikiMasta.h"
#include "game/data/MasterCells.h"
#include "game/data/Pro.h"
#include "platform/core/Error.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using MC = MasterCells;

// For problems of a table as a whole, such as a wrong line count, where no single line is to
// blame.
[[noreturn]] void fail(const std::string& field, const std::string& what)
{
    throw plat::DeveloperError("★ERROR:" + field + ": " + what);
}

[[noreturn]] void failLine(const std::string& field, size_t line, const std::string& what)
{
    throw plat::DeveloperError("★ERROR:" + field + " " + std::to_string(line) + "行目: " + what);
}

// The count leaves out slot 0, so the number passed is also the highest column that must exist.
void needCells(const TextTable& t, const std::string& field, size_t line, size_t cells)
{
    if (MC::cellCount(t[line]) < cells) failLine(field, line, "列が足りない（" + std::to_string(cells) + "列必要）");
}

// Lookups go by position, not by the stored number, so a swapped or missing line would silently
// give another entry's data. This ties the number in column 1 to the position.
void needNo(const TextTable& t, const std::string& field, size_t line, int id)
{
    if (MC::cellInt(t[line], 1) != id) failLine(field, line, "1列目の番号が" + std::to_string(id) + "ではない");
}

// Both bounds are allowed values; the message shows the value found and the two limits.
void needRange(const std::string& field, size_t line, int v, int lo, int hi, const std::string& what)
{
    if (v < lo || v > hi)
        failLine(field, line, what + "が範囲外（" + std::to_string(v) + "、" + std::to_string(lo) + "～" + std::to_string(hi) + "）");
}

} // namespace

void MasterCheck::checkSozaiMasta(const TextTable& t)
{
    const std::string f = "sozaiMasta";
    if (MC::lineCount(t) - 1 != Pro::FIXED_SOZAI_NUMS) fail(f, "const値の素材数とデータの素材数が違う");
    for (size_t l = 2; l < t.size(); ++l) {
        int material = static_cast<int>(l) - 1;
        needCells(t, f, l, 5);
        needNo(t, f, l, material);
        // Field object k of location a yields material (a - 1) * 3 + k.
        int home = (material - 1) / Pro::OBJECTS_PER_AREA + 1;
        // With three objects per location, materials 1 to 3 give home 1 and material 4 gives (4 -
        // 1) / 3 + 1 = 2.
        if (MC::cellInt(t[l], 4) != home) failLine(f, l, "素材の場所が" + std::to_string(home) + "ではない");
        needRange(f, l, MC::cellInt(t[l], 5), 1, 99999999, "冷却秒数");
    }
}

// sozaiNums is the upper limit for material ids, so the material table has to be read before this
// check.
void MasterCheck::checkOrdermasta(const TextTable& t, int sozaiNums)
{
    const std::string f = "ordermasta";
    if (MC::lineCount(t) != Pro::FIXED_ORDERS_NUM) fail(f, "const値の依頼数とデータの依頼数が違う");
    for (size_t l = 1; l < t.size(); ++l) {
        const TextRow& r = t[l];
        needCells(t, f, l, 13);
        needNo(t, f, l, static_cast<int>(l));
        // OrderData searches only as many slots as there are kinds. With materials 5, 0, 7 it
        // would count two kinds and never look at slot 3, so filled slots must come first.
        bool gap = false;
        int kinds = 0;
        for (int s = 0; s < 3; ++s) {
            // Material and count alternate: slots 0, 1 and 2 of this loop read columns 4 and 5, 6
            // and 7, 8 and 9.
            int material = MC::cellInt(r, 4 + 2 * s);
            int count = MC::cellInt(r, 5 + 2 * s);
            if (material == 0) {
                if (count != 0) failLine(f, l, "使わない素材の個数は0");
                gap = true;
                continue;
            }
            if (gap) failLine(f, l, "使う素材は前の枠から詰める");
            needRange(f, l, material, 1, sozaiNums, "素材の番号");
            needRange(f, l, count, 1, 999, "素材の個数");
            ++kinds;
        }
        if (kinds == 0) failLine(f, l, "素材が一つも無い");
        needRange(f, l, MC::cellInt(r, 10), 0, 9999, "必要なクリア回数");
        int must = MC::cellInt(r, 11);
        // 0 passes because it means no earlier order is required.
        needRange(f, l, must, 0, Pro::FIXED_ORDERS_NUM, "前提の依頼");
        // An order that waits for its own delivery could never be unlocked.
        if (must == static_cast<int>(l)) failLine(f, l, "前提の依頼が自分自身");
        needRange(f, l, MC::cellInt(r, 12), 0, 23, "時");
        needRange(f, l, MC::cellInt(r, 13), 0, 59, "分");
    }
}

void MasterCheck::checkLocateDataMasta(const TextTable& t, int sozaiNums)
{
    const std::string f = "locateDataMasta";
    // Extra lines are tolerated: the loop below checks only the first AREA_NUMS lines, and Pro
    // loads no more than those.
    if (MC::lineCount(t) < Pro::AREA_NUMS) fail(f, "const値のエリア数とデータのエリア数が違う");
    for (int a = 1; a <= Pro::AREA_NUMS; ++a) {
        needCells(t, f, a, 3);
        needNo(t, f, a, a);
        // The list has no fixed length. A row that ends at column 3 gives an empty list, which
        // then fails on the location's first own material.
        std::vector<int> pops = MC::cellInts(t[a], 4);
        for (int m : pops) needRange(f, a, m, 1, sozaiNums, "素材の番号");
        for (int k = 1; k <= Pro::OBJECTS_PER_AREA; ++k) {
            // Location 2 with three objects must list materials 4, 5 and 6; materials of other
            // locations may stand beside them.
            int own = (a - 1) * Pro::OBJECTS_PER_AREA + k;
            if (std::find(pops.begin(), pops.end(), own) == pops.end())
                failLine(f, a, "この場所の素材" + std::to_string(own) + "が一覧に無い");
        }
    }
}

void MasterCheck::checkStoryOrderMasta(const TextTable& t, int ordersNum)
{
    const std::string f = "storyOrderMasta";
    if (MC::lineCount(t) != Pro::FIXED_HISTORY_LIMIT) fail(f, "const値のストーリー数とデータのストーリー数が違う");
    for (size_t l = 1; l < t.size(); ++l) {
        needNo(t, f, l, static_cast<int>(l));
        // No column check is needed first, because a short row simply gives a list with fewer than
        // three orders.
        std::vector<int> orders = MC::cellInts(t[l], 2);
        if (orders.size() < 3) failLine(f, l, "依頼が3つ無い");
        for (int o : orders) needRange(f, l, o, 1, ordersNum, "依頼の番号");
    }
}

void MasterCheck::checkUnlockMasta(const TextTable& t, int ordersNum)
{
    const std::string f = "unlockMasta";
    if (MC::lineCount(t) != Pro::AREA_NUMS) fail(f, "const値のエリア数とデータのエリア数が違う");
    for (size_t l = 1; l < t.size(); ++l) {
        needNo(t, f, l, static_cast<int>(l));
        // Locations 1 and 2 are open from the start; their rules are never consulted.
        if (l <= 2) continue;
        // Three columns guarantee at least one order in the list that starts at column 3.
        needCells(t, f, l, 3);
        for (int o : MC::cellInts(t[l], 3)) needRange(f, l, o, 1, ordersNum, "依頼の番号");
    }
}

void MasterCheck::checkMainStoryTitleMasta(const TextTable& t)
{
    const std::string f = "mainStoryTitleMasta";
    // Lines beyond MAIN_STORY_NUMS are accepted and not checked, though the title table still
    // loads them.
    if (MC::lineCount(t) < Pro::MAIN_STORY_NUMS) fail(f, "const値のメインストーリー数とデータのメインストーリー数が違う");
    for (int n = 1; n <= Pro::MAIN_STORY_NUMS; ++n) {
        needCells(t, f, n, 5);
        needNo(t, f, n, n);
    }
}

void MasterCheck::checkKaikiMasta(const TextTable& t)
{
    const std::string f = "kaikiMasta";
    if (MC::lineCount(t) != Pro::FIXED_KAIKI_NUMS) fail(f, "const値の怪奇現象数とデータの怪奇現象数が違う");
    // Phenomena performed by a stage, the mask clip or the bag must name that host's place.
    static const std::map<int, int> hosted = {{4, PlaceCode::BAG}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {16, 6}, {18, 8}, {19, 9}};
    for (size_t l = 1; l < t.size(); ++l) {
        const TextRow& r = t[l];
        needCells(t, f, l, 8);
        needNo(t, f, l, static_cast<int>(l));
        int place = MC::cellInt(r, 3);
        if (!PlaceCode::isValid(place)) failLine(f, l, "場所コード" + std::to_string(place) + "は使えない");
        // The line number is the phenomenon's number, confirmed by needNo above, so it can serve
        // as the key. Phenomena absent from the map may use any valid place.
        auto h = hosted.find(static_cast<int>(l));
        if (h != hosted.end() && place != h->second)
            failLine(f, l, "この怪奇現象の場所は" + std::to_string(h->second) + "でないといけない");
        needRange(f, l, MC::cellInt(r, 7), 0, 1, "ライトのフラグ");
    }
}

void MasterCheck::checkLocationLvTableMasta(const TextTable& t)
{
    const std::string f = "LocationLvTableMasta";
    if (MC::lineCount(t) < Pro::AREA_NUMS) fail(f, "const値のエリア数とデータのエリア数が違う");
    for (int a = 1; a <= Pro::AREA_NUMS; ++a) {
        needCells(t, f, a, 6);
        needNo(t, f, a, a);
        int to2 = MC::cellInt(t[a], 5), to3 = MC::cellInt(t[a], 6);
        // getMustExp uses 0 for "no threshold", so a real one starts at 1. The second must be
        // larger: 10 and 30 pass, 10 and 10 do not.
        if (to2 < 1 || to3 <= to2) failLine(f, a, "レベルの閾値は 1 ≦ レベル2 < レベル3");
    }
}

void MasterCheck::checkHintMasta(const TextTable& t)
{
    const std::string f = "hintMasta";
    if (MC::lineCount(t) < Pro::AREA_NUMS) fail(f, "const値のエリア数とデータのエリア数が違う");
    // Unlike the other checks that allow extra lines, this one also checks each extra line.
    for (size_t l = 1; l < t.size(); ++l) {
        needCells(t, f, l, 4);
        needNo(t, f, l, static_cast<int>(l));
    }
}

const std::vector<std::string>& MasterCheck::ambientLoops()
{
    static const std::vector<std::string> loops = {"telephone", "river", "night", "wind"};
    return loops;
}

const std::vector<std::string>& MasterCheck::unstoppableLoops()
{
    static const std::vector<std::string> loops = {"typing", "zizou", "calling", "mokugyo", "train", "twilight", "water_loop"};
    return loops;
}

// The names must match those Pro builds from prefix and number when it opens a script, or a script
// could pass here and still be missing in play.
std::vector<std::string> MasterCheck::scriptFieldNames()
{
    std::vector<std::string> names = {"talkFile1"};
    for (int n = 1; n <= Pro::MAIN_STORY_NUMS; ++n) names.push_back("storyMasta" + std::to_string(n));
    for (int n = 1; n <= Pro::FIXED_ORDERS_NUM; ++n) names.push_back("SideStoryMasta" + std::to_string(n));
    for (int n = 1; n <= Pro::FIXED_ORDERS_NUM; ++n) names.push_back("wishTalkMasta" + std::to_string(n));
    return names;
}

std::vector<std::string> MasterCheck::checkScript(const TextTable& rows, const std::string& field, bool orderStory)
{
    std::vector<std::string> problems;
    if (MC::lineCount(rows) < 1) problems.push_back("★ERROR:" + field + ": 行が無い");
    // Ambient loops started and not yet stopped at the current row. As a set, it reports a loop
    // started twice only once.
    std::set<std::string> playing;
    for (size_t l = 1; l < rows.size(); ++l) {
        // A short row is noted but does not end the scan, so later rows are still checked.
        if (MC::cellCount(rows[l]) < 11)
            problems.push_back("★ERROR:" + field + " " + std::to_string(l) + "行目: 列が足りない（11列必要）");
        // The sound name is in slot 12, one past the 11 required cells, so a row without it plays
        // no sound.
        if (rows[l].size() <= 12) continue;
        const std::string& se = rows[l][12];
        auto among = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), se) != v.end(); };
        // One "stop" ends all ambient loops together: after "river", "wind", "stop", nothing is
        // left to report.
        if (se == "stop") playing.clear();
        else if (among(ambientLoops())) playing.insert(se);
        else if (orderStory && among(unstoppableLoops()))
            problems.push_back("★ERROR:" + field + " " + std::to_string(l) + "行目: 「" + se + "」はstopで止まらないループ");
    }
    // Other scripts may end with a loop still playing, so leftovers count only for order stories.
    if (orderStory)
        for (const std::string& loop : playing)
            problems.push_back("★ERROR:" + field + ": 環境音「" + loop + "」を最後に止めていない");
    // The order story player gives row 6 of orders 6 and 9 its flash.
    if ((field == "SideStoryMasta6" || field == "SideStoryMasta9") && MC::lineCount(rows) < 6)
        problems.push_back("★ERROR:" + field + ": 6行目が無い");
    return problems;
}

std::vector<std::string> MasterCheck::checkScripts(const MasterTexts& textMasta)
{
    std::vector<std::string> problems;
    for (const std::string& field : scriptFieldNames()) {
        if (!textMasta.has(field)) {
            problems.push_back("★ERROR:TextMastaにテキストフィールド「" + field + "」が無い");
            // text() would throw for a missing field and end the run, so the field is reported and
            // skipped.
            continue;
        }
        // The text is only read, not dropped as Pro does, so the same MasterTexts can still be
        // used afterwards.
        TextTable rows = MyUtil::textFieldToArrayArray(textMasta.text(field), ",");
        bool orderStory = field.rfind("SideStoryMasta", 0) == 0;
        for (std::string& p : checkScript(rows, field, orderStory)) problems.push_back(std::move(p));
    }
    return problems;
}
