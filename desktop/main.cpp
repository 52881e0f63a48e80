/*
 * Hands the parsed command line to the runner and exits with its result.
 */
#include "desktop/Runner.h"

int main(int argc, char** argv) {
    desktop::Options options = desktop::parseOptions(argc, argv);
    return desktop::run(options);
}
