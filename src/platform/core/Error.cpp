/*
 * Prints each trace message to stderr as one tagged line.
 */
#include "platform/core/Error.h"

#include <cstdio>

namespace plat {

void trace(const std::string& line)
{
    std::fprintf(stderr, "[well] %s\n", line.c_str());
}

} // namespace plat
