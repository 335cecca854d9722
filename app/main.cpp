// Gloamride: reads the command line, builds the services and runs the main loop.
#include "game/app/app_runner.h"

int main(int argc, char** argv) { return game::run_app(argc, argv); }
