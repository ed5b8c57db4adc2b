#include <emscripten.h>

#include "app/page.h"

// The same question the page's style asks before it shows the picture (web/page.css), so
// the game stands still exactly while the picture covers it.
EM_JS(int, pageInPortrait, (), {
    var query = Module.carservicePortrait || (Module.carservicePortrait = matchMedia('(orientation: portrait)'));
    return query.matches ? 1 : 0;
});

EM_JS(void, setPageGameClock, (double seconds), { Module.carserviceGameClock = seconds; });

namespace app {

bool pageHeldUpright() { return pageInPortrait() != 0; }

void pageSeesGameClock(double seconds) { setPageGameClock(seconds); }

}  // namespace app
