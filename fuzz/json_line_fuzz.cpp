// Any bytes, as JSON and as one text: the trace's writer gives exactly the bytes of
// nlohmann's compact dump.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/json_line.h"

namespace {

void same(const nlohmann::json& j) {
    std::string ours;
    eng::appendJsonLine(ours, j);
    if (ours != j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    same(nlohmann::json(text));
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) same(parsed);
    return 0;
}
