#pragma once
// Small helpers shared by the render tests: solid shapes and channel checks.
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace rt {

inline plat::Ref<plat::Shape> rect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1.0)
{
    auto s = plat::Shape::create();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

inline int ch(uint32_t p, int shift) { return int((p >> shift) & 0xff); }

inline std::string hex(uint32_t p)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", p);
    return b;
}

/** Every channel within tol of the expected word. */
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tol = 1)
{
    for (int s : {24, 16, 8, 0})
        if (std::abs(ch(actual, s) - ch(expected, s)) > tol)
            return ::testing::AssertionFailure() << hex(actual) << " is not within " << tol << " of " << hex(expected);
    return ::testing::AssertionSuccess();
}

} // namespace rt
