#pragma once
// All sound of the game: the 67 effects and 22 music tracks under their text
// ids, with the stored sound switch applied at start-up. Callers name sounds
// by the constants below; story scripts name them by the id texts, which is
// why ids that no code names are registered too ("twilight" has no constant).
#include "game/frame/MySoundManager.h"

#include <string>
#include <vector>

namespace plat {
class PersistentStore;
class SoundSystem;
} // namespace plat

class SoundMaster {
public:
    // Effects.
    static constexpr const char* SE_DENY = "deny";
    static constexpr const char* SE_COLLECT = "collect";
    static constexpr const char* SE_WATER_DROP_1 = "drop_1";
    static constexpr const char* SE_WATER_DROP_2 = "drop_2";
    static constexpr const char* SE_WATER_DROP_3 = "drop_3";
    static constexpr const char* SE_FIRE = "fire";
    static constexpr const char* SE_FALL = "fall";
    static constexpr const char* SE_CLOCK = "clock";
    static constexpr const char* SE_TYPING = "typing";
    static constexpr const char* SE_PUNCH = "punch";
    static constexpr const char* SE_HEART_BEAT = "heartbeat";
    static constexpr const char* SE_SCREEN_SHOT = "screenshot";
    static constexpr const char* SE_CAUTION = "caution";
    static constexpr const char* SE_CROW = "crow";
    static constexpr const char* SE_TO_PLAY_SIDESTORY = "sidestory";
    static constexpr const char* SE_RESPAWN = "respawn";
    static constexpr const char* SE_PLEASE_WISH = "wish";
    static constexpr const char* SE_SELECT_ORDER = "selectorder";
    static constexpr const char* SE_ORDER_ITEM_VIEW = "order_view";
    static constexpr const char* SE_OPEN_BAG = "open_bag";
    static constexpr const char* SE_ALERT = "alert";
    static constexpr const char* SE_NOTIFY_BG_CHANGE = "bgChange";
    static constexpr const char* SE_TAP_BELL = "shrinebell";
    static constexpr const char* SE_BROKE_BELL = "shrinebellbroke";
    static constexpr const char* SE_TAP_ROCK = "tapstone";
    static constexpr const char* SE_BROKE_ROCK = "brokestone";
    static constexpr const char* SE_TAP_BRICK = "brick";
    static constexpr const char* SE_CLICK = "putglass";
    static constexpr const char* SE_PUT_GLASS = "putglass";
    static constexpr const char* SE_OBJCLICK_KNOCKING_WALL = "wall";
    static constexpr const char* SE_OBJCLICK_FIREWOOD = "firewood";
    static constexpr const char* SE_OBJCLICK_KUSA = "weed";
    static constexpr const char* SE_OBJCLICK_BUCKET = "bucket";
    static constexpr const char* SE_OBJCLICK_PUTTING_TALLCASE = "tallcase";
    static constexpr const char* SE_OBJCLICK_DOOR_D_CLOSE = "doorclose";
    static constexpr const char* SE_OBJCLICK_KINZOKU = "metal";
    static constexpr const char* SE_OBJCLICK_SAUCER = "saucer";
    static constexpr const char* SE_OBJCLICK_LAUNDRY = "laundry";
    static constexpr const char* SE_OBJCLICK_TUTI = "grand";
    static constexpr const char* SE_KAIKI_BLOOD = "blood";
    static constexpr const char* SE_KAIKI_PADDY_BLACK_SHADOW = "shadow";
    static constexpr const char* SE_KAIKI_SHELTER_FOOT = "foot";
    static constexpr const char* SE_KAIKI_HOSPITAL_CRYING_BABY = "baby";
    static constexpr const char* SE_KAIKI_SHRINE_LAUGHING_GIRL = "laughing_girl";
    static constexpr const char* SE_KAIKI_MOUNTAIN_ZIZOU = "zizou";
    static constexpr const char* SE_KAIKI_SCHOOL_LAUGHING_BOY = "laughing_boy";
    static constexpr const char* SE_KAIKI_SCHOOL_WRITING_ON_BLACKBOARD = "writing_board";
    static constexpr const char* SE_KAIKI_TUNNEL_SHADOWS = "tunnel_shadows";
    static constexpr const char* SE_KAIKI_EXCUTION_GUILLOTINE = "guillotine";
    static constexpr const char* SE_KAIKI_CEMETARY_WOMAN_FACE_UP = "cemetary_woman";
    static constexpr const char* SE_KAIKI_BUG_SOUND = "bugsound";
    static constexpr const char* SE_REVERSE = "reversesound";
    static constexpr const char* SE_KAIKI_PHONE_CALLING = "calling";
    static constexpr const char* SE_KAIKI_MOKUGYO = "mokugyo";
    static constexpr const char* SE_DRIVING_TRAIN = "train";
    static constexpr const char* SE_RIVER = "river";
    static constexpr const char* SE_SUMMER_NIGHT = "night";
    static constexpr const char* SE_WIND = "wind";
    static constexpr const char* SE_DASH_FADEOUT = "dashfade";
    static constexpr const char* SE_TELEPHONE = "telephone";
    static constexpr const char* SE_CAR_DOOR = "cardoor";
    static constexpr const char* SE_PAPER = "paper";
    static constexpr const char* SE_BURN = "burn";
    static constexpr const char* SE_IGNITION = "ignition";
    static constexpr const char* SE_SCISSORS = "scissors";
    static constexpr const char* SE_HUNGRY = "hungry";
    static constexpr const char* SE_LOOP_WATER = "water_loop";
    // Music.
    static constexpr const char* BGM_WELL = "wellbgm";
    static constexpr const char* BGM_NOTE = "notebgm";
    static constexpr const char* BGM_MAP = "mapbgm";
    static constexpr const char* BGM_KAIKI = "kaikibgm";
    static constexpr const char* BGM_TITLE = "titlebgm";
    static constexpr const char* BGM_LOCATION1 = "location1";
    static constexpr const char* BGM_LOCATION2 = "location2";
    static constexpr const char* BGM_LOCATION3 = "location3";
    static constexpr const char* BGM_LOCATION4 = "location4";
    static constexpr const char* BGM_LOCATION5 = "location5";
    static constexpr const char* BGM_LOCATION6 = "location6";
    static constexpr const char* BGM_LOCATION7 = "location7";
    static constexpr const char* BGM_LOCATION8 = "location8";
    static constexpr const char* BGM_LOCATION9 = "location9";
    static constexpr const char* BGM_LOCATION10 = "location10";
    static constexpr const char* BGM_TEARS = "tears";
    static constexpr const char* BGM_MEMAI = "memai";
    static constexpr const char* BGM_FAREWELL = "farewell";
    static constexpr const char* BGM_YOUR_BEHIND = "yourbehind";
    static constexpr const char* BGM_BITTERSWEET = "bittersweet";
    static constexpr const char* BGM_DONT_MIND = "dontmind";
    static constexpr const char* BGM_FLOWER_CAPITAL = "capital";

