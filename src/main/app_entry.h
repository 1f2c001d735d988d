#pragma once

// The process entry: single instance, addresses, configuration, main window.
int RunPlayer(int argc, char **argv);
