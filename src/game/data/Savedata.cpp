/*
 * Holds the game state in memory and moves it to and from the store's record. The constructor
 * first completes the record with fillDefaults, so that _load and _save find each array present
 * and long enough, and then _load copies the record into the members. Accessors touch only the
 * members, with indexes clamped into the tables. _save writes the members back, flushes and loads
 * again. A change made through a setter therefore lasts only once it is saved; a bare _load before
 * that puts the recorded value back.
 */
#include "game/data/Savedata.h"

#include "game/data/HeldCount.h"
#include "game/data/Pro.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using plat::StoreValue;

// Game keys, written by _save.
const char* const K_FIRST_TALK = "firstTalkFlg";
// These strings are the names under which existing saves hold their data. With a changed string,
// fillDefaults would find the key missing and the player would start again from its default.
const char* const K_ORDER_NO = "orderNo";
const char* const K_STOCKS = "sozai_stocks";
const char* const K_CLEARED_POP = "memento_cleared_pop_flg";
const char* const K_HAVE_ITEM = "haveItemLogs";
const char* const K_NEW_ITEM_VIEW = "newItemViewLogs";
const char* const K_AREA_KAIHOU = "areaKaihouArray";
const char* const K_OBJECT_TIME = "areaObjectTimeArray";
// Holds the stage levels. Unlike the other int arrays its default is 1, both when filled and when
// read.
const char* const K_STAGE_LV = "notifyAreaChangedArray";
const char* const K_HISTORY = "historyLogArray";
const char* const K_STORY_PLAYED = "mementoStoryPlayedFlg";
const char* const K_MAIN_STORY_CLEAR = "mainStoryClearList";
const char* const K_ORDER_CLEAR = "orderClearList";
const char* const K_KAIKI_LOG = "kaikiLogArray";
const char* const K_CLEAR_CNT = "clear_cnt";
// Application keys this object reads or writes.
const char* const K_REV_YUDO = "rev_yudoFlg";
const char* const K_OP = "op";

// A number outside the int range becomes 0 and is not cut to the nearest limit: 3000000000 reads
// 0, not INT_MAX.
int toInt(const StoreValue& v)
{
    int64_t i = v.asInt(0);
    return i > INT_MAX || i < INT_MIN ? 0 : static_cast<int>(i);
}

// NaN and infinity become 0, which stands for "never broken", so the cooling arithmetic always
// starts from a finite time.
double toMs(const StoreValue& v)
{
    double d = v.asNumber(0);
    return std::isfinite(d) ? d : 0.0;
}

// A missing key and a value of another type both give an empty array, so callers need only check
// the size.
StoreValue::Array arrayOf(const plat::PersistentStore& so, const char* key)
{
    std::optional<StoreValue> v = so.get(key);
    return v && v->isArray() ? v->asArray() : StoreValue::Array{};
}

/** Elements 0..n-1 of an int array key; a missing element reads def, one that is not a number 0. */
std::vector<int> readInts(const plat::PersistentStore& so, const char* key, size_t n, int def)
{
    StoreValue::Array a = arrayOf(so, key);
    std::vector<int> out(n, def);
    for (size_t i = 0; i < n && i < a.size(); ++i) out[i] = toInt(a[i]);
    return out;
}

/** Writes elements from..v.size()-1, keeping any element beyond them (a store written with larger counts). */
void writeInts(plat::PersistentStore& so, const char* key, const std::vector<int>& v, size_t from = 0)
{
    // Starts from the stored array, not from v, because that is what keeps the elements beyond v
    // and those before from.
    StoreValue::Array a = arrayOf(so, key);
    if (a.size() < v.size()) a.resize(v.size(), StoreValue(0));
    for (size_t i = from; i < v.size(); ++i) a[i] = StoreValue(v[i]);
    so.set(key, StoreValue(std::move(a)));
}

void fillInt(plat::PersistentStore& so, const char* key)
{
    std::optional<StoreValue> v = so.get(key);
    // An array under a scalar key is replaced by 0. Any other existing value stays in the record,
    // and toInt deals with it on reading.
    if (!v || v->isArray()) so.set(key, StoreValue(0));
}