    /** One row of the sound table. */
    struct Entry {
        const char* id;
        const char* soundClass; // the library sound symbol
        double startTime;       // ms into the recording where every pass starts
        int loops;              // passes
        double vol;             // factor on the recorded level
        bool decodeNow;         // made playable at registration (the sounds that must answer at once)
    };
    /** The whole table, effects first; as registered. */
    static const std::vector<Entry>& seTable();
    static const std::vector<Entry>& bgmTable();

    /**
     * Registers the sound table on the system, then reads the store's
     * "soundNg": 1 mutes effects and music, anything else (a missing key reads
     * 0) leaves them on. Both must outlive this object.
     */
    SoundMaster(plat::SoundSystem& system, plat::PersistentStore& so);

    void playSE(const std::string& id) { sm.playSE(id); }
    void stopSE(const std::string& id) { sm.stopSE(id); }
    void stopSEAll() { sm.stopSEAll(); }
    /** Suspends the effects that are playing, keeping their positions. */
    void chudanSEAll() { sm.chudanSEAll(); }
    void rePlaySEAll() { sm.rePlaySEAll(); }
    /** Makes id the current music and starts it; nothing when it already is. The fade arguments are ignored. */
    void playBGM(const std::string& id, bool fade = false, double fadeSeconds = 0) { sm.playBGM(id); }
    void stopBGM() { sm.stopBGM(); }
    void chudanBGM() { sm.chudanBGM(); }
    void rePlayBGM() { sm.rePlayBGM(); }
    void volOffSE() { sm.volOffSE(); }
    void volOffBGM() { sm.volOffBGM(); }
    void volOnSE() { sm.volOnSE(); }
    void volOnBGM() { sm.volOnBGM(); }

    MySoundManager& manager() { return sm; }

private:
    MySoundManager sm;
};
