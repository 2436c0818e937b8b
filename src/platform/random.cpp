/*
 * Hands out one generator, built on first use, whose sequence all callers share.
 */
#include "random.h"

namespace qv {
Random& GetRandom() { static Random r; return r; }
}
