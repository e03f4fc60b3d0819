// The full-screen phenomena played in the whole game, over a scene that asks
// for them, with the host's real pointer routing: taps are polled pointer
// moves, so each tap lands on a point of its own.
#include "PhenomenonOwner.h"

#include "game/frame/MySound.h"
#include "game/frame/SoundMaster.h"
#include "platform/core/Random.h"
#include "platform/render/Bitmap.h"
#include "platform/sound/FakeAudioBackend.h"

#include <algorithm>
#include <map>

namespace {

using Kind = plat::FakeAudioBackend::Event::Kind;

// An input at one frame of perform's count, which starts at 1. With `how` left out it is a tap, so
// {60, 300, 300} taps during frame 60.
struct Touch {
    int frame;
    double x, y;
    enum { TAP, HOVER, PRESS, MOVE, RELEASE } how = TAP;
};

struct Played {
    // Dropping repeats applies to neighbours: a state that came back after another one would be
    // listed again.
    std::vector<int> states; // the player's state after each frame, repeats dropped
    int endFrame = -1;       // the frame in which the player closed
    std::vector<std::string> started, stopped;
};

void deliver(plat::HeadlessHost& h, const Touch& t)
{
    switch (t.how) {
    case Touch::TAP: h.tap(t.x, t.y); break;
    // Both are a bare pointer move to the host. What makes one a drag is the PRESS sent in an
    // earlier frame.
    case Touch::HOVER:
    case Touch::MOVE: h.move(t.x, t.y); break;
    case Touch::PRESS: h.press(t.x, t.y); break;
    case Touch::RELEASE: h.release(t.x, t.y); break;
    }
}

/** Starts the phenomenon between frames and runs until the player closes (or maxFrames). */
Played perform(AtOwner& s, int no, const std::vector<Touch>& touches, int maxFrames = 400,
               const std::function<void(int frame)>& eachFrame = {})
{
    Played out;
    // Sounds begun before the phenomenon was called must not count among those it started or
    // stopped.
    s.g.host().audio().clearEvents();
    s.owner->callExcept(no);
    for (int f = 1; f <= maxFrames; ++f) {
        // Touches go in before the frame is stepped, so a touch marked f is there for step f to
        // poll. Those of the same frame are delivered in list order.
        for (const Touch& t : touches)
            if (t.frame == f)
                deliver(s.g.host(), t);
        s.g.frames(1);
        if (eachFrame)
            eachFrame(f);
        // Read before the check for the close, so the state left by the closing frame is still
        // recorded: a finished run lists its final 4.
        if (out.states.empty() || out.states.back() != s.player().statsFlg)
            out.states.push_back(s.player().statsFlg);
        if (s.player().startFlg == 0) {
            out.endFrame = f;
            break;
        }
    }
    // A voice met for the first time yields a null pointer here, so its first Play has no
    // predecessor and counts as a start.
    std::map<int, const plat::FakeAudioBackend::Event*> last; // per voice
    for (const auto& e : s.g.host().audio().events()) {
        const auto* before = last[e.voice];
        last[e.voice] = &e;
        // A looping sound's next pass starts the moment the last one finishes: the same play.
        bool nextPass = before && before->kind == Kind::Finish && before->atMs == e.atMs;
        // For one voice, Play at 0 ms, Finish at 500 and Play at 500 give one start; a second Play
        // at 520 would give two.
        if (e.kind == Kind::Play && !nextPass)
            out.started.push_back(e.sound);
        if (e.kind == Kind::Stop)
            out.stopped.push_back(e.sound);
    }
    return out;
}

/** A scene whose phenomena were all seen before: no result card gets in the way. */
struct AtOwnerAllSeen : AtOwner {
    // The base is fully built first, so the save exists by the time the log entries are written,
    // and they are in place before a phenomenon is called.
    explicit AtOwnerAllSeen(GameRunOptions o = {}) : AtOwner(std::move(o))
    {
        for (int n = 1; n <= 20; ++n)
            save().setKaikiLog(n, KaikiLogState::KAIKI_LOG_SEEN);
    }
};

// One performance and what it must give. States and started sounds are compared whole and in
// order, so an extra sound fails the case too.
struct ClipCase {
    const char* what;
    int no;
    std::vector<Touch> touches;
    std::vector<int> states;
    int endFrame; // -1: still running after 300 frames
    std::vector<std::string> started;
    std::vector<std::string> stopped; // at least these were stopped
};

// Frame arithmetic: a clip started from frame 2 shows frame 2 + f in the
// player's step of frame f; the art holds where the player waits.
const std::vector<ClipCase> kClipCases = {
    {"3: the shutter on each of the seven labelled frames, then a tap", 3, {{60, 300, 300}},
     {11, 12, 4}, 60, {"screenshot", "screenshot", "screenshot", "screenshot", "screenshot", "screenshot", "screenshot"}, {}},
    {"5: six taps turn the six pages, the next one ends it", 5,
     {{3, 10, 10}, {6, 20, 20}, {9, 30, 30}, {12, 40, 40}, {15, 50, 50}, {18, 60, 60}, {40, 70, 70}},
     {31, 4}, 40, {}, {}},
    {"5: without a seventh tap the last page stays", 5,
     {{3, 10, 10}, {6, 20, 20}, {9, 30, 30}, {12, 40, 40}, {15, 50, 50}, {18, 60, 60}}, {31}, -1, {}, {}},
    {"6: the dialog tapped before frame 10 does nothing; from frame 10 it answers", 6,
     {{4, 320, 596}, {12, 320, 600}}, {51, 52, 53, 4}, 53, {"caution", "putglass"}, {}},
    {"6: a tap beside the dialog is no answer", 6, {{20, 60, 60}}, {51, 52}, -1, {"caution"}, {}},
    {"7: the hands, then a tap", 7, {{30, 300, 300}, {70, 310, 310}}, {61, 62, 4}, 70, {"blood"}, {}},
    {"9: a touch in the first 96 frames is not counted", 9, {{50, 300, 300}}, {221, 222}, -1, {"bugsound"}, {}},
    {"9: the first touch after them starts the swarm; 15 frames at its end", 9, {{50, 300, 300}, {100, 310, 310}},
     {221, 222, 223, 4}, 177, {"bugsound"}, {}},
    {"10: the sutra, then a tap; the wooden drum stops", 10, {{65, 300, 300}}, {101, 102, 4}, 65, {"mokugyo"}, {"mokugyo"}},
    {"15: a hovering mouse is no tap", 15, {{73, 300, 300, Touch::HOVER}, {75, 310, 310}}, {151, 152, 4}, 75, {}, {}},
    {"17: the first tap drops the blade; touches while it falls are not counted", 17,
     {{10, 300, 300}, {20, 310, 310}, {55, 320, 320}}, {172, 173, 174, 4}, 55, {"guillotine"}, {}},
    {"20: a touch before the first pause is not counted; two taps end it", 20,
     {{5, 300, 300}, {25, 310, 310}, {55, 320, 320}}, {201, 202, 203, 204, 205, 4}, 81, {}, {}},
    {"20: one tap is not enough", 20, {{25, 310, 310}}, {201, 202, 203, 204}, -1, {}, {}},
    {"8: the caller is denied by sliding the red button onto the green one", 8,
     {{3, 540, 860, Touch::PRESS}, {4, 500, 860, Touch::MOVE}, {5, 460, 860, Touch::MOVE}, {6, 420, 860, Touch::MOVE},
      {7, 380, 860, Touch::MOVE}, {8, 340, 860, Touch::MOVE}, {9, 300, 860, Touch::MOVE}, {10, 260, 860, Touch::MOVE},
      {11, 220, 860, Touch::MOVE}, {12, 180, 860, Touch::MOVE}, {13, 140, 860, Touch::MOVE}, {14, 100, 860, Touch::MOVE}},
     {21101, 4}, 14, {"calling"}, {"calling"}},
};

TEST(FullScreenPhenomena, ClipPerformancesFollowTheirTapsAndSounds)
{
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so no pointer position, sound or state carries over from the
        // one before.
        AtOwnerAllSeen s;
        // The 30 spare frames let a late close show its real frame: a case due at 60 runs to 90 at
        // most, and closing at 63 is reported as 63 rather than -1.
        Played p = perform(s, c.no, c.touches, c.endFrame < 0 ? 300 : c.endFrame + 30);
        EXPECT_EQ(p.states, c.states);
        EXPECT_EQ(p.endFrame, c.endFrame);
        EXPECT_EQ(p.started, c.started);
        for (const std::string& id : c.stopped)
            EXPECT_NE(std::find(p.stopped.begin(), p.stopped.end(), id), p.stopped.end()) << id << " still sounding";
        // Cases expected to keep running are left in mid-performance, so they have no close to
        // check.
        if (c.endFrame > 0) {
            EXPECT_EQ(s.owner->ends, 1);
            EXPECT_EQ(s.player().kaikiMC(), nullptr) << "the clip is disposed of at the close";
        }
    }
}

