#pragma once
// The player's whole persistent game state, kept in the store "omu", and the
// progress rules computed from it. Accessors work on memory; _save writes
// every game key and flushes.
#include "platform/store/PersistentStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Pro;

/** Services of the application object that the save state calls; each may be left empty. */
struct SavedataHooks {
    /** The first load or save that finds progress: switch the interstitial's three triggers on. */
    std::function<void()> onFirstProgress = {};
    /** Whether ad pages have loaded in this run (sinsaCheck of the ad manager); empty reads false. */
    std::function<bool()> sinsaCheck = {};
    /** memento_sawattaTime of the application object: ms since start of the last touch-down; empty reads 0. */
    std::function<int64_t()> sawattaTime = {};
};

class Savedata {
public:
    static constexpr int MAIN_STORY_NUMS = 14;
    static constexpr int OBJECT_NUMS = 3;
    static constexpr int STOCK_MAX = 999;
    static constexpr int HAVE_ITEM_MAX = 9999;
    // The endings: order 33 ever delivered gives ending 14, else order 32 gives 13, else 12.
    static constexpr int ENDING_ORDER_14 = 33;
    static constexpr int ENDING_ORDER_13 = 32;

    using Hooks = SavedataHooks;

    /**
     * Fills the defaults of missing keys into the store's record (nothing is
     * flushed), opens locations 1 and 2, then loads. The registry must outlive
     * this object; while it lives, the registry's shared rules read it.
     */
    Savedata(Pro& pro, plat::PersistentStore& so, Hooks hooks = {});
    ~Savedata();
    Savedata(const Savedata&) = delete;
    Savedata& operator=(const Savedata&) = delete;

    // --- storage -------------------------------------------------------------
    /** Copies every game key from the record into memory and recomputes story_step. */
    void _load();
    /** Writes every game key into the record, flushes, then loads. The label names the cause; it is not stored. */
    void _save(const std::string& label);
    /** Writes only newItemViewLogs into the record, without a flush, and reads it back. */
    void _saveNewItemLog();
    /**
     * The save the application object makes at suspension and at exit, so that
     * changes not yet saved (break times, first-find flags, first visits, the
     * book's seen marks, a reset from the title) are not lost when the phone
     * ends the app in the background.
     */
    void _saveOnChudan();
    /** Start of a new playthrough, in memory only: the caller saves. */
    void toHistoryReset();

    // --- accessors (memory; the next _save stores them) ----------------------
    int orderNo() const { return m_orderNo; }
    /** A negative order becomes 0 (none). */
    void setOrderNo(int order);
    int getFirstTalkFlg() const { return m_firstTalkFlg; }
    void setFirstTalkFlg(int v) { m_firstTalkFlg = v; }
    int getOrderClearList(int order) const;
    void setOrderClearList(int order, int state);
    int getMementoMainStoryPlayFlg() const { return m_mementoStoryPlayedFlg; }
    void setMementoMainStoryPlayFlg(int n) { m_mementoStoryPlayedFlg = n; }
    int getMainStoryClearFlg(int n) const;
    void setMainStoryClearFlg(int n, int state);
    /** Material clamped to 0..SOZAI_NUMS. */
    int getSozaiStock(int material) const;
    /** Material clamped to 0..SOZAI_NUMS, count to 0..999. */
    void setSozaiStock(int material, int count);
    /** Adds n (>= 0) to the stock, up to 999; a count already past it (an edited save) is kept. */
    void addSozaiStock(int material, int n);
    int getKaikiLog(int kaiki) const;
    void setKaikiLog(int kaiki, int state);
    int getHaveItemLogs(int material) const;
    /** Material clamped to 1..SOZAI_NUMS, total to 0..9999. */
    void setHaveItemLogs(int material, int total);
    /** Adds n (>= 0) to the lifetime total, up to 9999; a total already past it (an edited save) is kept. */
    void addHaveItemLogs(int material, int n);
    int getNewItemViewLogs(int material) const;
    void setNewItemViewLogs(int material, int v);
    int getAreaKaihouLogs(int area) const;
    void setAreaKaihouLogs(int area, int state);
    /** Wall-clock ms at which field object 1..3 of location 1..10 last broke; 0 never. */
    double getAreaObjectTime(int area, int object) const;
    void setAreaObjectTime(int area, int object, double ms);
    /** Hit points, memory only; 0 means full. Location clamped to 1..10, object held within the table. */
    int getAreaObjectHP(int area, int object) const;
    void setAreaObjectHP(int area, int object, int hp);
    int getGameClearCnt() const { return m_clearCnt; }
    void setGameClearCnt(int n) { m_clearCnt = n; }
    /** One more clear of the game; held at INT_MAX. */
    void addGameClearCnt();
    int getMementoClearedPopFlg() const { return m_mementoClearedPopFlg; }
    void setMementoClearedPopFlg(int n) { m_mementoClearedPopFlg = n; }
    /** Stage level of location 1..10; a stored value below 1 reads 1. */
    int getNotifyChangeBgFlg(int area) const;
    /** Returns the level set. */
    int setNotifyChangeBgFlg(int area, int lv);
    /** A copy of this playthrough's history, indexed by story step (entry 0 unused). */
    std::vector<int> getHistories() const { return m_history; }

