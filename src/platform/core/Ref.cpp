/*
 * Frees a weak control block once object and handles are gone.
 */
#include "platform/core/Ref.h"

namespace plat {

void releaseWeakControl(WeakControl* ctl)
{
    if (--ctl->weakCount == 0 && !ctl->alive)
        delete ctl;
}

} // namespace plat
