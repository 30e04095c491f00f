/*
 * Starts browser builds through RunWeb and all others through RunCommandLine.
 */
#include "app/CommandLine.h"
#include "app/WebEntry.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    return roadhold::RunWeb();
#else
    return roadhold::RunCommandLine(argc, argv);
#endif
}
