#include "TourSave.h"

#include "game/data/MasterTexts.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/phenomena/KaikiLogState.h"
#include "platform/store/PersistentStore.h"

#include <filesystem>

namespace {

// Reached after eight deliveries: the story of step 9 has played at the well.
constexpr int STORY_STEP = 9;
// Every location at level 2: each one's pictures show a place the player knows.
constexpr int STAGE_LEVEL = 2;

} // namespace

const std::vector<int>& tourPhenomena()
{
    static const std::vector<int> kHosted = {4, 11, 12, 13, 14, 16, 18, 19};
    return kHosted;
}

void writeTourSave(const std::string& storeDir, const std::string& contentDir)
{
    std::filesystem::create_directories(storeDir);
    Pro pro(MasterTexts::loadDirectory(contentDir));
    std::unique_ptr<plat::PersistentStore> so = plat::StoreDirectory(storeDir).open("omu");
    Savedata sd(pro, *so);

    // The story: the first order offered at each step delivered, each step's story seen.
    for (int step = 1; step < STORY_STEP; ++step) {
        int order = pro.storyOrderMasta.getHasseiOrder(step).front();
        sd.addNewHistory(order);
        sd.setOrderClearList(order, 1);
    }
    for (int story = 1; story <= STORY_STEP; ++story)
        sd.setMainStoryClearFlg(story, 1);
    sd.setMementoMainStoryPlayFlg(STORY_STEP);
    sd.setFirstTalkFlg(1);
    sd.setOrderNo(0);

    // The village: every location visited, every material found at least once.
    // Each location has just reached level 2 and its change has been announced, so
    // no level change plays over a replay: its three materials together reach
    // what level 2 asks and stay short of level 3.
    for (int area = 1; area <= Pro::AREA_NUMS; ++area) {
        sd.setAreaKaihouLogs(area, 2);
        sd.setNotifyChangeBgFlg(area, STAGE_LEVEL);
        int each = (pro.locationLvMasta.getMustExp(area, STAGE_LEVEL - 1) + Savedata::OBJECT_NUMS - 1) / Savedata::OBJECT_NUMS;
        for (int k = 1; k <= Savedata::OBJECT_NUMS; ++k) {
            int m = (area - 1) * Savedata::OBJECT_NUMS + k;
            sd.setHaveItemLogs(m, each);
            sd.setNewItemViewLogs(m, 1);
        }
    }

    // The book: the hosted phenomena met, their cards seen and the book closed since.
    for (int k : tourPhenomena())
        sd.setKaikiLog(k, KaikiLogState::KAIKI_LOG_SEEN);
    // The villager has explained the silhouettes already, so he does not cover a replay.
    so->set("murabito_notifyFlg", plat::StoreValue(1));
    sd._save("TourSave: the phenomena tour's save");
}
