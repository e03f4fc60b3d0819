#pragma once
// The monkey: the whole game in the headless host, played by seeded random
// taps, slides and lifecycle notices (suspension, resumption, wall-clock jumps
// past the 900-second rule and the cooling times, exit and restart on the same
// store). After each restart the saved game is checked, and the game must
// always offer a way on: something the player can tap, a scene change under
// way, or a performance that ends by itself or by a tap anywhere.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct MonkeyOptions {
    uint64_t seed = 1;
    int64_t frames = 20'000;
    /** Empty: the source tree's assets. */
    std::filesystem::path assets;
    /** Empty: a fresh temporary folder, removed at the end. */
    std::string storeDir;
    /** Frames without any way on after which the run counts the game as stuck. */
    int64_t stuckFrames = 24 * 180;
    /** Progress lines (frame counts, restarts); null: quiet. */
    std::function<void(const std::string&)> log;
};

struct MonkeyReport {
    int64_t frames = 0;
    int64_t actions = 0;
    int64_t taps = 0;
    int64_t slides = 0;
    int64_t suspensions = 0;
    int64_t clockJumps = 0;
    int64_t restarts = 0;
    /** Scene classes the run reached. */
    std::vector<std::string> scenes;
    std::vector<std::string> failures;
};

MonkeyReport runMonkey(const MonkeyOptions& options);
