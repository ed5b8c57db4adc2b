#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// 8-bit RGBA, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Identifies PNG and JPEG by their magic bytes and reads the pixel size from the PNG IHDR
// chunk or the JPEG start-of-frame segment, without decoding anything. Every other format
// (SVG, GIF, HTML error pages...) comes back as Unknown.
ImageHeader readImageHeader(std::span<const uint8_t> bytes);

// Decodes PNG or JPEG bytes into `out`, after checking the header's size against the caps,
// so a tiny file that claims a huge picture never gets a buffer. Returns an error text,
// empty on success.
std::string decodeImage(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, Image& out);

}  // namespace eng
