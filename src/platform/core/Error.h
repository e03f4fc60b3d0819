#pragma once
// Developer errors: misuse by the program's own code or broken art/data.
// Thrown, never shown to the player.
#include <stdexcept>
#include <string>

namespace plat {

class DeveloperError : public std::logic_error {
public:
    explicit DeveloperError(const std::string& what) : std::logic_error(what) {}
};

/** Writes a debug trace line to stderr (for platform errors that are swallowed). */
void trace(const std::string& line);

} // namespace plat
