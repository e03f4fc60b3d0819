#pragma once
// Location 8, the untended graves: the umbrella, the photograph and the
// pottery. The stage level shows as will-o'-wisps over the darkness (none,
// 5, 20), made one every 8 counted steps into the layer the location scene
// hands over; a rise is announced once the new wisps are out and have been
// watched under the light for a while. The woman in red is the phenomenon clip.
#include "game/field/stages/CycleStage.h"
#include "platform/display/Container.h"

#include <vector>

class Cemetary : public CycleStage {
public:
    static constexpr int WISP_DELAY = 8;
    /** Lit steps with every wisp out before the notice is ready: it comes in the 49th. */
    static constexpr int NOTIFY_DELAY = 24 * 2;
    static constexpr int WISP_KINDS = 10;

    Cemetary() : CycleStage(StageTable::forLocation(8)) {}
    void toViewKaikiMcForTap() override;
    void _remove() override;

    /** The layer for the will-o'-wisps, owned by the location scene. */
    plat::Container* wispContainer = nullptr;
    /** The stage level as the location scene last set it (1..3). */
    int wispLv = 1;
    /** The level notice: 0 none, 1 pending, 2 enough wisps seen, 3 shown. */
    int notifyWispFlg = 0;

    /** Wisps for a stage level: 0, 5 or 20. */
    static int wispsForLevel(int level);
    int wispCount() const { return static_cast<int>(wispAry.size()); }
    plat::MovieClip* wisp(int i) const { return wispAry[static_cast<size_t>(i)].clip.get(); }
    int wispKind(int i) const { return wispAry[static_cast<size_t>(i)].kind; }

protected:
    void afterCycles() override;
    bool ownBusy() const override;

private:
    struct Wisp {
        plat::Ref<plat::MovieClip> clip;
        int kind = 0;
        /** Counted steps of rest since it last stopped. */
        int wait_cnt = 0;
    };
    void will_o_wisp_loop();
    void makeWisp();
    bool lightOn() const;

    int loadedWispLv = 0;
    int PLAY_WILL_O_WISP_NUM = 0;
    int LIVING_WILL_O_WISP_NUM = 0;
    std::vector<Wisp> wispAry;
    std::vector<int> WILL_O_WISP_PATTERN;
    int delay_cnt = 0;
    int wispNotifyDelayCnt = 0;
    plat::Ref<plat::Container> m_layer;
};
