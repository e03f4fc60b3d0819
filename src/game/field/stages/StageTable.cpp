/*
 * Holds the per-stage data that the shared tap cycle reads, as one table built on first use and
 * looked up by location number. Each row lists by position, in StageSpec order, the class name,
 * its location, four object slots, whether slot 2's clip is stopped and the phenomenon clip's
 * name. A change to the field order of either struct must be matched here.
 */
#include "game/field/stages/StageTable.h"

#include "game/frame/SoundMaster.h"

namespace {

using BS = BreakSound;
using S = SoundMaster;

// Common backToFrame1 lists. Paths start below the object clip, so "_in._in" is the `_in` inside
// its `_in`.
const std::vector<std::string> kDamage = {"_in._in"};
const std::vector<std::string> kDamageAndIn = {"_in._in", "_in"};
const std::vector<std::string> kDamageAndThird = {"_in._in", "_in._in._in"};

std::vector<StageSpec> makeTable()
{
    // One extra entry lets the location number be the index: 11 entries, with entry 0 left empty.
    std::vector<StageSpec> t(StageTable::LOCATIONS + 1);
    // The empty first object fills slot 0, so the three that follow sit at slots 1 to 3. The break
    // sound must suit the slot's cycle: AtBreak belongs to slots 1 and 3, AtAnimationEnd to slot
    // 2, and AfterFadeOut to either.
    t[1] = {"Paddy", 1,
            {{{},
              {"kakashiMC", S::SE_OBJCLICK_KNOCKING_WALL, "_in", "", BS::AtBreak, kDamage},
              {"nouguMC", S::SE_OBJCLICK_FIREWOOD, "_in._in._in", "nouguBreakMC", BS::AfterFadeOut, kDamage},
              {"strawMC", S::SE_OBJCLICK_KUSA, "_in", "strawBreakMC", BS::AtBreak, {"_in", "_in._in"}}}},
            true, "kunekuneMC"};
    t[2] = {"School", 2,
            {{{},
              {"deskMC", S::SE_OBJCLICK_BUCKET, "_in", "deskBreakMC", BS::AtBreak, kDamage},
              {"tanaMC", S::SE_OBJCLICK_BUCKET, "_in", "tanaBreakMC", BS::AtAnimationEnd, kDamage},
              {"clockMC", S::SE_OBJCLICK_PUTTING_TALLCASE, "_in", "", BS::AtBreak, kDamageAndIn}}},
            false, "ghostMC"};
    // The trailing true on karteMC is damageWaitsForAnimation; flags left out keep their default
    // of false.
    t[3] = {"Hospital", 3,
            {{{},
              {"karteMC", S::SE_OBJCLICK_BUCKET, "_in._in._in", "karteBreakMC", BS::AtBreak, kDamage, true},
              {"medicineMC", S::SE_OBJCLICK_DOOR_D_CLOSE, "_in", "medicineBreakMC", BS::AtAnimationEnd, kDamage},
              {"coatMC", S::SE_OBJCLICK_KNOCKING_WALL, "_in", "coatBreakMC", BS::AtBreak, kDamageAndIn}}},
            true, "babySignMC"};
    t[4] = {"Mansion", 4,
            {{{},
              {"dollMC", S::SE_OBJCLICK_KNOCKING_WALL, "_in._in._in", "", BS::AtBreak, kDamageAndThird},
              {"memoMC", S::SE_OBJCLICK_BUCKET, "_in._in._in", "memoBreakMC", BS::AtAnimationEnd, kDamageAndThird},
              {"clothMC", S::SE_OBJCLICK_PUTTING_TALLCASE, "_in", "clothBreakMC", BS::AtBreak, kDamageAndIn}}},
            false, ""};
    t[5] = {"Shelter", 5,
            {{{},
              {"helmMC", S::SE_OBJCLICK_BUCKET, "_in", "helmBrokeMC", BS::AfterFadeOut, kDamage},
              {"candyMC", S::SE_OBJCLICK_LAUNDRY, "_in", "", BS::AfterFadeOut, kDamage},
              {"bulletMC", S::SE_OBJCLICK_TUTI, "_in", "bulletBrokeMC", BS::AfterFadeOut, kDamageAndIn}}},
            true, ""};
    t[6] = {"Mountain", 6,
            {{{},
              {"leafMC", S::SE_OBJCLICK_KUSA, "_in", "", BS::AtBreak, kDamage},
              {"bikeMC", S::SE_OBJCLICK_KNOCKING_WALL, "_in", "", BS::AtAnimationEnd, kDamage},
              {"wasurenaMC", S::SE_OBJCLICK_KUSA, "_in", "", BS::AtBreak, kDamageAndIn}}},
            false, "zizouMC"};
    t[7] = {"Execution", 7,
            {{{},
              {"seedMC", S::SE_OBJCLICK_KUSA, "_in", "", BS::AfterFadeOut, {"_in"}},
              {"ironMC", S::SE_OBJCLICK_KINZOKU, "_in._in._in", "ironBreakMC", BS::AfterFadeOut, kDamageAndThird, true},
              {"stoneMC", S::SE_OBJCLICK_SAUCER, "_in._in._in", "stoneBreakMC", BS::AfterFadeOut, kDamageAndThird, true}}},
            true, ""};
    // The trailing flags go by position: photoMC's second one sets inToFrame1AtAnimationEnd, which
    // applies to the drop-first slot 2, and pottaryMC's third sets keepAlphaAtWaitEnd for an
    // animation-first slot.
    t[8] = {"Cemetary", 8,
            {{{},
              {"umbrellaMC", S::SE_OBJCLICK_LAUNDRY, "_in", "umbrellaBreakMC", BS::AfterFadeOut, kDamage},
              {"photoMC", S::SE_OBJCLICK_LAUNDRY, "_in", "", BS::AfterFadeOut, {"_in", "_in._in"}, false, true},
              {"pottaryMC", S::SE_TAP_BRICK, "_in._in._in", "pottaryBreakMC", BS::AfterFadeOut, kDamageAndThird, false, false,
               true}}},
            true, "redWoman"};
    // The dog's two effects and the bell's own cycle (with its own break sound) are the
    // shrine stage's own; the bell's break sound here is never used.
    t[9] = {"Shrine", 9,
            {{{},
              {"inuMC", S::SE_OBJCLICK_SAUCER, "_in", "", BS::AfterFadeOut, {"_in"}},
              {"bellMC", S::SE_TAP_BELL, "_in._in", "", BS::AtAnimationEnd, {"_in"}},
              {"rockMC", S::SE_OBJCLICK_SAUCER, "_in", "", BS::AfterFadeOut, {"_in", "_in._in"}}}},
            true, "ghost"};
    t[10] = {"Tunnel", 10,
             {{{},
               {"labelMC", S::SE_OBJCLICK_KINZOKU, "_in", "labelBreakMC", BS::AfterFadeOut, kDamage},
               {"boneMC", S::SE_OBJCLICK_SAUCER, "_in", "boneBreakMC", BS::AfterFadeOut, kDamage, false, true},
               {"socksMC", S::SE_OBJCLICK_KUSA, "_in", "", BS::AfterFadeOut, kDamage}}},
             true, ""};
    return t;
}

} // namespace

const StageSpec& StageTable::forLocation(int location)
{
    // Built once, on the first call, and not changed afterwards, so the returned references stay
    // valid while the program runs.
    static const std::vector<StageSpec> table = makeTable();
    // 0, 11 or a negative number becomes 9, so the index below stays within the table.
    if (location < 1 || location > LOCATIONS)
        location = 9;
    return table[static_cast<size_t>(location)];
}
