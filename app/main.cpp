// The program: its start, the command line and the window, is prikazovaRadka.h's.
#include "prikazovaRadka.h"

int main(int argc, char* argv[]) {
  return Spust(argc, argv);
}
