// Downloaded pictures (cross-promotion icons) are outside input: any bytes decode or
// give an error, within the size caps.
#include <cstdint>
#include <cstdlib>

#include "engine/platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    std::string error = eng::decodeImage({data, size}, 512, 512, image);
    if (error.empty() && (image.width <= 0 || image.height <= 0 || image.width > 512 || image.height > 512 ||
                          image.rgba.size() != size_t(image.width) * size_t(image.height) * 4))
        std::abort();
    return 0;
}
