/*
 * Pulls in two headers and defines a shorthand for weak linkage.
 */
#include "base/support/failure.h"
#include "events/device_calls.h"

#define WEAK [[gnu::weak]]

