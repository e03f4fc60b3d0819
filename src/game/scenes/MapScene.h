#pragma once
// The village map: one button per location, dragged up and down with the
// finger. Locked locations are darkened and take no taps, unvisited ones carry
// a NEW mark, and a location that yields a material the open order still lacks
// shows its wanted mark. A tap enters the location over the map, which is held
// meanwhile and comes back with _fukki; the well icon and the back button lead
// to the well. The map never rolls for a phenomenon itself.
#include "game/frame/IFScene.h"
#include "game/frame/MoveMC.h"
#include "game/scenes/ScenePop.h"
#include "platform/core/Geometry.h"

#include <array>
#include <memory>
#include <vector>

class MustItemList;

class MapScene : public SceneBase {
public:
    static constexpr int AREA_NUMS = 10;
    /** A release counts as a tap at most this long after the press and this far from it. */
    static constexpr int TAP_MAX_MS = 150;
    static constexpr double TAP_MAX_DISTANCE = 50;
    /** The map's lower edge never rises above this, its upper edge never sinks below MAP_TOP. */
    static constexpr double MAP_BOTTOM = 1060;
    static constexpr double MAP_TOP = -100;
    static constexpr double MAP_X = 320;

    MapScene();
    ~MapScene() override;

    void _start() override;
    void play_loop(plat::Event& e);
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    /** Starts phenomenon n on the shared player; false when nothing started. */
    bool callExcept(int kaiki);

    std::array<int, AREA_NUMS + 1> areaStatsArray{};
    std::array<int, AREA_NUMS + 1> containOrderItemAreaFlg{};
    /** Key, stage point and time (ms since start) of the last press on an area button. */
    int memento_d = 0;
    double memento_x = 0, memento_y = 0;
    int64_t dt = 0;
    bool busy = false;
    int tapAreaFlg = 0, backBtnFlg = 0, tapBagBtnFlg = 0, tapSettingFlg = 0, tapListFlg = 0;

    plat::MovieClip* areaButton(int n) const { return m_areaBtns[static_cast<size_t>(n)]; }
    plat::MovieClip* map() const { return mapMC; }
    /** The NEW marks on the map now. */
    const std::vector<plat::Ref<plat::DisplayObject>>& newAreaMarks() const { return m_newMarks; }

private:
    bool my_loop();
    void addTaps();
    void reloadList();
    void setWantedMarks();
    void setNewMarks();
    void removeNewMarks();
    void clampMap();
    bool canEnterLocation() const;

    // Seams to pop-ups built elsewhere (SceneSeams.cpp).
    bool startExceptPlayer(int kaiki);
    bool stepExceptPlayer();
    void passExceptPlayer(bool suspend);
    bool openSettings();
    bool openBag();
    bool takeBagPhenomenon();
    bool openOrderDetail(int order, int slot);

    plat::MovieClip* mapMC;
    std::array<plat::MovieClip*, AREA_NUMS + 1> m_areaBtns{};
    plat::MovieClip* omu_btn;
    plat::DisplayObject *back_btn, *bag_btn, *setting_btn, *jisha_btn;
    MustItemList* listMC;
    std::unique_ptr<MoveMC> m_drag;
    std::vector<plat::Ref<plat::DisplayObject>> m_newMarks;
    plat::ColorTransform dark_ct{0.3, 0.3, 0.3, 1, 0, 0, 0, 0};
    plat::ColorTransform def_ct{};

    bool m_loopAttached = false;
    ScenePop settingPop, bagPop, orderDetailPop;
    /** The shared phenomenon player, once used. */
    plat::WeakRef<Base_pop> m_except;
};
