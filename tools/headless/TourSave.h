#pragma once
// The saved game the phenomena tour starts from: a player well into the
// story, with every location open and every phenomenon that a stage, the
// location's mask or the bag hosts already met and looked at in the book, so
// that the notebook offers each one's replay at its place.
#include <string>
#include <vector>

/** The phenomena the tour replays: those hosted by the bag (4), a stage or the location's mask. */
const std::vector<int>& tourPhenomena();

/**
 * Writes the tour's save into <storeDir>/omu.db through the game's own save
 * state, over the master tables of contentDir (assets/content). The folder is
 * made if needed; a store already there is written over key by key.
 */
void writeTourSave(const std::string& storeDir, const std::string& contentDir);