TEST(FullScreenPhenomena, ThePictureDiaryTurnsOnePageATapAndWaitsOnTheLast)
{
    AtOwnerAllSeen s;
    // Keyed by frame. A frame for which no clip was recorded reads as 0, which matches none of the
    // expected pages.
    std::map<int, int> pageAt;
    // A touch at the point of the touch before it is no tap: once mid-way, once on the last page.
    const std::vector<Touch> taps = {{5, 100, 100},  {10, 110, 100}, {15, 110, 100}, {20, 120, 100}, {25, 130, 100},
                                     {30, 140, 100}, {35, 150, 100}, {40, 150, 100}, {45, 160, 100}};
    // The clip is already gone after the closing frame, hence the null check before its frame is
    // read.
    Played p = perform(s, 5, taps, 60, [&](int f) {
        if (auto* c = s.player().kaikiMC())
            pageAt[f] = c->currentFrame();
    });
    EXPECT_EQ(pageAt[4], 2) << "frame 2 until the first tap";
    EXPECT_EQ(pageAt[5], 3);
    EXPECT_EQ(pageAt[10], 4);
    EXPECT_EQ(pageAt[19], 4) << "the touch at the previous point turned no page";
    EXPECT_EQ(pageAt[20], 5) << "the next touch elsewhere did";
    // The taps at 5, 10, 20, 25, 30 and 35 each turned one page, which takes the clip from frame 2
    // to frame 8. Those at 15 and 40 repeat the point before them and count for nothing.
    EXPECT_EQ(pageAt[35], 8);
    EXPECT_EQ(pageAt[44], 8) << "the last page holds";
    EXPECT_EQ(p.endFrame, 45) << "the touch at the previous point did not end it; the next one did";
    EXPECT_EQ(s.owner->ends, 1);
}

