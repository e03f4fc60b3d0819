#pragma once
// One visit to one of the ten locations. The scene builds the stage of the
// chosen location into `_bg`, steps it in every free frame and keeps the books
// of the visit: it credits every picked-up material to the saved stock,
// queues first-find cards, rolls at most one random phenomenon, plays a
// pending replay request of this location and leaves through its back button
// to the waiting map. Everything it draws around the stage (light and
// darkness, the level rise, the hourglass, the fog, the count balloon, the
// mask) is in LocationScenePresentation.cpp.
//
// The pop-ups a visit opens belong to other parts of the game: the shared
// settings, phenomenon player and order card of the application object are
// used when the library has them; the notices and the bag are reached through
// small private operations that report "not opened" while their classes are
// missing, and the step that needs them is skipped.
#include "game/field/FieldUser.h"
#include "game/frame/IFScene.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Bitmap;
class TextField;
} // namespace plat

class Bag_pop;
class Cooling_pop;
class CycleStage;
class Dokuhaku_pop;
class Except_pop;
class FindItem_pop;
class Hannya;
class Hint_pop;
class LocationArea;
class Main;
class MuraHint_pop;
class MustItemList;
class MyEvent;
class OrderData;
class Order_Detail_pop;
class Savedata;
class Setting_pop;
class TextReplace;

class LocationScene : public SceneBase, public FieldUser {
public:
    static constexpr int MURABITO_WAIT_FRAMES = 24;
    static constexpr double DARK_FADE_STEP = 0.07;
    static constexpr int SAND_STEP_SPAN = 72;
    static constexpr double SAND_TURN_STEP = 18;
    static constexpr int FOG_STEPS = 8;
    static constexpr int FUKIDASHI_TIME = 72;
    static constexpr const char* QUALIFIED_LINE = "全部集まったぞ･･･、井戸へ持っていこう･･･";

    static constexpr int SHRINE = 9;
    /** Whether a location number can be entered (1..10); the callers check before they build the scene. */
    static bool isLocationNo(int n) { return n >= 1 && n <= 10; }
    /** Whether a tap on order slot 1..3 is taken: an order is open and the slot names a material. */
    static bool takesSlotTap(const OrderData* order, int slot);
    /** The music of a location ("location1".."location10"; "location1" otherwise). */
    static std::string musicOf(int location);
    /**
     * The random phenomenon choice over a shuffled candidate list, taken from
     * its end: a light-reactive candidate only when lightReady; while a
     * never-seen candidate exists, at most one seen candidate is passed over.
     * 0 when nothing is chosen.
     */
    static int chooseKaiki(const std::vector<int>& shuffled, const std::function<int(int)>& logState,
                           const std::function<bool(int)>& lightReactive, bool lightReady);

    /**
     * Reads the location from selectLocateNo of the application object. A
     * number outside 1..10 is a developer error (traced): the scene opens the
     * shrine, as its stage table does, and plays "location1".
     */
    LocationScene();
    ~LocationScene() override;

    // --- IFScene --------------------------------------------------------------------
    void _start() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    /**
     * Credits and saves the items still lying (and a pick-up waiting for its
     * credit), so nothing is lost if the system ends the app while it is away;
     * they stay on the field and are not credited again later.
     */
    void _chudan() override;
    /** As at a suspension: the items still lying reach the saved stock. */
    void _exit() override;
    void _active() override;

    /** The per-frame handler. */
    void play_loop();

    // --- operations others call ---------------------------------------------------------
    void toCollect(int material) override;
    /** One more pick-up of this visit: the fog thickens a step and the level is checked. */
    void countPickUp() override;
    /** Starts the phenomenon (or only its result card) on the shared player; false when it could not start. */
    bool callExcept(int kaikiNo, bool resultOnly = false);
    void toViewHannya();
    void toCloseHannya();

    // --- FieldUser ------------------------------------------------------------------------
    int fieldLightFlg() const override { return lightFlg; }
    plat::DisplayObject* fieldOrderSlot(int slot) const override;
    plat::DisplayObject* fieldBagButton() const override { return bag_btn; }

    // --- fields read or written by others -----------------------------------------------------
    int lightFlg = 0;
    int cool_pop_denyFlg = 0;
    LocationArea* myLocationMC = nullptr;
    MustItemList* listMC = nullptr;
    plat::DisplayObject* bag_btn = nullptr;

