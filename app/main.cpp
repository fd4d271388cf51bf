// PebbleNest: a window on the desktop, or a headless scripted run (see README).
#include <cstdio>
#include <exception>

#include "app/app.h"

int main(int argc, char** argv) {
    try {
        return pn::runGame(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pebblenest: internal failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "pebblenest: internal failure\n");
    }
    return 1;
}
