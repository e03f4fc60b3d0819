/*
 * Holds one shared generator, built on first use with seed 1.
 */
#include "platform/core/Random.h"

namespace plat {

Random& random()
{
    static Random r(1);
    return r;
}

} // namespace plat
