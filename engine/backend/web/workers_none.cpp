#include "engine/platform/workers.h"

namespace eng {

unsigned workerThreads() { return 0; }

}  // namespace eng
