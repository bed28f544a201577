// The program: the command line decides whether it opens its window or answers one query on
// standard output (see prikazovaRadka.h).
#include "prikazovaRadka.h"

int main(int argc, char* argv[]) {
  return Spust(argc, argv);
}
