// Progress rules computed from the save state.
#include "game/data/HeldCount.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The step follows the last filled entry, not the first gap: entries 1 and 3 filled give 4. An
// empty history gives 1, a full one HISTORY_LIMIT + 1.
void Savedata::recomputeStoryStep()
{
    int step = 1;
    for (int s = 1; s <= m_pro.HISTORY_LIMIT; ++s)
        if (m_history[s] != 0) step = s + 1;
    m_storyStep = step;
}

void Savedata::addNewHistory(int order)
{
    // No orders are offered after the last step, so a delivery there is the program's own mistake.
    if (m_storyStep > m_pro.HISTORY_LIMIT)
        throw plat::DeveloperError("★ERROR:最後のストーリーの後に依頼を納品しようとした");
    // The check above keeps this index inside the array. A non-zero order moves the step on by
    // one.
    m_history[m_storyStep] = order;
    recomputeStoryStep();
}

bool Savedata::checkContainHistory(int order) const
{
    // The 0 must be tested first, since getOrderClearList would clamp it to order 1.
    return order == 0 || getOrderClearList(order) > 0;
}

// Slots with material 0 ask for nothing and are skipped; one short material is enough to fail.
bool Savedata::checkOrderQualified() const
{
    const OrderData* order = m_pro.getOrder(m_orderNo);
    if (!order) return false;
    for (int s = 1; s <= order->getShuruiNum(); ++s) {
        int m = order->getSozaiIndex(s);
        if (m != 0 && getSozaiStock(m) < order->getSozaiKosuu(s)) return false;
    }
    return true;
}

// The first slot naming the material decides: with 5 asked, a stock of 5 gives 1 and 4 gives 0.
int Savedata::checkItemNecessaryAmount(int materialNo) const
{
    const OrderData* order = m_orderNo ? m_pro.getOrder(m_orderNo) : nullptr;
    if (!order) return -1;
    for (int s = 1; s <= order->getShuruiNum(); ++s)
        if (order->getSozaiIndex(s) == materialNo) return getSozaiStock(materialNo) >= order->getSozaiKosuu(s) ? 1 : 0;
    return -1;
}

// Gives one location at a time; the caller must record it as unlocked before the next one is
// reached.
int Savedata::checkUnlockNewArea() const
{
    for (int a = 1; a <= Pro::AREA_NUMS; ++a)
        if (m_areaKaihou[a] == 0 && m_pro.unlockMasta.checkUnlock(a, m_history)) return a;
    return 0;
}

int Savedata::getAreaHaveItemSUM(int area) const
{
    int64_t sum = 0;
    for (int k = 1; k <= OBJECT_NUMS; ++k) {
        int m = (area - 1) * OBJECT_NUMS + k;
        if (m >= 1 && m <= m_pro.SOZAI_NUMS) sum += m_haveItemLogs[m];
    }
    return heldcount::saturate(sum);
}

int Savedata::calcTotalStageLv() const
{
    int64_t total = 0;
    for (int a = 1; a <= Pro::AREA_NUMS; ++a)
        if (m_areaKaihou[a] > 0) total += getNotifyChangeBgFlg(a);
    return heldcount::saturate(total);
}

int Savedata::getMustCoolTime(int area, int object) const
{
    int m = (area - 1) * OBJECT_NUMS + object;
    return m >= 1 && m <= m_pro.SOZAI_NUMS ? m_pro.sozaiDataBase[m].getCoolSec() : 0;
}

int Savedata::calcCoolingTime(int area, int object, double timeMs)
{
    // Both numbers are held in range, so the break time and the cooling time are of the same object.
    area = areaIndex(area);
    object = objectIndex(object);
    double brokeAt = m_areaObjectTime[area][object];
    int cool = getMustCoolTime(area, object);
    // A clock set back makes the elapsed time negative and the answer larger
    // than the cooling time; the break time is left as stored, so setting the
    // clock forward again carries on with the countdown it had.
    double elapsed = std::trunc((timeMs - brokeAt) / 1000.0);
    if (elapsed >= cool)
        return 0;
    double left = static_cast<double>(cool) - elapsed;
    constexpr double most = std::numeric_limits<int>::max(); // a break time far in the future
    return left >= most ? std::numeric_limits<int>::max() : static_cast<int>(left);
}

int Savedata::getCalcRePopCompleteSec()
{
    double now = static_cast<double>(plat::clock().wallMs());
    int longest = 0;
    for (int a = 1; a <= Pro::AREA_NUMS; ++a)
        for (int k = 1; k <= OBJECT_NUMS; ++k) longest = std::max(longest, calcCoolingTime(a, k, now));
    return longest;
}

// Asking uses the touch up, so a second caller gets false for it.
bool Savedata::checkTapFlg()
{
    int64_t touched = m_hooks.sawattaTime ? m_hooks.sawattaTime() : 0;
    if (touched == m_lastTapTime) return false;
    m_lastTapTime = touched;
    return true;
}

bool Savedata::willReviewYudo() const
{
    if (!m_hooks.sinsaCheck || !m_hooks.sinsaCheck()) return false;
    if (m_so.getInt("review") > 0) return false;
    if (m_so.getInt("rev_yudoFlg") > 0) return false;
    return true;
}

void Savedata::yudoEnd()
{
    m_so.set("rev_yudoFlg", plat::StoreValue(1));
    m_so.flush();
}

int Savedata::getEndingNo() const
{
    // Tested from the highest ending down, so with both orders delivered 14 wins. Earlier
    // playthroughs count, as toHistoryReset keeps the clear list.
    if (checkContainHistory(ENDING_ORDER_14)) return 14;
    if (checkContainHistory(ENDING_ORDER_13)) return 13;
    return 12;
}
