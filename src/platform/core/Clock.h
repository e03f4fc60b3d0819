#pragma once
// Time sources. Everything in the game reads time through a Clock so that tests
// and the headless host can step it; the desktop host uses the real one.
#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    /** Wall clock, milliseconds since the Unix epoch. */
    virtual int64_t wallMs() const = 0;
    /** Wall clock, whole seconds since the Unix epoch. */
    int64_t wallSeconds() const { return wallMs() / 1000; }
    /** Milliseconds since the program started (monotonic). */
    virtual int64_t sinceStartMs() const = 0;
};

/** The real clocks of this machine. */
class SystemClock final : public Clock {
public:
    SystemClock();
    int64_t wallMs() const override;
    int64_t sinceStartMs() const override;

private:
    int64_t m_startNs;
};

/** A clock moved only by its owner: the headless host and tests. */
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t wallMs = 1'800'000'000'000, int64_t sinceStartMs = 0)
        : m_wallMs(wallMs), m_sinceStartMs(sinceStartMs) {}
    int64_t wallMs() const override { return m_wallMs; }
    int64_t sinceStartMs() const override { return m_sinceStartMs; }
    void setWallMs(int64_t ms) { m_wallMs = ms; }
    void setSinceStartMs(int64_t ms) { m_sinceStartMs = ms; }
    /** Moves both clocks on by ms (a frame, or time spent away). */
    void advance(int64_t ms) { m_wallMs += ms; m_sinceStartMs += ms; }

private:
    int64_t m_wallMs;
    int64_t m_sinceStartMs;
};

/** The process-wide clock, installed by the host before anything reads time. */
Clock& clock();
void setClock(Clock* c);

} // namespace plat
