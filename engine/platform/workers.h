#pragma once

namespace eng {

// How many threads background work (rasterising a scene's art, synthesising sounds ahead
// of need) may start: the machine's cores on a desktop, none in the browser build, which
// is built without threads so that it runs from any static host. With none, that work is
// done where it is first needed or spread over frames.
unsigned workerThreads();

}  // namespace eng
