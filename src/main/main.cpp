/*
 * Passes the process arguments to RunPlayer and returns its exit code.
 */
#include "main/app_entry.h"

int main(int argc, char **argv) {
    return RunPlayer(argc, argv);
}
