#pragma once
// The game-data registry: every master table read into records at start-up,
// the counts that follow from them, clamped lookups, the story scripts parsed
// on first use, and the rules several scenes share.
#include "game/data/HintMasta.h"
#include "game/data/KaikiMasta.h"
#include "game/data/LocationDataMasta.h"
#include "game/data/LocationLvMasta.h"
#include "game/data/MainStoryTitleMasta.h"
#include "game/data/MasterTexts.h"
#include "game/data/OrderData.h"
#include "game/data/OrderListState.h"
#include "game/data/SozaiMasta.h"
#include "game/data/StoryFile.h"
#include "game/data/StoryOrderMasta.h"
#include "game/data/UnlockMasta.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Savedata;
namespace plat {
class DisplayObject;
}

class Pro {
public:
    /** A tap rolls a phenomenon with chance 1 in this. */
    static constexpr int KAIKI_HASSEI_BUNBO = 250;
    /** Chance 1 in this of the villager silhouette on a location visit. */
    static constexpr int SILHOUETTE_HASSEI_BUNBO = 4;
    /** Seconds one hourglass request takes off every cooling field object. */
    static constexpr int SHORTENING_SEC = 5;
    static constexpr int AREA_NUMS = 10;

    // Counts the code is built around; master data that disagrees stops start-up.
    static constexpr int OBJECTS_PER_AREA = 3;
    static constexpr int FIXED_SOZAI_NUMS = AREA_NUMS * OBJECTS_PER_AREA;
    static constexpr int FIXED_ORDERS_NUM = 33;
    static constexpr int FIXED_HISTORY_LIMIT = 11;
    static constexpr int FIXED_KAIKI_NUMS = 20;
    static constexpr int MAIN_STORY_NUMS = 14;
    static constexpr int STAGE_HEIGHT = 960;

    /**
     * Reads every table of TextMasta (given as its text fields). Master data
     * that disagrees with the counts above, or breaks the content's rules,
     * throws plat::DeveloperError naming the field.
     * displaynHeight: the adapted display height (960 on a 2:3 screen).
     */
    explicit Pro(MasterTexts textMasta, double displaynHeight = STAGE_HEIGHT);
    ~Pro();
    Pro(const Pro&) = delete;
    Pro& operator=(const Pro&) = delete;

    // Counts from the tables' line counts; read-only after construction.
    int SOZAI_NUMS = 0;
    int ORDERS_NUM = 0;
    int HISTORY_LIMIT = 0;
    int KAIKI_NUMS = 0;

    /** Device height beyond 960; top-edge items move up and bottom-edge items down by half of it. */
    double displayDifferHeight = 0;

    /** Materials by number; entry 0 is the table's first line and no material. */
    std::vector<SozaiMasta> sozaiDataBase;
    StoryOrderMasta storyOrderMasta;
    UnlockMasta unlockMasta;
    MainStoryTitleMasta mainStoryTitleMasta;
    LocationLvMasta locationLvMasta;
    HintMasta hintMasta;

    /** 1 while a phenomenon is pending; the scene on top sets it back to 0. */
    int interceptFlg = 0;

    /** None below 1; an id above ORDERS_NUM gives the last order. */
    const OrderData* getOrder(int order) const;
    /** Location clamped to 1..10. */
    const LocationDataMasta& getLocateData(int area) const;
    /** Phenomenon clamped to 1..KAIKI_NUMS. */
    const KaikiMasta& getKaikiMasta(int kaiki) const;

    // Scripts, parsed on first request and shared: callers rewind them (_reset_position).
    /** The first talk; every n reads talk 1. */
    StoryFile& getTalkFile(int n);
    /** Main story, n clamped to 1..14. */
    StoryFile& getStoryFile(int n);
    /** Story of order n, played after its delivery; n clamped to 1..33. */
    StoryFile& getSideStoryFile(int n);
    /** The well's words when order n is chosen; n clamped to 1..33. */
    StoryFile& getWishTalkFile(int n);
    /** How many scripts have been parsed so far (each is parsed at most once a run). */
    int parsedScriptCount() const { return m_parsedScripts; }

    /** The phenomenon roll of a tap: true when a phenomenon is (or already was) pending. */
    bool checkIntercept();
    /** Phenomena that can happen at a place (98 well, 99 map, 1..10 a location), ascending. */
    std::vector<int> getKaikiHasseiArray(int place) const;

    /** What the order list shows for the open order. */
    OrderListState getOrderListState() const;
    /** Refreshes one order list from the open order. */
    void reload_listMC(OrderListView& list) const;

    /** Colour text of a speaker's lines. */
    static std::string getCharNameColor(std::string_view speaker);

    /** Makes the object and everything inside it ignore touches (decorative children of pop-ups). */
    static void toEnabled(plat::DisplayObject* mc);

    /** The save state the shared rules read; Savedata attaches itself while it lives (it must not outlive this registry). */
    void setSavedata(Savedata* savedata) { m_savedata = savedata; }
    Savedata* savedata() const { return m_savedata; }

private:
    TextTable readTable(const std::string& field);
    StoryFile& script(std::vector<std::unique_ptr<StoryFile>>& cache, const char* prefix, int n);
    const Savedata& requireSavedata() const;

    MasterTexts m_textMasta;
    std::vector<std::unique_ptr<OrderData>> m_orders;  // index = order id, entry 0 empty
    std::vector<LocationDataMasta> m_locations;         // index = location, entry 0 empty
    std::vector<KaikiMasta> m_kaikis;                   // index = phenomenon, entry 0 empty
    std::vector<std::unique_ptr<StoryFile>> m_talkFiles;
    std::vector<std::unique_ptr<StoryFile>> m_storyFiles;
    std::vector<std::unique_ptr<StoryFile>> m_sideStoryFiles;
    std::vector<std::unique_ptr<StoryFile>> m_wishTalkFiles;
    int m_parsedScripts = 0;
    Savedata* m_savedata = nullptr;
};
