// Writes the phenomena tour's saved game: well_tour_save STORE_DIR [CONTENT_DIR]
#include "TourSave.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Exit status 2 means wrong arguments and 1 a write that threw, so a calling script can tell
    // the two apart; 0 is returned only after writeTourSave() came back.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: well_tour_save STORE_DIR [CONTENT_DIR]   (content: %s)\n", WELL_SOURCE_DIR "/assets/content");
        return 2;
    }
    try {
        writeTourSave(argv[1], argc == 3 ? argv[2] : WELL_SOURCE_DIR "/assets/content");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "well_tour_save: %s\n", e.what());
        return 1;
    }
    return 0;
}
