/*
 * Reads the system's wall and steady clocks and hands out the current process-wide Clock, falling
 * back to a SystemClock made on first use.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace plat {

static int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : m_startNs(steadyNs()) {}

int64_t SystemClock::wallMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::sinceStartMs() const
{
    return (steadyNs() - m_startNs) / 1'000'000;
}

namespace {
SystemClock& systemClock()
{
    static SystemClock c;
    return c;
}
Clock* g_clock = nullptr;
}

Clock& clock() { return g_clock ? *g_clock : systemClock(); }
// The pointer is not owned: c must live as long as it is installed. Null brings the system clock
// back.
void setClock(Clock* c) { g_clock = c; }

} // namespace plat