    // --- progress rules ------------------------------------------------------
    /** The current story step, 1..HISTORY_LIMIT + 1. */
    int story_step() const { return m_storyStep; }
    /** Records the delivered order at the current story step. */
    void addNewHistory(int order);
    /** The order was delivered in some playthrough (order 0 counts as yes). */
    bool checkContainHistory(int order) const;
    /** The open order is complete. */
    bool checkOrderQualified() const;
    /** 1 enough in stock, 0 still short, -1 not in the open order (or no order). */
    int checkItemNecessaryAmount(int material) const;
    /** The next location to unlock, lowest first; 0 none. Changes nothing. */
    int checkUnlockNewArea() const;
    /** Sum of the lifetime totals of the location's three materials, held within int. */
    int getAreaHaveItemSUM(int area) const;
    /** Sum of the stage levels of the unlocked locations, held within int. */
    int calcTotalStageLv() const;
    /** Cooling seconds of field object 1..3 of location 1..10. */
    int getMustCoolTime(int area, int object) const;
    /**
     * Seconds left before the object is whole at wall-clock time t (ms). A
     * break time later than t (the clock was set back) gives more than the
     * full cooling time; the stored break time is never changed here.
     */
    int calcCoolingTime(int area, int object, double timeMs);
    /** The longest cooling time left now, 0 when every object is whole. */
    int getCalcRePopCompleteSec();
    /** True once for each new touch since the last call. */
    bool checkTapFlg();
    /** The review invitation may be shown. */
    bool willReviewYudo() const;
    /** Records the invitation as answered and flushes. */
    void yudoEnd();
    /** The ending main story that step HISTORY_LIMIT + 1 plays: 14, 13 or 12. */
    int getEndingNo() const;

    /** Phenomenon whose replay the player asked for in the notebook; 0 none. Never stored. */
    int regist_kaikiNo = 0;

private:
    void fillDefaults();
    void recomputeStoryStep();
    int material(int material, int lo) const; // clamps a material id
    int areaIndex(int area) const;
    int objectIndex(int object) const;

    Pro& m_pro;
    plat::PersistentStore& m_so;
    Hooks m_hooks;

    int m_firstTalkFlg = 0;
    int m_orderNo = 0;
    int m_mementoClearedPopFlg = 0;
    int m_mementoStoryPlayedFlg = 0;
    int m_clearCnt = 0;
    std::vector<int> m_sozaiStocks;      // 0..SOZAI_NUMS
    std::vector<int> m_haveItemLogs;     // 0..SOZAI_NUMS
    std::vector<int> m_newItemViewLogs;  // 0..SOZAI_NUMS
    std::vector<int> m_areaKaihou;       // 0..10
    std::vector<std::array<double, OBJECT_NUMS + 1>> m_areaObjectTime; // 0..10 x 0..3
    std::vector<int> m_notifyAreaChanged; // 0..10
    std::vector<int> m_history;          // 0..HISTORY_LIMIT
    std::vector<int> m_mainStoryClear;   // 0..14
    std::vector<int> m_orderClear;       // 0..ORDERS_NUM
    std::vector<int> m_kaikiLog;         // 0..KAIKI_NUMS
    std::vector<std::array<int, OBJECT_NUMS + 1>> m_hp; // 0..10 x 0..3, never stored

    int m_storyStep = 1;
    int64_t m_lastTapTime = 0;
};
