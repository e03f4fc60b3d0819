#pragma once
// The play field every stage shares: the background and its cross-fade when
// the stage level rises, the state of the three field objects (active or
// cooling, remaining seconds, countdown label, marker, black shadow, dark
// tint), the drop and pick-up of material items, the hourglass request, the
// stage's phenomenon clip and the villager silhouette.
//
// The stage classes (field/stages) bind their art in their constructors and
// run the objects' tap cycles on top of the base step. The location scene
// steps the field only in frames in which nothing modal runs, so every fade,
// wait and counter here counts steps, not frames. Slots are 1..3; index 0 of
// every per-slot array is never used.
#include "game/field/FieldUser.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenManager.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Bitmap;
class BitmapData;
class TextField;
} // namespace plat

class ItemObject;
class Main;
class MyEvent;
class Savedata;
class TextReplace;

class LocationArea : public plat::MovieClip {
public:
    static constexpr int SLOTS = 3;
    /** Background placement inside bgMC: an 840 x 1160 picture is centred on the screen. */
    static constexpr double BG_X = -420, BG_Y = -580;
    static constexpr double DARK_TINT = 0.5;
    static constexpr double SHADOW_TINT = 0.1;
    /** Cross-fade: incoming alpha per lit step (100 steps). */
    static constexpr double MERGE_STEP = 1.0 / 100;
    /** Phenomenon clip fade-in per step (24 steps). */
    static constexpr double KAIKI_FADE_STEP = 1.0 / 24;

    ~LocationArea() override;

    // --- the scene's side ----------------------------------------------------------
    /** Binds the field to its scene (see LocationArea.cpp for the order). */
    virtual void _init(FieldUser* user);
    /** One step; true = busy (the scene then reads collectItemIndex, tapSilhouetteFlg and mergeFlg). */
    virtual bool play_loop();
    /** The scene's light went on; the field does nothing with it. */
    virtual void toLightUp() {}
    /** Releases everything; nothing is credited here (the scene credits first). */
    virtual void _remove();

    void setViewSilhouetteFlg(int flg);
    bool isSilhouetteViewing() const { return m_viewSilhouetteFlg == 1; }
    /** Shows first as the background; with incoming, starts the cross-fade to it. */
    void setMerge(const plat::Ref<plat::BitmapData>& first, const plat::Ref<plat::BitmapData>& incoming = nullptr);
    bool isAllCooling() const;
    /** Least remaining seconds of the three slots (an active object counts 0). */
    int getMinimumCoolingTime() const;
    /** Records an hourglass request for the next step (a second one before it changes nothing). */
    void tapSandClock();
    /** Recomputes the remaining seconds of every object that is not active, from one clock reading. */
    void updateCoolingTime();
    /** Moves object i's stored break time back by sec seconds. */
    void decreseCoolingTime(int i, int sec);
    /** Turns touches off on the clip and its children. */
    static void toEnabledMC(plat::DisplayObject* mc);

    // Items (the item layer).
    bool isExistItemObject() const { return !objArray.empty(); }
    bool hasActiveItemObject() const { return !objArray.empty(); }
    /** Takes the oldest lying item off the field and returns its material; 0 when none lies. */
    int getActiveItemObjectIndex();
    /** Whether the oldest lying item is already in the stock (see ItemObject::banked). */
    bool isOldestItemBanked() const;
    /**
     * The app may end now: marks every lying item and a pick-up that waits for
     * its credit as banked and returns the materials that were not banked yet,
     * for the scene to credit. The items stay where they are.
     */
    std::vector<int> bankItems();
    /** Roll-over handler of every lying item: picks it up. */
    virtual void tapObject(MyEvent& e);

    // Phenomena hosted here.
    /** Shows the phenomenon clip (fading in) and makes it tappable; nothing without one. */
    virtual void toViewKaikiMcForTap();
    virtual void _tapKaikiMC(MyEvent& e);

    // Registration of one-shot tap effects (public, as the stages' helpers are).
    void registTargetMCandTapMC(plat::DisplayObject* target, plat::MovieClip* effect);
    /** Plays the effect filed under the target's name at the point; nothing without one. */
    void callTapMC(plat::DisplayObject* target, plat::Point point);

    plat::Container* bgMC = nullptr;
    int mergeFlg = 0;
    int tapSilhouetteFlg = 0;
    int enableTouchedFlg = 0;
    int kaikiPlayFlg = 0;
    int callExceptResultFlg = 0;
    int view_kaikimc_statsFlg = 0;
    int collectItemIndex = 0;
    /** The pick-up in collectItemIndex is already in the stock (it was banked while it lay). */
    bool collectItemBanked = false;

