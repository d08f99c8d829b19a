/*
 * Hands the command line to shell::Run and returns its result.
 */
#include "shell/Program.h"

int main(int argc, char** argv) {
    return shell::Run(argc, argv);
}
