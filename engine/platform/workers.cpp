/*
 * Reports at least one thread, since hardware_concurrency may return 0 when unknown.
 */
#include "engine/platform/workers.h"

#include <algorithm>
#include <thread>

namespace eng {

unsigned workerThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace eng
