/*
 * Loads and checks the master tables at construction, then serves orders, locations, phenomena and
 * scripts by 1-based number. Scripts stay as text until first asked for, and are then parsed once
 * and cached. The rules for phenomena and the order list also read the save data, which has to be
 * attached before they are called. Most number lookups clamp their argument, so an out-of-range
 * number gives the nearest entry.
 */
#include "game/data/Pro.h"

#include "game/data/MasterCheck.h"
#include "game/data/MasterCells.h"
#include "game/data/Savedata.h"
#include "game/frame/Utility.h"
#include "platform/core/Error.h"
#include "platform/display/Container.h"

#include <algorithm>

// A display no taller than the stage gives a difference of 0, never a negative one.
Pro::Pro(MasterTexts textMasta, double displaynHeight)
    : displayDifferHeight(std::max(0.0, displaynHeight - STAGE_HEIGHT))
    , m_textMasta(std::move(textMasta))
{
    // The tables are read in this order, each checked as it is read, so the
    // first broken one is the one reported.
    TextTable sozai = readTable("sozaiMasta");
    MasterCheck::checkSozaiMasta(sozai);
    for (size_t i = 1; i < sozai.size(); ++i) sozaiDataBase.emplace_back(sozai[i]);
    SOZAI_NUMS = static_cast<int>(sozaiDataBase.size()) - 1;

    TextTable orders = readTable("ordermasta");
    // The order check needs SOZAI_NUMS, and later checks need ORDERS_NUM, so these tables cannot
    // be read in another order without losing their limits.
    MasterCheck::checkOrdermasta(orders, SOZAI_NUMS);
    // An empty entry at index 0 lets an order's number be its index.
    m_orders.resize(1);
    for (size_t i = 1; i < orders.size(); ++i) m_orders.push_back(std::make_unique<OrderData>(orders[i]));
    ORDERS_NUM = MasterCells::lineCount(orders);

    TextTable locations = readTable("locateDataMasta");
    MasterCheck::checkLocateDataMasta(locations, SOZAI_NUMS);
    m_locations.resize(1);
    for (int a = 1; a <= AREA_NUMS; ++a) m_locations.emplace_back(locations[a]);

    TextTable steps = readTable("storyOrderMasta");
    MasterCheck::checkStoryOrderMasta(steps, ORDERS_NUM);
    storyOrderMasta = StoryOrderMasta(steps);
    HISTORY_LIMIT = storyOrderMasta.lineCount();

    TextTable unlock = readTable("unlockMasta");
    MasterCheck::checkUnlockMasta(unlock, ORDERS_NUM);
    unlockMasta = UnlockMasta(unlock);

    TextTable titles = readTable("mainStoryTitleMasta");
    MasterCheck::checkMainStoryTitleMasta(titles);
    mainStoryTitleMasta = MainStoryTitleMasta(titles);

    // One extra entry makes the script number the index. The entries stay null until script()
    // fills them.
    m_storyFiles.resize(MAIN_STORY_NUMS + 1);
    m_sideStoryFiles.resize(FIXED_ORDERS_NUM + 1);
    m_wishTalkFiles.resize(FIXED_ORDERS_NUM + 1);

    TextTable kaikis = readTable("kaikiMasta");
    MasterCheck::checkKaikiMasta(kaikis);
    m_kaikis.resize(1);
    for (size_t i = 1; i < kaikis.size(); ++i) m_kaikis.emplace_back(kaikis[i]);
    KAIKI_NUMS = MasterCells::lineCount(kaikis);

    TextTable levels = readTable("LocationLvTableMasta");
    MasterCheck::checkLocationLvTableMasta(levels);
    locationLvMasta = LocationLvMasta(levels);

    TextTable hints = readTable("hintMasta");
    MasterCheck::checkHintMasta(hints);
    hintMasta = HintMasta(hints);

    m_talkFiles.resize(2);
}

Pro::~Pro() = default;

TextTable Pro::readTable(const std::string& field)
{
    TextTable table = MyUtil::textFieldToArrayArray(m_textMasta.text(field), ",");
    // A second read of the same field would throw, since text() no longer finds it.
    m_textMasta.drop(field); // a table's text is not needed once it is read
    return table;
}

const OrderData* Pro::getOrder(int order) const
{
    // Only numbers below 1 give null; a number above the last order gives the last order.
    if (order < 1 || ORDERS_NUM < 1) return nullptr;
    return m_orders[std::min(order, ORDERS_NUM)].get();
}

const LocationDataMasta& Pro::getLocateData(int area) const
{
    return m_locations[std::clamp(area, 1, AREA_NUMS)];
}

const KaikiMasta& Pro::getKaikiMasta(int kaiki) const
{
    return m_kaikis[std::clamp(kaiki, 1, KAIKI_NUMS)];
}

// n indexes the cache unchecked, so callers pass a number already clamped to its size. The first
// call parses the text and drops it, which makes the cached StoryFile the only copy; later calls
// return that same object with whatever state it has.
StoryFile& Pro::script(std::vector<std::unique_ptr<StoryFile>>& cache, const char* prefix, int n)
{
    std::unique_ptr<StoryFile>& entry = cache[n];
    if (!entry) {
        std::string field = prefix + std::to_string(n);
        entry = std::make_unique<StoryFile>(MyUtil::textFieldToArrayArray(m_textMasta.text(field), ","), field);
        m_textMasta.drop(field);
        ++m_parsedScripts;
    }
    return *entry;
}

