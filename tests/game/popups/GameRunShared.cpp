// The whole-game runner of the application tests, built into this test too.
#include "game/app/GameRun.cpp"
