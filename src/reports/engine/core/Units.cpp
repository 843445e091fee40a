/*
 * Holds a compile-time check that the millimetre to point conversion is exact.
 */
#include "reports/engine/core/Units.h"

static_assert(mmToPoints(25.4) == 72.0, "one inch is 72 points");