// Leaves an array of n or more elements alone and only appends to a shorter one: with 5 stored
// elements and n = 11, the five stay and six of def follow. A value that is not an array is
// replaced as a whole.
void fillInts(plat::PersistentStore& so, const char* key, size_t n, int def)
{
    std::optional<StoreValue> v = so.get(key);
    if (v && v->isArray() && v->asArray().size() >= n) return;
    StoreValue::Array a = v && v->isArray() ? v->asArray() : StoreValue::Array{};
    a.resize(std::max(a.size(), n), StoreValue(def));
    so.set(key, StoreValue(std::move(a)));
}

} // namespace

// The order matters: _load relies on the arrays that fillDefaults completes. The hooks are already
// in place, since _load may call onFirstProgress from within this constructor. Hit points are set
// up only here, so they start at 0 (full) in each run and no load or reset touches them.
Savedata::Savedata(Pro& pro, plat::PersistentStore& so, Hooks hooks)
    : m_pro(pro)
    , m_so(so)
    , m_hooks(std::move(hooks))
{
    fillDefaults();
    m_hp.assign(Pro::AREA_NUMS + 1, {});
    m_pro.setSavedata(this);
    _load();
}

Savedata::~Savedata()
{
    // The registry is cleared only if it still points here, so destroying an old object does not
    // unhook a newer one that has registered since.
    if (m_pro.savedata() == this) m_pro.setSavedata(nullptr);
}

void Savedata::fillDefaults()
{
    // Tables are indexed from 1, hence one element more than the count throughout.
    const size_t sozai = static_cast<size_t>(m_pro.SOZAI_NUMS) + 1;
    const size_t areas = Pro::AREA_NUMS + 1;
    fillInt(m_so, K_FIRST_TALK);
    fillInt(m_so, K_ORDER_NO);
    fillInts(m_so, K_STOCKS, sozai, 0);
    fillInt(m_so, K_CLEARED_POP);
    fillInts(m_so, K_HAVE_ITEM, sozai, 0);
    fillInts(m_so, K_NEW_ITEM_VIEW, sozai, 0);
    fillInts(m_so, K_AREA_KAIHOU, areas, 0);
    fillInts(m_so, K_STAGE_LV, areas, 1);
    fillInts(m_so, K_HISTORY, static_cast<size_t>(m_pro.HISTORY_LIMIT) + 1, 0);
    fillInt(m_so, K_STORY_PLAYED);
    fillInts(m_so, K_MAIN_STORY_CLEAR, MAIN_STORY_NUMS + 1, 0);
    fillInts(m_so, K_ORDER_CLEAR, static_cast<size_t>(m_pro.ORDERS_NUM) + 1, 0);
    fillInts(m_so, K_KAIKI_LOG, static_cast<size_t>(m_pro.KAIKI_NUMS) + 1, 0);
    fillInt(m_so, K_CLEAR_CNT);

    // Break times: 11 inner arrays of 4 reals.
    StoreValue::Array times = arrayOf(m_so, K_OBJECT_TIME);
    // Tracks whether anything had to be added, so that a complete record is not written again.
    bool changed = !m_so.has(K_OBJECT_TIME) || times.size() < areas;
    times.resize(std::max(times.size(), areas));
    for (size_t a = 0; a < areas; ++a) {
        StoreValue::Array inner = times[a].isArray() ? times[a].asArray() : StoreValue::Array{};
        // A complete inner array is kept as it is; a short one is extended with 0.0, and an entry
        // that is not an array becomes four zeros.
        if (times[a].isArray() && inner.size() >= OBJECT_NUMS + 1) continue;
        inner.resize(std::max(inner.size(), size_t(OBJECT_NUMS + 1)), StoreValue(0.0));
        times[a] = StoreValue(std::move(inner));
        changed = true;
    }
    if (changed) m_so.set(K_OBJECT_TIME, StoreValue(std::move(times)));

    if (!m_so.has(K_REV_YUDO)) m_so.set(K_REV_YUDO, StoreValue(0));

    // Locations 1 and 2 are open from the first start.
    StoreValue::Array kaihou = arrayOf(m_so, K_AREA_KAIHOU);
    bool raised = false;
    for (size_t a : {size_t(1), size_t(2)})
        if (toInt(kaihou[a]) == 0) {
            // Only a state of 0 is raised; any other value stays. Indexes 1 and 2 exist because
            // fillInts has already extended this array above.
            kaihou[a] = StoreValue(1);
            raised = true;
        }
    if (raised) m_so.set(K_AREA_KAIHOU, StoreValue(std::move(kaihou)));
}

