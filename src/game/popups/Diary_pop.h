#pragma once
// The story diary, a section of the notebook: one long page of days with the
// main stories and the orders' stories seen so far, dragged on a drag list.
// A seen entry replays its story in place after a short curtain; an entry not
// yet seen is dark and refuses. "New" marks are cleared, for all entries at
// once, when the diary closes.
//
// A touch on an entry counts as a tap only when it is released on the same
// entry within 50 units and 150 ms of the press; anything else was a drag.
#include "game/frame/Base_pop.h"

#include <array>
#include <memory>
#include <vector>

class MyScroll;
class OrderMovie_pop;
class Story_pop;

class Diary_pop : public Base_pop {
public:
    static constexpr int STORY_ENTRIES = 14;
    static constexpr int THUMB_STORIES = 11;
    static constexpr int ORDER_GROUPS = 11;
    static constexpr int ORDERS_PER_GROUP = 3;
    static constexpr int DAYS = 12;
    static constexpr double TAP_DISTANCE = 50;
    static constexpr int TAP_MS = 150;
    static constexpr int CURTAIN_STEPS = 18;
    // A dark entry rests at the brightness of its dark look (red, green and blue at 30 %),
    // so a press and release bring it back dark; pressed it darkens further.
    static constexpr double DARK_REST = -0.7;
    static constexpr double DARK_DOWN = -0.85;
    static constexpr double LIT_REST = 0;
    static constexpr double LIT_DOWN = -0.3;

    Diary_pop();
    ~Diary_pop() override;

    void _start();
    void play_loop() override;
    /** Closes and clears every "new" mark, saving when there was one. */
    void _stop() override;
    void _remove() override;

    /** True in a step in which a replay or its curtain runs. */
    bool busy = false;

    MyScroll* scroller() const { return m_scroll.get(); }
    /** Main story (1..14) or order (1..33) waiting for its replay; 0 none. */
    int waitingStory() const { return tapMainStoryFlg; }
    int waitingOrder() const { return tapOrderFlg; }
    plat::DisplayObject* storyEntry(int n) const { return m_story[n - 1]; }
    plat::DisplayObject* orderEntry(int order) const;

private:
    enum Kind { NONE = 0, MAIN_STORY = 1, ORDER_STORY = 2 };
    struct Press {
        int kind = NONE;
        int key = 0;
        int sub = 0;
        double x = 0, y = 0;
        int64_t ms = 0;
    };

    void registerEntry(plat::DisplayObject* entry, int key, int sub);
    void fillEntries();
    void paint(plat::DisplayObject* entry, bool seen);
    void makeScroller();
    Press identify(const plat::DisplayObject* entry) const;
    void onPress(plat::DisplayObject* entry);
    void onRelease(plat::DisplayObject* entry);
    void resetCurtain();

    Story_pop* player(int kind) const;
    /** Steps the player; true while it is open. After a replay the notebook's music comes back. */
    bool stepPlayer(int kind);

    int closeFlg = 0;
    int tapMainStoryFlg = 0;
    int tapOrderFlg = 0;
    int standbyFlg = 0;
    int m_curtainSteps = 0;
    Press m_press;
    std::unique_ptr<MyScroll> m_scroll;
    double m_containerHomeY = 0;

    plat::MovieClip* _container;
    plat::DisplayObject* _masker;
    plat::DisplayObject* _sign;
    plat::DisplayObject* depthArea;
    plat::DisplayObject* depth_ue;
    plat::DisplayObject* depth_shita;
    plat::DisplayObject* fadeoutMC;
    plat::DisplayObject* close_btn;
    Story_pop* story_pop;
    OrderMovie_pop* order_pop;
    std::array<plat::MovieClip*, STORY_ENTRIES> m_story{};
    std::array<std::array<plat::MovieClip*, ORDERS_PER_GROUP>, ORDER_GROUPS> m_orders{};
};
