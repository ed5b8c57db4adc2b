/*
 * With no page around the window, nothing is held upright and the clock is ignored.
 */
#include "app/page.h"

namespace app {

bool pageHeldUpright() { return false; }

void pageSeesGameClock(double) {}

}  // namespace app
