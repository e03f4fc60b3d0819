#pragma once
// One row of a script: who speaks, what is written, and the picture and
// sound that go with it.
#include "game/frame/Utility.h"

#include <string>

class StoryFileData {
public:
    /** Sound-effect column when the row leaves it out: play nothing. */
    static constexpr const char* NO_SOUND = "なし";
    /** Speaker of narration. */
    static constexpr const char* NARRATION = "NONE";
    /** In the music column stops the music; in the sound column the four ambient loops. */
    static constexpr const char* STOP = "stop";

    explicit StoryFileData(const TextRow& row);

    int getArrayIndex() const { return m_arrayIndex; }
    const std::string& getChar() const { return m_char; }
    const std::string& getTalkString() const { return m_talkString; }
    int getUseBackGroundNo() const { return m_useBackGroundNo; }
    int getFrameNo() const { return m_frameNo; }
    const std::string& getBgmID() const { return m_bgmID; }
    double getBlackAlpha() const { return m_blackAlpha; }
    double getWaitSec() const { return m_waitSec; }
    double getVibrate() const { return m_vibrate; }
    /** Text speed; 0 or less reads 0.1. */
    double getTextSpeed() const { return m_textSpeed; }
    /** Frames per character for the typewriter: the whole part of 1 / speed, at least 1. */
    int getFramesPerChar() const;
    const std::string& getSoundEffect() const { return m_soundEffect; }
    /** Characters (code points) of the text. */
    int getTalkLength() const { return m_talkLength; }

private:
    int m_arrayIndex = 0;
    std::string m_char;
    std::string m_talkString;
    int m_useBackGroundNo = 0;
    int m_frameNo = 0;
    std::string m_bgmID;
    double m_blackAlpha = 0;
    double m_waitSec = 0;
    double m_zoom = 0; // read as the content has it; no player uses it
    double m_vibrate = 0;
    double m_textSpeed = 0;
    std::string m_soundEffect;
    int m_talkLength = 0;
};
