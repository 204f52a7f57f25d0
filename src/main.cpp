#include "launch/launch.h"

int main(int argc, char** argv) { return launchGame(argc, argv); }
