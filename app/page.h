#pragma once

namespace app {

// What the game and the page around it tell each other in a browser. A desktop window has
// no page (app/page.cpp); the browser's is app/web/page_browser.cpp.

// True while the page is held upright, where it cannot lock the screen to landscape and
// shows its picture asking to turn the device instead of the game.
bool pageHeldUpright();

// The game's clock (its unscaled time, which stands still while paused) after a frame, so
// the page's tests wait on game time as the headless scripts do.
void pageSeesGameClock(double seconds);

}  // namespace app