void Savedata::_load()
{
    const size_t sozai = static_cast<size_t>(m_pro.SOZAI_NUMS) + 1;
    const size_t areas = Pro::AREA_NUMS + 1;
    // A negative stored order reads as 0, the same rule as in setOrderNo.
    m_orderNo = std::max(0, toInt(m_so.get(K_ORDER_NO).value_or(0)));
    m_clearCnt = toInt(m_so.get(K_CLEAR_CNT).value_or(0));
    m_mementoClearedPopFlg = toInt(m_so.get(K_CLEARED_POP).value_or(0));
    m_firstTalkFlg = toInt(m_so.get(K_FIRST_TALK).value_or(0));
    m_mementoStoryPlayedFlg = toInt(m_so.get(K_STORY_PLAYED).value_or(0));

    m_kaikiLog = readInts(m_so, K_KAIKI_LOG, static_cast<size_t>(m_pro.KAIKI_NUMS) + 1, 0);
    m_sozaiStocks = readInts(m_so, K_STOCKS, sozai, 0);
    m_haveItemLogs = readInts(m_so, K_HAVE_ITEM, sozai, 0);
    m_newItemViewLogs = readInts(m_so, K_NEW_ITEM_VIEW, sozai, 0);
    m_areaKaihou = readInts(m_so, K_AREA_KAIHOU, areas, 0);
    m_notifyAreaChanged = readInts(m_so, K_STAGE_LV, areas, 1);

    StoreValue::Array times = arrayOf(m_so, K_OBJECT_TIME);
    // Starts from all zeros, so whatever the record lacks reads as never broken.
    m_areaObjectTime.assign(areas, {});
    for (size_t a = 0; a < areas && a < times.size(); ++a) {
        const StoreValue::Array& inner = times[a].asArray();
        for (size_t k = 0; k <= OBJECT_NUMS && k < inner.size(); ++k) m_areaObjectTime[a][k] = toMs(inner[k]);
    }

    m_history = readInts(m_so, K_HISTORY, static_cast<size_t>(m_pro.HISTORY_LIMIT) + 1, 0);
    m_history[0] = 0; // only steps 1..HISTORY_LIMIT are kept
    m_orderClear = readInts(m_so, K_ORDER_CLEAR, static_cast<size_t>(m_pro.ORDERS_NUM) + 1, 0);
    m_mainStoryClear = readInts(m_so, K_MAIN_STORY_CLEAR, MAIN_STORY_NUMS + 1, 0);

    // Must come after the history is read and before the progress test below, which uses the step.
    // The last non-zero entry decides: with entries 1 to 3 filled the step is 4.
    recomputeStoryStep();

    // The first progress (a clear or a delivery) switches the interstitial on
    // for good; the next flush stores the switch.
    if (m_so.getInt(K_OP) == 0 && (m_clearCnt > 0 || m_storyStep > 1)) {
        // Set before the hook is called. With the key no longer 0, later loads skip this branch,
        // so the hook does not run again.
        m_so.set(K_OP, StoreValue(1));
        if (m_hooks.onFirstProgress) m_hooks.onFirstProgress();
    }
}

