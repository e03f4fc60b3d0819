// With live ads the footer ad lies across the bottom of the device display and
// takes every touch inside it, as a phone's native view does: each scene's own
// controls must lie above it, on every device shape.
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/InterAdMC.h"
#include "platform/device/WebView.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/host/HostCore.h"
#include "platform/store/PersistentStore.h"
#include "support/AdPortal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct SceneCase {
    const char* scene;
    /** Brings a fresh game, past its title, to the scene. */
    std::function<void(GameRun&)> enter;
    /** What a player taps there, below root.<scene>. */
    std::vector<const char*> controls;
};

void toScene(GameRun& g, const char* scene)
{
    g.scenes().toScene(scene);
    ASSERT_TRUE(g.finishChange());
}

const std::vector<SceneCase>& sceneCases()
{
    static const std::vector<SceneCase> cases{
        {"TitleScene", [](GameRun&) {}, {"titleMovie.start_btn"}},
        {"GameScene",
         [](GameRun& g) {
             // Past the first story and talk, so nothing covers the well.
             g.main().savedata->setMementoMainStoryPlayFlg(1);
             g.main().savedata->setFirstTalkFlg(1);
             toScene(g, "GameScene");
         },
         {"note_btn", "setting_btn", "jisha_btn", "bag_btn", "map_btn", "omu_tap_area"}},
        {"MapScene", [](GameRun& g) { toScene(g, "MapScene"); },
         {"setting_btn", "jisha_btn", "bag_btn", "back_btn", "mapMC.area_btn1"}},
        {"LocationScene",
         [](GameRun& g) {
             toScene(g, "MapScene");
             // No first-find card or villager notice over the field.
             for (int m = 1; m <= g.main().pro->SOZAI_NUMS; ++m)
                 g.main().savedata->setNewItemViewLogs(m, 1);
             g.main().so->set("murabito_notifyFlg", 1);
             g.main().selectLocateNo = 1;
             g.scenes().addScene("LocationScene");
             ASSERT_TRUE(g.finishChange());
         },
         {"back_btn", "bag_btn", "flashLight", "setting_btn", "jisha_btn"}},
        {"NoteScene", [](GameRun& g) { toScene(g, "NoteScene"); },
         {"back_btn", "setting_btn", "diary_btn", "kaiki_btn"}},
    };
    return cases;
}

/** The instance path of what a tap at p hits, for a message. */
std::string hitPath(plat::Stage& stage, plat::Point p)
{
    std::string path;
    for (plat::DisplayObject* d = stage.input().hitTarget(p.x, p.y); d; d = d->parent())
        path = d->name() + (path.empty() ? "" : "." + path);
    return path.empty() ? "nothing" : path;
}

/**
 * Where a player taps the control: the middle of its bounds, or for the
 * flashlight its torch (the beam it hides while off widens its bounds upwards).
 */
plat::Point tapPoint(GameRun& g, const std::string& path)
{
    if (path.ends_with(".flashLight"))
        return g.host().stage().findByPath(path)->localToGlobal({0, 0});
    return g.host().core().pointOf(path, "test");
}

/** Whether a tap at p reaches o (or a child of it) on the stage. */
bool hits(plat::Stage& stage, plat::Point p, plat::DisplayObject* o)
{
    for (plat::DisplayObject* d = stage.input().hitTarget(p.x, p.y); d; d = d->parent())
        if (d == o)
            return true;
    return false;
}

void shot(GameRun& g, const std::string& name)
{
    if (const char* dir = std::getenv("WELL_SHOTS_DIR"))
        g.host().core().writeScreenshot(std::filesystem::path(dir) / (name + ".png"));
}

} // namespace

TEST(FooterClearance, EveryScenesControlsTakeATapAboveTheLiveFooterOnEveryDevice)
{
    testsupport::AdPortal portal;
    for (const char* device : {"iOS", "Android", "Linux", "Linux-640x960", "Linux-3x4"}) {
        for (const SceneCase& c : sceneCases()) {
            SCOPED_TRACE(std::string(device) + " " + c.scene);
            GameRunOptions o;
            o.device = device;
            o.settings.domain = portal.host();
            GameRun g(std::move(o));
            Main& m = g.main();
            ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
            ASSERT_TRUE(g.finishChange());
            // The title's full-screen ad, closed as a player closes it once its page is in.
            AdManager& ads = *m.adManager;
            const std::string close = "root.Zengamen.haikei.close_btn";
            ASSERT_TRUE(g.waitUntil([&] { return !ads._is_disp_jishaZengamen() || g.host().core().takesTaps(close); }));
            if (ads._is_disp_jishaZengamen()) {
                g.host().tap(close);
                ASSERT_TRUE(g.runUntil([&] { return !ads._is_disp_jishaZengamen(); }, 60));
            }
            // Nothing but the footer over the scene: no interstitial at a change.
            m.adManager->interAdMC()->setSceneChangeOn(false);
            m.adManager->interAdMC()->setHouchiOn(false);
            c.enter(g);
            ASSERT_TRUE(g.started(c.scene));
            // The title never starts the footer itself; it must be clear of one left on show all the same.
            m.ad_fotter->_start();
            ASSERT_TRUE(g.waitUntil([&] { return m.ad_fotter->shown(); })) << "the footer's page came in";
            g.frames(2);
            // The title's notice asking leave to send reminders, answered as a player answers it.
            const std::string push = "root.TitleScene._push_pop._in.ok_btn";
            if (g.host().core().takesTaps(push)) {
                g.frames(30); // past its opening
                g.host().tap(push);
                ASSERT_TRUE(g.runUntil([&] { return !g.host().core().takesTaps(push); }, 60));
                g.frames(2);
            }
            // The scene's own opening (the title's buttons take taps once its movie has shown them).
            auto allTakeTaps = [&] {
                for (const char* control : c.controls) {
                    std::string path = std::string("root.") + c.scene + "." + control;
                    if (!hits(g.host().stage(), tapPoint(g, path), g.host().stage().findByPath(path)))
                        return false;
                }
                return true;
            };
            g.runUntil(allTakeTaps, 120);
            shot(g, std::string("footer-") + device + "-" + c.scene);
            const plat::Rect footer = m.ad_fotter->rect();
            ASSERT_GT(footer.height, 0);
            for (const char* control : c.controls) {
                std::string path = std::string("root.") + c.scene + "." + control;
                SCOPED_TRACE(path);
                plat::DisplayObject* o = g.host().stage().findByPath(path);
                ASSERT_NE(o, nullptr);
                plat::Point p = tapPoint(g, path);
                EXPECT_TRUE(hits(g.host().stage(), p, o)) << "at " << p.x << "," << p.y << " lies " << hitPath(g.host().stage(), p);
                EXPECT_FALSE(plat::WebView::routeTap(p)) << "a tap at " << p.x << "," << p.y << " lands in an ad";
                plat::Rect b = o->getBounds(&g.host().stage());
                EXPECT_LE(b.y + b.height, footer.y) << "the control reaches down to " << b.y + b.height
                                                    << ", the footer starts at " << footer.y;
            }
            // The scene's other ad frames (the well's sign, the notebook's feed and icon) lie above it too.
            for (Ad* ad : {m.ad_rectan_510, m.ad_rectan_420, m.ad_icon, m.ad_feed1, m.ad_feed2, m.ad_wide})
                if (ad && ad->shown()) {
                    EXPECT_LE(ad->rect().y + ad->rect().height, footer.y) << "an ad frame at " << ad->rect().y;
                }
        }
    }
}
