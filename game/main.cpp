// skyguard: the game. See game/CommandLine.h for the options and exit codes.
#include <cstdio>
#include <iostream>

#include "game/CommandLine.h"

int main(int argc, char** argv) {
  // Line by line even into a pipe or a file, so nothing printed is lost when the run is killed.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  return sky::runCommandLine(argc, argv, std::cout, std::cerr);
}