void Savedata::_save(const std::string& label)
{
    (void)label; // names the cause for the developer; neither shown nor stored
    m_so.set(K_CLEAR_CNT, StoreValue(m_clearCnt));
    m_so.set(K_ORDER_NO, StoreValue(m_orderNo));
    m_so.set(K_CLEARED_POP, StoreValue(m_mementoClearedPopFlg));
    m_so.set(K_FIRST_TALK, StoreValue(m_firstTalkFlg));
    m_so.set(K_STORY_PLAYED, StoreValue(m_mementoStoryPlayedFlg));

    writeInts(m_so, K_KAIKI_LOG, m_kaikiLog);
    writeInts(m_so, K_STOCKS, m_sozaiStocks);
    writeInts(m_so, K_HAVE_ITEM, m_haveItemLogs);
    writeInts(m_so, K_NEW_ITEM_VIEW, m_newItemViewLogs);
    writeInts(m_so, K_AREA_KAIHOU, m_areaKaihou);
    writeInts(m_so, K_STAGE_LV, m_notifyAreaChanged);

    // Merges into the stored table so that extra locations or extra inner elements in the record
    // survive the save.
    StoreValue::Array times = arrayOf(m_so, K_OBJECT_TIME);
    times.resize(std::max(times.size(), m_areaObjectTime.size()));
    for (size_t a = 0; a < m_areaObjectTime.size(); ++a) {
        StoreValue::Array inner = times[a].asArray();
        inner.resize(std::max(inner.size(), size_t(OBJECT_NUMS + 1)), StoreValue(0.0));
        for (size_t k = 0; k <= OBJECT_NUMS; ++k) {
            double ms = m_areaObjectTime[a][k];
            // A non-finite time is stored as 0, and the load at the end brings that 0 into memory
            // too.
            inner[k] = StoreValue(std::isfinite(ms) ? ms : 0.0);
        }
        times[a] = StoreValue(std::move(inner));
    }
    m_so.set(K_OBJECT_TIME, StoreValue(std::move(times)));

    // Starts at 1, so the stored element 0 is left alone; _load ignores it and sets entry 0 to 0.
    writeInts(m_so, K_HISTORY, m_history, 1);
    writeInts(m_so, K_ORDER_CLEAR, m_orderClear);
    writeInts(m_so, K_MAIN_STORY_CLEAR, m_mainStoryClear);

    m_so.flush(); // a refused write is traced by the store; the game goes on
    // Reading back recomputes the story step and makes the first-progress test on the values just
    // saved. It runs after the flush, so a switch set here waits for the next flush.
    _load();
}

void Savedata::_saveNewItemLog()
{
    // Touches this one array only. A full _load here would overwrite other members whose changes
    // are not yet saved.
    writeInts(m_so, K_NEW_ITEM_VIEW, m_newItemViewLogs);
    m_newItemViewLogs = readInts(m_so, K_NEW_ITEM_VIEW, static_cast<size_t>(m_pro.SOZAI_NUMS) + 1, 0);
}

void Savedata::_saveOnChudan() { _save("中断・終了時のセーブ"); }

void Savedata::toHistoryReset()
{
    // Clears what belongs to one playthrough. Lifetime totals, delivered orders, cleared stories,
    // unlocked locations, stage levels and the clear count carry over. The step comes out as 1,
    // since no history entry is left.
    std::fill(m_history.begin(), m_history.end(), 0);
    m_mementoStoryPlayedFlg = 0;
    m_orderNo = 0;
    for (auto& objects : m_areaObjectTime) objects.fill(0.0);
    m_firstTalkFlg = 0;
    std::fill(m_sozaiStocks.begin(), m_sozaiStocks.end(), 0);
    recomputeStoryStep();
}

// --- accessors -----------------------------------------------------------------

int Savedata::material(int m, int lo) const { return std::clamp(m, lo, std::max(lo, m_pro.SOZAI_NUMS)); }
// The casts give std::clamp three arguments of one type. Location 0 becomes 1, and a number past
// the end becomes the last location.
int Savedata::areaIndex(int area) const { return std::clamp(area, 1, static_cast<int>(Pro::AREA_NUMS)); }
int Savedata::objectIndex(int object) const { return std::clamp(object, 1, static_cast<int>(OBJECT_NUMS)); }

void Savedata::setOrderNo(int order) { m_orderNo = std::max(0, order); }

// Order 0 would read entry 1 here, which is why checkContainHistory answers for 0 before asking.
int Savedata::getOrderClearList(int order) const { return m_orderClear[std::clamp(order, 1, m_pro.ORDERS_NUM)]; }
void Savedata::setOrderClearList(int order, int state) { m_orderClear[std::clamp(order, 1, m_pro.ORDERS_NUM)] = state; }

