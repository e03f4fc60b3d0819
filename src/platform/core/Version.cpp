/*
 * Returns the version string the build defines; without it, compilation stops.
 */
#include "platform/core/Version.h"

#ifndef WELL_VERSION
#error "WELL_VERSION comes from the build (the project's VERSION)"
#endif

namespace plat {

const char* appVersion() { return WELL_VERSION; }

} // namespace plat