TEST(FullScreenPhenomena, ThePictureDiaryEndsWhenTheAppComesBack)
{
    AtOwnerAllSeen s;
    s.owner->callExcept(5);
    // No touch is sent in this test, so the close below can come from nothing but the return to
    // the app.
    s.g.frames(5);
    s.g.suspend();
    s.g.resume(30);
    // The close is expected within the first frame after the return.
    s.g.frames(1);
    EXPECT_EQ(s.player().startFlg, 0);
    EXPECT_EQ(s.owner->ends, 1);
}

// --- the slide to answer (phenomenon 8 outside iOS) -------------------------------

TEST(FullScreenPhenomena, TheCallScreenSlidesBackWhenLetGoHalfWay)
{
    AtOwnerAllSeen s;
    s.owner->callExcept(8);
    s.g.frames(2);
    plat::MovieClip* clip = s.player().kaikiMC();
    auto* deny = clip->child<plat::Container>("deny_btn");
    auto* receive = clip->child<plat::Container>("receive_btn");
    // The resting places are taken from the clip before the press, so the test holds wherever the
    // art puts the buttons.
    const double denyRest = deny->x(), receiveRest = receive->x();
    // The slide below goes left, which leads towards the other button only while deny rests on the
    // right.
    ASSERT_GT(denyRest, receiveRest);

    // A frame follows each pointer step because the pointer is polled: without it the press and
    // both moves would be seen as a single position.
    s.g.host().press(540, 860);
    s.g.frames(1);
    s.g.host().move(500, 860);
    s.g.frames(1);
    s.g.host().move(460, 860);
    s.g.frames(1);
    EXPECT_DOUBLE_EQ(deny->x(), 560) << "the held button follows the finger";
    EXPECT_FALSE(receive->mouseEnabled()) << "the other one cannot be pressed meanwhile";
    EXPECT_FALSE(receive->mouseChildren());
    // The index is compared with deny's own place, so the check does not depend on how many other
    // children the clip has.
    EXPECT_EQ(clip->getChildIndex(receive), clip->getChildIndex(deny) + 1) << "moved to the held button's place in the stack";

    // Released where the last move ended, so the release itself adds no further sliding.
    s.g.host().release(460, 860);
    s.g.frames(1);
    EXPECT_DOUBLE_EQ(deny->x(), denyRest) << "let go half-way: both go back";
    EXPECT_DOUBLE_EQ(receive->x(), receiveRest);
    EXPECT_TRUE(receive->mouseEnabled());
    EXPECT_EQ(s.player().statsFlg, 21101) << "the call goes on";
}

TEST(FullScreenPhenomena, SlidingTheGreenButtonAllTheWayRightAnswersTheCall)
{
    // The mirror of the deny slide in the case table: there the finger goes from 540 down to 100,
    // here from 100 up to 540.
    AtOwnerAllSeen s;
    std::vector<Touch> t = {{3, 100, 860, Touch::PRESS}};
    // Eleven moves of 40 in frames 4 to 14, from x = 140 to x = 540, one a frame so that each
    // position is polled.
    for (int i = 1; i <= 11; ++i)
        t.push_back({3 + i, 100.0 + 40 * i, 860, Touch::MOVE});
    Played p = perform(s, 8, t, 40);
    // Frame 14 is that of the last move. No release is sent, so reaching the end of the slide is
    // enough to close the call.
    EXPECT_EQ(p.endFrame, 14);
}

TEST(FullScreenPhenomena, OnIOSEitherCallButtonEndsTheCall)
{
    GameRunOptions ios;
    ios.device = "iOS";
    for (const char* button : {"deny_btn", "receive_btn"}) {
        SCOPED_TRACE(button);
        // The options are passed by value, so `ios` stays intact for the second button's game.
        AtOwnerAllSeen s(ios);
        s.owner->callExcept(8);
        s.g.frames(2);
        plat::MovieClip* clip = s.player().kaikiMC();
        // Makes sure that the iOS clip is the one playing; without this a pass would say nothing
        // about that variant.
        ASSERT_EQ(clip->timeline()->symbol, "Kaiki_8_2");
        // Bounds are asked for in stage coordinates, the space in which the host's taps are given,
        // so the middle can be tapped directly.
        plat::Rect b = clip->child(button)->getBounds(&s.g.host().stage());
        s.g.host().tap(b.x + b.width / 2, b.y + b.height / 2);
        // One tap and one frame must do: unlike the slide, nothing is dragged here.
        s.g.frames(1);
        EXPECT_EQ(s.player().startFlg, 0);
    }
}

} // namespace
