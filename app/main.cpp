// PebbleNest: a window on the desktop, or a headless scripted run (see README).
#include "app/app.h"

int main(int argc, char** argv) { return pn::runGame(argc, argv); }
