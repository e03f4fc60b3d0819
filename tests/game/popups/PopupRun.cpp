/*
 * Starts a whole game on a prepared content directory, waits until the title scene has settled,
 * and then lays an owner clip over it. A listener on that clip steps the registered pop-ups each
 * frame, or runs the test's own loop instead. Placed pop-ups hang under the owner, so the tap and
 * lookup helpers take paths relative to it. Time passes only in whole frames, and a tap uses up
 * one of them.
 */
#include "PopupRun.h"

#include "platform/display/Event.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Short scripts with counted timing. Columns: row, speaker, text, background,
// frame, music, overlay alpha, wait, zoom, shake, speed, effect.
const std::map<std::string, std::string> kScripts = {
    {"storyMasta1", "1,NONE,夜の駅,2,1,memai,0,1.5,1,0,1\n"
                    "2,井戸,こっちだよ,2,2,memai,0.5,0.5,1,0.5,1,river\n"
                    "3,NONE,…,5,3,stop,0.5,0,1,0,1,stop\n"
                    "4,NONE,汽笛が鳴った,1,3,stop,0,0,1,0.7,1\n"},
    {"storyMasta2", ""},
    {"SideStoryMasta7", "1,NONE,一行目,3,1,bittersweet,0.6,0,1,0,1\n2,NONE,二行目,3,1,bittersweet,0.6,0,1,0,1\n"
                        "3,NONE,三行目,3,1,bittersweet,0.6,0,1,0,1\n4,NONE,四行目,3,1,bittersweet,0.6,0,1,0,1\n"
                        "5,NONE,五行目,3,1,bittersweet,0.6,0,1,0,1\n6,NONE,光った,3,2,bittersweet,0.6,0,1,0,1\n"
                        "7,NONE,終わり,3,2,bittersweet,0.6,0,1,0,1\n"},
    {"talkFile1", "1,井戸,ねえ,1,1,wellbgm,0,0,1,0,1\n2,井戸,ここだよ,1,1,wellbgm,0.5,0,1,0,1\n"
                  "3,井戸,聞こえる,1,1,wellbgm,0.5,0,1,0,1\n4,井戸,またね,1,1,wellbgm,0,0,1,0,1\n"},
    {"wishTalkMasta1", "1,井戸,わかった,1,1,wellbgm,0,0,1,0,1\n2,井戸,集めておいで,1,1,wellbgm,0,0,1,0,1\n"},
    {"wishTalkMasta2", ""},
};

/** The shipped content with the scripts above; made once for the test run. */
const std::string& contentDir()
{
    // A static local, so the directory is built by the first run and shared by the later ones in
    // this process.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        // The process number keeps test programs running side by side out of each other's files; a
        // leftover under the same number is removed first.
        fs::path d = fs::temp_directory_path() / ("well-popup-content-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        for (const auto& e : fs::directory_iterator(fs::path(WELL_SOURCE_DIR) / "assets/content"))
            if (e.path().extension() == ".txt")
                fs::copy_file(e.path(), d / e.path().filename());
        // Order stories 6 and 9 flash on row 6: they share the script of order 7.
        for (const char* name : {"SideStoryMasta6", "SideStoryMasta7", "SideStoryMasta9"})
            std::ofstream(d / (std::string(name) + ".txt"), std::ios::trunc) << kScripts.at("SideStoryMasta7");
        // Runs after the copy, as truncating is what replaces the copied scripts. An empty text
        // gives a script without rows.
        for (const auto& [name, text] : kScripts)
            if (name != "SideStoryMasta7")
                std::ofstream(d / (name + ".txt"), std::ios::trunc) << text;
        return d.string();
    }();
    return dir;
}

GameRunOptions options()
{
    GameRunOptions o;
    o.contentDir = contentDir();
    return o;
}

} // namespace

PopupRun::PopupRun() : g(options())
{
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
    EXPECT_TRUE(g.finishChange());
    m_owner = plat::MovieClip::create();
    m_owner->setName(OWNER);
    g.main().addChild(m_owner);
    // The owner's loop captures this; the owner leaves the display with the run.
    m_owner->addEventListener(plat::EventType::ENTER_FRAME, [this](plat::Event&) {
        // A loop set by the test replaces the stepping below entirely, so it has to call
        // play_loop() itself.
        if (m_loop) {
            m_loop();
            return;
        }
        for (Base_pop* p : m_stepped)
            p->play_loop();
    });
    // Comes last, so that sound counts in the tests do not include those of the start and the
    // title.
    g.host().audio().clearEvents();
}

plat::DisplayObject* PopupRun::place(const std::string& symbol, const std::string& name)
{
    // The local reference ends with this function; the owner's child list keeps the object alive
    // behind the returned pointer.
    plat::Ref<plat::DisplayObject> o = g.host().context().createSymbol(symbol);
    o->setName(name);
    m_owner->addChild(o);
    return o.get();
}

void PopupRun::tap(const std::string& path)
{
    g.host().tap(std::string("root.") + OWNER + "." + path);
    g.frames(1);
}

int PopupRun::runUntil(const std::function<bool()>& pred, int max)
{
    // The condition is first tested after one frame, so success is at least 1, even if it already
    // held before the call.
    for (int i = 1; i <= max; ++i) {
        g.frames(1);
        if (pred())
            return i;
    }
    return -1;
}

plat::DisplayObject* PopupRun::find(const std::string& path) const { return m_owner->findByPath(path); }

std::string PopupRun::textAt(const std::string& path) const
{
    auto* t = dynamic_cast<plat::TextField*>(find(path));
    // A wrong path gives a readable marker, which fails a comparison with the path in its message.
    return t ? t->text() : std::string("<no text field at ") + path + ">";
}
