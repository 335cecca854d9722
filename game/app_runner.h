// Start-up and the main loop of the game program, kept out of main.cpp so tests can drive it.
#pragma once

namespace game {

// Parses the command line, builds the services and runs until the game quits; returns the exit code.
int run_app(int argc, char** argv);

}  // namespace game
