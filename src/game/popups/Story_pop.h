#pragma once
// The full-screen story player: a script played row by row over background
// clips, with the black overlay, music and effects, shakes, the typewriter
// in the speaker's colour, waits, rows that move on by themselves and a skip.
// Story_pop plays the main stories and opens each with its date card and
// clock; OrderMovie_pop (below) plays the story of an order after its
// delivery, with the white flash of two of them.
//
// The owner calls _start, steps play_loop every frame, ends its own frame
// while startFlg is 1 and acts on endFlg once the player has closed (and sets
// it back to 0). The background clip, its number and the overlay's alpha stay
// from one run to the next.
#include "game/frame/Base_pop.h"
#include "game/frame/TextReplace.h"
#include "game/frame/TextWrite.h"
#include "game/popups/PopupKit.h"
#include "platform/tween/TweenManager.h"

#include <memory>

class StoryFile;
class StoryFileData;
namespace plat {
class TextField;
}

class Story_pop : public Base_pop {
public:
    Story_pop();
    ~Story_pop() override;

    /** Opens on story n; skipMode shows the skip button (a story seen before). */
    void _start(int n, bool skipMode);
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    /** 1 once the player has closed; the owner sets it back to 0. */
    int endFlg = 0;

    int playStoryNo() const { return m_playStoryNo; }
    int state() const { return statsFlg; }
    /** The current row may be left (its text is written and its wait is over). */
    bool rowDone() const { return clickOkFlg == 1; }
    int loadedBackground() const { return m_loadedBgNo; }
    plat::MovieClip* backgroundClip() const { return m_bgClip.get(); }
    bool shaking() const { return m_shake.isPlaying(); }
    const TextWrite& typewriter() const { return *m_writer; }

protected:
    explicit Story_pop(bool orderStory);

    /** The symbol of background n of this player. */
    std::string backgroundSymbol(int n) const;

private:
    void fillHeadings();
    void writeTimeLine(int count);
    void clock();
    void applyRow(const StoryFileData& row, bool firstRow);
    void writeRow(const StoryFileData& row);
    void advance();
    void shake(double seconds);
    void flash(double peak);
    bool flashRunning() const { return m_flash.isPlaying(); }
    bool flashInFirstHalf() const;
    void onCoverTap();
    void onSkip();

    const bool m_order;
    plat::Container* storyContainer;
    plat::DisplayObject* blackAlpha;
    plat::DisplayObject* fadeAlpha;
    plat::TextField* story_txt;
    plat::TextField* title_txt;
    plat::MovieClip* tapMeMC;
    plat::DisplayObject* skip_btn;
    plat::MovieClip* dateMC = nullptr;
    plat::DisplayObject* whiteBg = nullptr;
    plat::Point m_rest;
    std::unique_ptr<TextWrite> m_writer;
    std::unique_ptr<TextReplace> m_dateFill, m_timeFill;

    int m_playStoryNo = 0;
    int statsFlg = 0;
    int clickFlg = 0;
    int clickOkFlg = 0;
    int skipFlg = 0;
    StoryFile* m_file = nullptr;
    const StoryFileData* m_row = nullptr;
    int m_loadedBgNo = 0;
    plat::Ref<plat::MovieClip> m_bgClip;
    int next_frame = 1;
    popkit::StepFade m_overlay;
    int m_coverFrames = 0;
    int m_outFrames = 0;
    int frame_cnt = 0;
    int wait_frame = 0;
    plat::TweenHandle m_shake;
    plat::TweenHandle m_flash;
    int write_minute = -1;
    int m_train = 0;
};

/** The story of an order, played right after its delivery. */
class OrderMovie_pop : public Story_pop {
public:
    OrderMovie_pop() : Story_pop(true) {}
};
