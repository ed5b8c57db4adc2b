#pragma once
#include "app/options.h"

namespace app {

// Each returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options);
int runContentCheck(const Options& options);

}  // namespace app
