#pragma once
// Checks of the game's content against what the code relies on. Table checks
// run as the registry reads each table and throw plat::DeveloperError naming
// the field and line; scripts are parsed lazily in play, so their checks run
// on demand (the content test runs them over every script).
#include "game/data/MasterTexts.h"
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class MasterCheck {
public:
    static void checkSozaiMasta(const TextTable& t);
    static void checkOrdermasta(const TextTable& t, int sozaiNums);
    static void checkLocateDataMasta(const TextTable& t, int sozaiNums);
    static void checkStoryOrderMasta(const TextTable& t, int ordersNum);
    static void checkUnlockMasta(const TextTable& t, int ordersNum);
    static void checkMainStoryTitleMasta(const TextTable& t);
    static void checkKaikiMasta(const TextTable& t);
    static void checkLocationLvTableMasta(const TextTable& t);
    static void checkHintMasta(const TextTable& t);

    /** The names of all 81 script fields: talkFile1, storyMasta1..14, SideStoryMasta1..33, wishTalkMasta1..33. */
    static std::vector<std::string> scriptFieldNames();
    /**
     * Problems of one read script. An order story (SideStoryMasta) must also
     * stop every ambient loop it starts and start no loop that "stop" cannot
     * end; order stories 6 and 9 need their row 6.
     */
    static std::vector<std::string> checkScript(const TextTable& rows, const std::string& field, bool orderStory);
    /** Problems of every script in TextMasta, a missing field included; empty when all is well. */
    static std::vector<std::string> checkScripts(const MasterTexts& textMasta);

    /** The four ambient loops that "stop" in a script's sound column stops. */
    static const std::vector<std::string>& ambientLoops();
    /** Looping effects that "stop" does not stop: an order story must not start them. */
    static const std::vector<std::string>& unstoppableLoops();
};
