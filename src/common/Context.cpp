/*
 * Holds the one ScreenContext of the run, created on the first call to ctx() and shared by every
 * caller.
 */
#include "common/Context.h"

namespace zorva {

ScreenContext& ctx()
{
    static ScreenContext c;
    return c;
}

} // namespace zorva