int Savedata::getMainStoryClearFlg(int n) const { return m_mainStoryClear[std::clamp(n, 1, MAIN_STORY_NUMS)]; }
void Savedata::setMainStoryClearFlg(int n, int state) { m_mainStoryClear[std::clamp(n, 1, MAIN_STORY_NUMS)] = state; }

// Stock accepts material 0 as a slot of its own, whereas the lifetime totals and seen marks below
// start at 1, so 0 is taken there as material 1.
int Savedata::getSozaiStock(int m) const { return m_sozaiStocks[material(m, 0)]; }
void Savedata::setSozaiStock(int m, int count) { m_sozaiStocks[material(m, 0)] = std::clamp(count, 0, STOCK_MAX); }

int Savedata::getKaikiLog(int kaiki) const { return m_kaikiLog[std::clamp(kaiki, 1, m_pro.KAIKI_NUMS)]; }
void Savedata::setKaikiLog(int kaiki, int state) { m_kaikiLog[std::clamp(kaiki, 1, m_pro.KAIKI_NUMS)] = state; }

int Savedata::getHaveItemLogs(int m) const { return m_haveItemLogs[material(m, 1)]; }
void Savedata::setHaveItemLogs(int m, int total) { m_haveItemLogs[material(m, 1)] = std::clamp(total, 0, HAVE_ITEM_MAX); }

// A negative count (an edited save) comes up to 0, as through the setters.
void Savedata::addSozaiStock(int m, int n)
{
    int& count = m_sozaiStocks[material(m, 0)];
    count = std::max(0, heldcount::add(count, n, STOCK_MAX));
}
// Independent of addSozaiStock: neither calls the other, so a caller that wants both counts raised
// must call both.
void Savedata::addHaveItemLogs(int m, int n)
{
    int& total = m_haveItemLogs[material(m, 1)];
    total = std::max(0, heldcount::add(total, n, HAVE_ITEM_MAX));
}
void Savedata::addGameClearCnt() { m_clearCnt = heldcount::add(m_clearCnt, 1, INT_MAX); }

int Savedata::getNewItemViewLogs(int m) const { return m_newItemViewLogs[material(m, 1)]; }
void Savedata::setNewItemViewLogs(int m, int v) { m_newItemViewLogs[material(m, 1)] = v; }

int Savedata::getAreaKaihouLogs(int area) const { return m_areaKaihou[areaIndex(area)]; }
void Savedata::setAreaKaihouLogs(int area, int state) { m_areaKaihou[areaIndex(area)] = state; }

double Savedata::getAreaObjectTime(int area, int object) const { return m_areaObjectTime[areaIndex(area)][objectIndex(object)]; }
// Stores ms unchecked; a non-finite value stays in memory until _save turns it into 0.
void Savedata::setAreaObjectTime(int area, int object, double ms) { m_areaObjectTime[areaIndex(area)][objectIndex(object)] = ms; }

// The object index is not clamped to 1..3 but only held inside the table, so slot 0 stays addressable.
int Savedata::getAreaObjectHP(int area, int object) const { return m_hp[areaIndex(area)][std::clamp(object, 0, int(OBJECT_NUMS))]; }
void Savedata::setAreaObjectHP(int area, int object, int hp) { m_hp[areaIndex(area)][std::clamp(object, 0, int(OBJECT_NUMS))] = hp; }

// Callers pass 1..10; the index is only held inside the array.
int Savedata::getNotifyChangeBgFlg(int area) const { return std::max(1, m_notifyAreaChanged[std::clamp(area, 0, int(Pro::AREA_NUMS))]); }
int Savedata::setNotifyChangeBgFlg(int area, int lv)
{
    // Keeps lv as given. The lower bound of 1 is applied on reading, so after setting 0 this
    // returns 0 while the getter returns 1.
    m_notifyAreaChanged[std::clamp(area, 0, int(Pro::AREA_NUMS))] = lv;
    return lv;
}
