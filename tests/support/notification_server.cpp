#include "notification_server.h"

// The stand-in's slots and signals are generated from its header.
