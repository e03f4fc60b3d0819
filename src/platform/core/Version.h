#pragma once
// The game's version, set once in the build (the project's VERSION).
namespace plat {

/** "MAJOR.MINOR.PATCH". */
const char* appVersion();

} // namespace plat
