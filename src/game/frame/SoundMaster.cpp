/*
 * Holds the sound tables and registers them with the sound manager at construction. The
 * constructor walks the effect table, then the music table, passing every row on as one addSE or
 * addBGM call, and finally applies the stored sound switch. After that the tables are not needed
 * for playback here: the play and stop methods pass the text id straight to the manager.
 */
#include "game/frame/SoundMaster.h"

#include "platform/store/PersistentStore.h"

namespace {

using M = MySoundManager;
constexpr int ONCE = 1;
// A finite count that serves as endless play: a one-minute track would need about 69 days to use
// up 100000 passes.
constexpr int MUSIC_PASSES = 100000;

} // namespace

// The columns follow Entry: id, sound symbol, start offset in ms, passes, volume, decode at
// registration. Sounds meant to go on until stopped, such as "river" or "calling", have 1000 or
// 10000 passes in place of ONCE, so whoever starts one should also stop it. Only "putglass" and
// "water_loop" are decoded at registration. "putglass" serves both SE_CLICK and SE_PUT_GLASS, so a
// change to its row alters both.
const std::vector<SoundMaster::Entry>& SoundMaster::seTable()
{
    // Effects play one pass at offset 0 and volume 1.0 unless the row says otherwise.
    static const std::vector<Entry> table = {
        {"deny", "deny", 0, ONCE, M::VOLME_100, false},
        {"collect", "collect", 0, ONCE, M::VOLME_60, false},
        {"drop_1", "drop_1", 0, ONCE, M::VOLME_90, false},
        {"drop_2", "drop_2", 0, ONCE, M::VOLME_90, false},
        {"drop_3", "drop_3", 0, ONCE, M::VOLME_90, false},
        {"fire", "fire", 0, ONCE, M::VOLME_60, false},
        {"fall", "fall", 0, ONCE, M::VOLME_50, false},
        {"clock", "clock", 0, ONCE, M::VOLME_90, false},
        {"typing", "typing", 0, 1000, M::VOLME_80, false},
        {"punch", "punch", 0, ONCE, M::VOLME_60, false},
        {"heartbeat", "heartbeat", 0, ONCE, M::VOLME_80, false},
        {"screenshot", "screenshot", 0, ONCE, M::VOLME_100, false},
        {"caution", "caution", 0, ONCE, M::VOLME_100, false},
        {"crow", "crow", 0, ONCE, M::VOLME_100, false},
        {"sidestory", "sidestory", 0, ONCE, M::VOLME_100, false},
        {"respawn", "respawn", 0, ONCE, M::VOLME_80, false},
        {"wish", "wish", 0, ONCE, M::VOLME_150, false},
        {"selectorder", "selectorder", 0, ONCE, M::VOLME_70, false},
        {"order_view", "order_view", 0, ONCE, M::VOLME_60, false},
        {"open_bag", "open_bag", 0, ONCE, M::VOLME_40, false},
        {"alert", "alert", 0, ONCE, M::VOLME_150, false},
        {"bgChange", "bgChange", 0, ONCE, M::VOLME_90, false},
        {"shrinebell", "shrinebell", 0, ONCE, M::VOLME_70, false},
        {"shrinebellbroke", "shrinebellbroke", 0, ONCE, M::VOLME_100, false},
        {"tapstone", "tapstone", 0, ONCE, M::VOLME_100, false},
        {"brokestone", "brokestone", 0, ONCE, M::VOLME_100, false},
        {"brick", "brick", 0, ONCE, M::VOLME_40, false},
        {"putglass", "putglass", 0, ONCE, M::VOLME_100, true},
        {"wall", "wall", 50, ONCE, M::VOLME_90, false},
        {"firewood", "firewood", 0, ONCE, M::VOLME_100, false},
        {"weed", "weed", 0, ONCE, M::VOLME_100, false},
        {"bucket", "bucket", 0, ONCE, M::VOLME_100, false},
        {"tallcase", "tallcase", 0, ONCE, M::VOLME_100, false},
        {"doorclose", "doorclose", 0, ONCE, M::VOLME_100, false},
        {"metal", "metal", 0, ONCE, M::VOLME_100, false},
        {"saucer", "saucer", 0, ONCE, M::VOLME_100, false},
        {"laundry", "laundry", 0, ONCE, M::VOLME_100, false},
        {"grand", "grand", 0, ONCE, M::VOLME_150, false},
        {"blood", "blood", 0, ONCE, M::VOLME_100, false},
        {"shadow", "shadow", 0, ONCE, M::VOLME_100, false},
        {"foot", "foot", 0, ONCE, M::VOLME_100, false},
        {"baby", "baby", 0, ONCE, M::VOLME_100, false},
        {"laughing_girl", "laughing_girl", 0, ONCE, M::VOLME_100, false},
        {"zizou", "zizou", 0, 1000, M::VOLME_100, false},
        {"laughing_boy", "laughing_boy", 0, ONCE, M::VOLME_100, false},
        {"writing_board", "writing_board", 0, ONCE, M::VOLME_100, false},
        {"tunnel_shadows", "tunnel_shadows", 0, ONCE, M::VOLME_100, false},
        {"guillotine", "guillotine", 0, ONCE, M::VOLME_100, false},
        {"cemetary_woman", "cemetary_woman", 0, ONCE, M::VOLME_100, false},
        {"bugsound", "bugsound", 0, ONCE, M::VOLME_100, false},
        {"reversesound", "reversesound", 0, ONCE, M::VOLME_100, false},
        {"calling", "calling", 0, 10000, M::VOLME_100, false},
        {"mokugyo", "mokugyo", 0, 10000, M::VOLME_100, false},
        {"train", "train", 0, 10000, M::VOLME_80, false},
        {"river", "river", 0, 10000, M::VOLME_30, false},
        {"night", "night", 0, 10000, M::VOLME_30, false},
        {"twilight", "TwilightSound", 0, 10000, M::VOLME_30, false},
        {"wind", "wind", 0, 10000, M::VOLME_80, false},
        {"dashfade", "dashfade", 0, ONCE, M::VOLME_150, false},
        {"telephone", "telephone", 0, ONCE, M::VOLME_80, false},
        {"cardoor", "cardoor", 0, ONCE, M::VOLME_100, false},
        {"paper", "paper", 0, ONCE, M::VOLME_100, false},
        {"burn", "burn", 0, ONCE, M::VOLME_100, false},
        {"ignition", "ignition", 0, ONCE, M::VOLME_100, false},
        {"scissors", "scissors", 0, ONCE, M::VOLME_100, false},
        {"hungry", "hungry", 0, ONCE, M::VOLME_70, false},
        {"water_loop", "water_loop", 10, 10000, M::VOLME_50, true},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference. Ids are matched with the header's constants by text alone; a row renamed here
    // without its constant still compiles.
    return table;
}

// Music rows have the same columns as the effects, but they all use MUSIC_PASSES and none is
// decoded at registration. The id and the sound symbol differ in every row, so a track can get
// another recording through the second column while code and scripts keep the id. The offset
// applies to every pass, not just the first: "location1" starts 140 ms into its recording each
// time round.
const std::vector<SoundMaster::Entry>& SoundMaster::bgmTable()
{
    static const std::vector<Entry> table = {
        {"wellbgm", "WellBgmSound", 80, MUSIC_PASSES, M::VOLME_130, false},
        {"notebgm", "NoteBgmSound", 0, MUSIC_PASSES, M::VOLME_50, false},
        {"mapbgm", "MapBgmSound", 40, MUSIC_PASSES, M::VOLME_60, false},
        {"kaikibgm", "KaikiBgmSound", 0, MUSIC_PASSES, M::VOLME_90, false},
        {"titlebgm", "TitleSound", 30, MUSIC_PASSES, M::VOLME_50, false},
        {"location1", "PaddySound", 140, MUSIC_PASSES, M::VOLME_40, false},
        {"location2", "SchoolSound", 128, MUSIC_PASSES, M::VOLME_60, false},
        {"location3", "HospitalSound", 20, MUSIC_PASSES, M::VOLME_60, false},
        {"location4", "MansionSound", 150, MUSIC_PASSES, M::VOLME_40, false},
        {"location5", "ShelterSound", 150, MUSIC_PASSES, M::VOLME_30, false},
        {"location6", "MountainSound", 100, MUSIC_PASSES, M::VOLME_50, false},
        {"location7", "ExecuteSound", 50, MUSIC_PASSES, M::VOLME_80, false},
        {"location8", "CemetarySound", 0, MUSIC_PASSES, M::VOLME_70, false},
        {"location9", "ShrineSound", 80, MUSIC_PASSES, M::VOLME_70, false},
        {"location10", "TunnelSound", 78, MUSIC_PASSES, M::VOLME_70, false},
        {"tears", "TearsSound", 10, MUSIC_PASSES, M::VOLME_70, false},
        {"memai", "MemaiSound", 45, MUSIC_PASSES, M::VOLME_70, false},
        {"farewell", "FarewellSound", 50, MUSIC_PASSES, M::VOLME_70, false},
        {"yourbehind", "YourBehindSound", 80, MUSIC_PASSES, M::VOLME_70, false},
        {"bittersweet", "BittersweetSound", 156, MUSIC_PASSES, M::VOLME_70, false},
        {"dontmind", "DontmindSound", 0, MUSIC_PASSES, M::VOLME_70, false},
        {"capital", "FlowerCapitalSound", 40, MUSIC_PASSES, M::VOLME_70, false},
    };
    return table;
}

// The manager is set up on the system first, since the body registers into it straight away. The
// store is used only inside this constructor and no reference to it is kept, so a later change of
// the stored key has no effect on this object by itself.
SoundMaster::SoundMaster(plat::SoundSystem& system, plat::PersistentStore& so) : sm(system)
{
    // The arguments follow the order of Entry's fields. Start time, passes and volume are plain
    // numbers that convert into one another, so two of them exchanged here or in a row may go
    // unnoticed by the compiler.
    for (const Entry& e : seTable()) sm.addSE(e.id, e.soundClass, e.startTime, e.loops, e.vol, e.decodeNow);
    for (const Entry& e : bgmTable()) sm.addBGM(e.id, e.soundClass, e.startTime, e.loops, e.vol, e.decodeNow);
    // Read once: the settings pop-up mutes and unmutes through the same calls and writes the key itself.
    if (so.getInt("soundNg", 0) == 1) {
        // Effects and music have separate switches in the manager, but the single stored key sets
        // both. Muting comes after registration, so a muted game still knows every id and can be
        // unmuted later without registering again.
        sm.volOffSE();
        sm.volOffBGM();
    } else {
        // Switched on explicitly, so the state after construction follows from the store in both
        // branches and not from whatever the manager starts with.
        sm.volOnSE();
        sm.volOnBGM();
    }
}
