// The game's types, held to their declared needs over every script these tests play.
#include "tests/game/needs_audit.h"

namespace {

const auto* const kAudit = testing::AddGlobalTestEnvironment(new gametest::NeedsAuditEnvironment);

}  // namespace