    // Read by tests and the scene's presentation.
    int stageIndex() const { return STAGE_INDEX; }
    int objectState(int i) const { return objectStatsArray[i]; }
    int remainingSeconds(int i) const { return nokoriSecArray[i]; }
    plat::MovieClip* fieldObject(int i) const { return dropFromObjects[i]; }
    plat::MovieClip* marker(int i) const { return enableMarkerArray[i].get(); }
    plat::MovieClip* nokoriMC(int i) const { return nokoriMCs[i]; }
    plat::DisplayObject* shadowOf(plat::DisplayObject* mc) const;
    plat::DisplayObject* shadowMaskOf(plat::DisplayObject* mc) const;
    plat::MovieClip* kaikiClip() const { return kaikiMC; }
    plat::DisplayObject* silhouette() const { return silhouetteMC; }
    const std::vector<plat::Ref<ItemObject>>& lyingItems() const { return objArray; }
    const std::vector<plat::Ref<ItemObject>>& flyingItems() const { return collectTweenObjects; }
    plat::Bitmap* mergeHolder() const { return mergeBmp.get(); }
    plat::BitmapData* shownBackground() const { return bgBd.get(); }
    bool hourglassWaiting() const { return decreaseFlg == 1; }

    /**
     * The damage frame for a hit-point fraction: the smallest i in 1..n with
     * fraction <= i / n shows frame n + 1 - i (stopped) and is returned; a
     * fraction above 1 changes nothing and returns 1.
     */
    static int syncMC(plat::MovieClip* mc, double fraction);
    /** The shadow's share of the mask: remaining / cool in floating point, kept within 0..1. */
    static double shadowShare(int remaining, int cool);

    int drop_random_x = 150;
    int drop_random_y = 120;

protected:
    LocationArea();

    /** Material of slot k of this stage. */
    int materialOf(int slot) const { return (STAGE_INDEX - 1) * SLOTS + slot; }

    void registNokoriMC(plat::MovieClip* mc, int i);
    void createBlackShadow(plat::DisplayObject* mc);
    void sync_shadows(plat::DisplayObject* mc, int remaining, int cool);
    void toCoolingFieldObject(plat::MovieClip* obj, int i);
    /** Base activation: state 1, marker on, label off (the stages add sound, hit points and frame). */
    virtual void toActivateFieldObject(plat::MovieClip* obj, int i);
    void brokenFieldObject(int i);
    void dropObject(int i);
    /** Writes the hit points that changed since the last write into the save state (memory only). */
    void checkVarHP(int hp1, int hp2, int hp3);
    void _tapSilhouette(MyEvent& e);
    void setSilhouetteMC(plat::DisplayObject* mc);

    Main* main = nullptr;
    Savedata* savedata = nullptr;
    FieldUser* myUser = nullptr;

    int STAGE_INDEX = 1;
    std::array<plat::MovieClip*, SLOTS + 1> dropFromObjects{};
    std::array<plat::MovieClip*, SLOTS + 1> nokoriMCs{};
    std::array<std::unique_ptr<TextReplace>, SLOTS + 1> timeRps;
    plat::MovieClip* kaikiMC = nullptr;
    std::array<int, SLOTS + 1> objectStatsArray{};
    std::array<int, SLOTS + 1> nokoriSecArray{};
    std::array<int, SLOTS + 1> wait_repop_cnts{};
    std::array<int, SLOTS + 1> hpMements{0, 99, 99, 99};
    int decreaseFlg = 0;
    int objectDropFlg = 0;

    std::vector<plat::Ref<ItemObject>> objArray;
    std::vector<plat::Ref<ItemObject>> collectTweenObjects;
    int tw_endCheck_cnt = 0;

private:
    struct Shadow {
        plat::WeakRef<plat::DisplayObject> owner;
        plat::Ref<plat::Bitmap> shadow;
        plat::Ref<plat::DisplayObject> mask;
        double height = 0;
    };
    void stepCrossFade();
    void sweepFlights();
    void startFlight(const plat::Ref<ItemObject>& item);
    void placeMarker(int i);
    void removeItem(const plat::Ref<ItemObject>& item, bool unregister);

    plat::DisplayObject* silhouetteMC = nullptr;
    int m_viewSilhouetteFlg = 0;
    std::array<plat::Ref<plat::MovieClip>, SLOTS + 1> enableMarkerArray;
    std::vector<Shadow> shadowUser;
    std::map<std::string, plat::MovieClip*> regArray;
    plat::Ref<plat::Bitmap> bgBmp, mergeBmp;
    plat::Ref<plat::BitmapData> bgBd, origin_src, merge_src;
    plat::ColorTransform dark_ct{DARK_TINT, DARK_TINT, DARK_TINT, 1, 0, 0, 0, 0};
    plat::ColorTransform def_ct{};
};
