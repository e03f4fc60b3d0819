#pragma once
// A player for the end-to-end test: one decision at a time, made only from
// what is on the screen and from the save state. It reads new stories row by
// row and skips those seen before, takes the wish it prefers when it is
// offered, finds the location of each wanted material in the material table,
// hits the field object that drops it, waits out a broken object by moving the
// wall clock on, drags the materials up into the well and closes whatever
// card, notice or phenomenon comes up on the way.
#include "GameLaunch.h"

#include <set>
#include <string>
#include <vector>

class Base_pop;
class GameScene;
class LocationScene;
class Savedata;
class Pro;

class PlayDriver {
public:
    PlayDriver(GameLaunch& game, std::set<int> preferredOrders) : g(game), m_preferred(std::move(preferredOrders)) {}

    /** The wishes taken whenever the well offers them. */
    void prefer(std::set<int> orders) { m_preferred = std::move(orders); }
    /** Makes one decision and runs the frames it takes. */
    void step();
    /** What the driver did last, with the scene, for failure messages. */
    const std::string& lastAction() const { return m_last; }
    /** Frames run so far. */
    long frames() const { return m_frames; }

private:
    Savedata& save() const;
    const Pro& pro() const;
    void run(int n);
    void tap(const std::string& path);
    void tapAt(double x, double y);
    template <class T> T* at(const std::string& path) const;
    bool shown(const std::string& path) const { return g.shown(path); }

    void onTitle();
    void onWell(GameScene& well);
    void onMap();
    void onLocation(LocationScene& loc);
    bool readStory(const std::string& path);
    bool talkBox(GameScene& well);
    void deliver();
    /** Taps the first shown control outside the scene's own buttons; false when there is none. */
    bool closeWhateverIsOpen(const std::set<std::string>& sceneButtons);
    bool phenomenon();
    /** The first material of the open order still short, 0 when the order is complete. */
    int wantedMaterial() const;
    /** The open location whose field drops the material (the location table), 0 when none is open. */
    int areaOf(int material) const;

    GameLaunch& g;
    std::set<int> m_preferred;
    std::string m_last;
    long m_frames = 0;
    int m_mapDrags = 0;
    int m_hits = 0;
};