    // State tests and the benchmark read.
    int locationNo = 0;
    int orderNo = 0;
    bool busy = false;
    int qualifiedFlg = 0;
    int intercept_usedFlg = 0;
    int collecting_cnt = 0;
    int collectedFlg = 0;
    int will_murabitoStartFlg = 0;
    int mura_det_wait_cnt = 0;
    bool lighter_touchable = false;
    std::deque<int> collect_newItemIndexArray;
    int dark_statsFlg = 0;
    int memento_lightFlg = -1;
    int bgLoadedLv = 0;
    int total = 0;
    int seeingFlg = 0;
    int sand_animation_start_flg = -1;
    int sand_clock_statsFlg = 0;
    int sand_cnt = 0;
    int wisp_itr = 0;
    int memento_apply_fog = 0;
    int fukidashi_statsFlg = 0;
    int fukidashi_cnt = 0;
    /** The line the monologue was last asked to say (its pop-up may be missing). */
    std::string lastMonologue;
    /** The light counts as on once the darkness has faded. */
    bool lightReady() const { return lightFlg == 1 && dark_statsFlg == 0; }
    CycleStage* cycleStage() const;
    Hannya* hannya() const { return hannyaMC; }
    Dokuhaku_pop* monologue() const { return dokuhaku_pop.get(); }
    FindItem_pop* findCard() const { return find_pop.get(); }
    Cooling_pop* coolingNotice() const { return cooling_pop.get(); }
    Hint_pop* hint() const { return hint_pop.get(); }
    MuraHint_pop* villagerNotice() const { return murabito_pop.get(); }
    /** Any of the scene's five notices is open. */
    bool noticesOpen() const;
    plat::Container* wispLayer() const { return wispContainer.get(); }

    /** The level check: shows the background of the stored level or starts a pending rise; true when a rise started. */
    bool checkBgChange();

private:
    bool my_loop();
    bool stepStagePickup();
    void addTaps();
    void creditLeftovers();
    void bankItems();
    static void addToStock(Savedata& sd, int material);

    // Tap handlers.
    void _back_btn();
    void _flashLight();
    void _setting_btn();
    void _jisha_btn();
    void _bag_btn();
    void _dispTouch();
    void tapSandClock();
    void _tapList(MyEvent& e);

    // Presentation (LocationScenePresentation.cpp).
    void layoutForDisplay();
    void applyLight();
    void stepDarkness();
    void stepSeeingPop();
    bool stepLevelNotice();
    void announceLevel();
    void stepSandClock();
    void applyFieldState();
    void stepFog();
    void prepareFukidashi();
    void showFukidashi(int material);
    void stepFukidashi();

    // Seams: pop-ups of other parts; each reports whether it opened.
    bool openSettings();
    bool openBag();
    bool openOrderDetail(int slot);
    bool openMonologue(const std::string& line);
    bool openHint(int location);
    bool openVillagerExplanation();
    bool openFindCard(int material);
    bool openCoolingNotice(int seconds);
    bool coolingOpen() const;
    /**
     * Steps the open notices but the cooling notice; true while one is still
     * open (the scene is modal then). A villager notice that has been read is
     * stored as read.
     */
    bool stepNotices();
    /**
     * Steps the open cooling notice and keeps it in line with the field: it is
     * asked to close while a phenomenon plays or once something grows back,
     * its countdown follows the field, and its ad shows only while the scene
     * is free (busy). Sets busy while a phenomenon plays.
     */
    void stepCoolingNotice(bool& busy);
    /** The notices the library has are made on top of the scene; released when it is deleted. */
    void makeNotices();
    void releaseNotices();

    Main* main = nullptr;
    // The shared pop-ups this scene has used (held from their first use on).
    Setting_pop* setting = nullptr;
    Except_pop* except = nullptr;
    Bag_pop* bag = nullptr;
    plat::Ref<Dokuhaku_pop> dokuhaku_pop;
    plat::Ref<FindItem_pop> find_pop;
    plat::Ref<Cooling_pop> cooling_pop;
    plat::Ref<Hint_pop> hint_pop;
    plat::Ref<MuraHint_pop> murabito_pop;
    Order_Detail_pop* orderDetail = nullptr;
    const OrderData* orderData = nullptr;
    plat::Ref<plat::DisplayObject> m_stageRef;
    plat::Container* _bg = nullptr;
    plat::DisplayObject* back_btn = nullptr;
    plat::DisplayObject* setting_btn = nullptr;
    plat::DisplayObject* jisha_btn = nullptr;
    plat::MovieClip* flashLight = nullptr;
    plat::DisplayObject* in_Light = nullptr;
    plat::MovieClip* push_lightMC = nullptr;
    plat::DisplayObject* darknessMC = nullptr;
    plat::MovieClip* fogMC = nullptr;
    plat::MovieClip* sand_clock = nullptr;
    plat::MovieClip* sand_det = nullptr;
    plat::MovieClip* sand_wisp1 = nullptr;
    plat::MovieClip* sand_wisp2 = nullptr;
    plat::MovieClip* item_fukidashiMC = nullptr;
    plat::MovieClip* seeing_pop = nullptr;
    Hannya* hannyaMC = nullptr;
    plat::Ref<plat::Container> wispContainer;
    std::vector<plat::DisplayObject*> interfaceObjects;
    std::vector<bool> mementoBoolArray;
    std::unique_ptr<TextReplace> itemRp;
    plat::Ref<plat::Bitmap> fukidashi_iconBmp;
    double mr = 0;
    double sand_turned = 0;

    int backBtnFlg = 0;
    int tapSettingFlg = 0;
    int tapBagBtnFlg = 0;
    int tapListFlg = 0;
    int dispTouchFlg = 0;
    bool m_searchResults = true;
    std::string m_music; // set only for a number outside the table
    plat::ListenerId m_frameListener = 0;
};
