// skyguard: the game. See game/CommandLine.h for the options and exit codes.
#include <iostream>

#include "game/CommandLine.h"

int main(int argc, char** argv) { return sky::runCommandLine(argc, argv, std::cout, std::cerr); }