// The argument is ignored: there is one talk script, kept at index 1.
StoryFile& Pro::getTalkFile(int) { return script(m_talkFiles, "talkFile", 1); }
StoryFile& Pro::getStoryFile(int n) { return script(m_storyFiles, "storyMasta", std::clamp(n, 1, MAIN_STORY_NUMS)); }
StoryFile& Pro::getSideStoryFile(int n) { return script(m_sideStoryFiles, "SideStoryMasta", std::clamp(n, 1, FIXED_ORDERS_NUM)); }
StoryFile& Pro::getWishTalkFile(int n) { return script(m_wishTalkFiles, "wishTalkMasta", std::clamp(n, 1, FIXED_ORDERS_NUM)); }

bool Pro::checkIntercept()
{
    if (interceptFlg) return true; // a pending phenomenon swallows every tap without a new roll
    // A roll of 1 sets the flag, and this method never clears it, so taps stay intercepted until
    // other code resets it.
    if (MyUtil::xGetRandom(1, KAIKI_HASSEI_BUNBO) == 1) {
        interceptFlg = 1;
        return true;
    }
    return false;
}

// Turns use of the save data before it exists into a developer error instead of a null access.
const Savedata& Pro::requireSavedata() const
{
    if (!m_savedata) throw plat::DeveloperError("★ERROR:Savedataが出来る前にセーブデータを使うルールが呼ばれた");
    return *m_savedata;
}

// Lists the phenomena that can occur at a place, in ascending number. Each must meet both its own
// location's level and the total level.
std::vector<int> Pro::getKaikiHasseiArray(int place) const
{
    const Savedata& sd = requireSavedata();
    int totalLv = sd.calcTotalStageLv();
    std::vector<int> out;
    for (int k = 1; k <= KAIKI_NUMS; ++k) {
        const KaikiMasta& m = m_kaikis[k];
        int p = m.getHasseiAreaNo();
        // Only real locations have a level. Other places count as level 0, so a phenomenon there
        // passes only if its required location level is 0 or less.
        int areaLv = p >= 1 && p <= AREA_NUMS ? sd.getNotifyChangeBgFlg(p) : 0;
        bool eligible = areaLv >= m.getJokenAreaLv() && totalLv >= m.getJokenTotalLv();
        // A place below 1 is tied to no location, so such a phenomenon is listed whichever place
        // is asked for.
        if (eligible && (p < 1 || p == place)) out.push_back(k);
    }
    return out;
}

// Works out the whole list as plain data without touching the view. With no open order the title
// stays empty and each slot has material 0.
OrderListState Pro::getOrderListState() const
{
    const Savedata& sd = requireSavedata();
    OrderListState state;
    const OrderData* order = sd.orderNo() ? getOrder(sd.orderNo()) : nullptr;
    if (order) state.title = order->getTitle();
    for (int i = 1; i <= OrderData::SLOTS; ++i) {
        OrderListSlot& slot = state.slots[i];
        slot.material = order ? order->getSozaiIndex(i) : 0;
        int amount = sd.checkItemNecessaryAmount(slot.material);
        // The answer 1 shows the check mark and 0 the counter. Any other answer leaves both flags
        // off, so the slot shows neither.
        if (amount == 1) {
            slot.checkmark = true;
        } else if (amount == 0) {
            slot.counter = true;
            slot.stock = sd.getSozaiStock(slot.material);
            slot.bunbo = order->getSozaiKosuu(i);
        }
    }
    return state;
}

// Sends all three slots each time, including unused ones, so nothing from a previous order stays
// on display.
void Pro::reload_listMC(OrderListView& list) const
{
    OrderListState state = getOrderListState();
    for (int i = 1; i <= OrderData::SLOTS; ++i) list.setOrderSlot(i, state.slots[i]);
    list.setOrderTitle(state.title);
}

std::string Pro::getCharNameColor(std::string_view speaker)
{
    auto has = [&](std::initializer_list<std::string_view> parts) {
        // A rule matches when the speaker contains any one of its parts, so names with additions
        // still match. Only "NONE" must be the whole name.
        return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return speaker.find(p) != std::string_view::npos; });
    };
    // The first rule that matches wins: a speaker naming both a boy and a mother is the boy's colour.
    if (speaker == "NONE") return "#CCCCCC";
    if (has({"青年B", "村人C", "村人F", "お婆さん", "村人B"})) return "#692FB2";
    if (has({"少年"})) return "#99150A";
    if (has({"母"})) return "#0A9796";
    if (has({"父", "女の子"})) return "#0A9360";
    if (has({"井戸"})) return "#999999";
    if (has({"村人D", "男の子", "青年C", "青年A", "村人E"})) return "#2940A0";
    if (has({"影"})) return "#999999";
    // Speakers that match no rule get the same grey as "NONE".
    return "#CCCCCC";
}

// Switches off mouse input for an object and everything below it. As each descendant is disabled
// itself, enabling the top object again would not bring them back. Null is ignored.
void Pro::toEnabled(plat::DisplayObject* mc)
{
    if (!mc) return;
    mc->setMouseEnabled(false);
    if (auto* c = dynamic_cast<plat::Container*>(mc)) {
        c->setMouseChildren(false);
        for (const plat::Ref<plat::DisplayObject>& ch : c->children()) toEnabled(ch.get());
    }
}
