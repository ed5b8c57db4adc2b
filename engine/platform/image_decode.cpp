/*
 * Turns PNG or JPEG bytes into RGBA pixels in two stages. readImageHeader picks the format from
 * the leading bytes and reads the size by hand; decodeImage holds that size against the caps
 * before libpng or libjpeg is started. Each decoder then has to report the same size as the
 * hand-read header, because the caps were applied to that one. Errors travel as text, and the
 * output gets its width and height only once all pixels are decoded.
 */
#include "engine/platform/image_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace eng {
namespace {

constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Callers check that `at + count` lies inside `b`, and count is at most 4 to fit the result. Bytes
// 02 80 give 2 * 256 + 128 = 640.
uint32_t bigEndian(std::span<const uint8_t> b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = (v << 8) | b[at + i];
    return v;
}

// A recognised format whose size cannot be read comes back as 0 x 0.
ImageHeader pngHeader(std::span<const uint8_t> b) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {ImageFormat::Png};
    // The 8 byte signature, 4 byte length and 4 byte type put the width at 16 and the height at
    // 20, hence the 24 bytes required above.
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    // Larger values would turn negative as int, so they count as unreadable.
    if (w > 0x7fffffff || h > 0x7fffffff) return {ImageFormat::Png};
    return {ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(uint8_t marker) {
    // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the segments from marker to marker until a frame header gives the size. `at` grows on
// every pass, so the loop ends on any input.
ImageHeader jpegHeader(std::span<const uint8_t> b) {
    const ImageHeader unreadable{ImageFormat::Jpeg};
    size_t at = 2;  // past SOI
    while (at + 1 < b.size()) {
        if (b[at] != 0xff) return unreadable;
        while (at < b.size() && b[at] == 0xff) ++at;  // fill bytes
        if (at >= b.size()) return unreadable;
        const uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no payload
        if (marker == 0xd9 || marker == 0xda) return unreadable;  // image data before a frame header
        if (at + 2 > b.size()) return unreadable;
        const uint32_t length = bigEndian(b, at, 2);
        if (length < 2) return unreadable;
        if (isStartOfFrame(marker)) {
            // After the length come one precision byte, then height, then width, two bytes each.
            // 00 11 08 01 E0 02 80 reads as length 17, height 480, width 640.
            if (length < 7 || at + 7 > b.size()) return unreadable;
            return {ImageFormat::Jpeg, static_cast<int>(bigEndian(b, at + 5, 2)),
                    static_cast<int>(bigEndian(b, at + 3, 2))};
        }
        // The length counts its own two bytes but not the marker. With `at` at 4 and a length of
        // 16, the next marker is expected at 20; a length past the end just ends the loop.
        at += length;
    }
    return unreadable;
}

std::string decodePng(std::span<const uint8_t> bytes, const ImageHeader& header, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::string("PNG not readable: ") + png.message;
    // PNG_IMAGE_SIZE below uses libpng's own numbers, so a mismatch would allocate for a size that
    // was never held against the caps.
    if (static_cast<int>(png.width) != header.width || static_cast<int>(png.height) != header.height) {
        png_image_free(&png);
        return "PNG header inconsistent";
    }
    png.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // A row stride of 0 means tightly packed rows, as Image wants them. No background colour is
    // needed since alpha is kept.
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        out.rgba.clear();
        return std::string("PNG not decodable: ") + png.message;
    }
    out.width = header.width;
    out.height = header.height;
    return {};
}

// libjpeg reports fatal errors through a callback that must not return; it jumps back into
// decodeJpeg, which then gives up. Nothing with a destructor lives between the jump's ends.
struct JpegErrors {
    // Must stay the first member: jpegFail gets a pointer to it and casts that to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg prints its messages to stderr by default; this drops them.
void jpegQuiet(j_common_ptr) {}

bool decodeJpegInto(std::span<const uint8_t> bytes, const ImageHeader& header, Image& out,
                    JpegErrors& errors) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.output_message = jpegQuiet;
    // Set before the decompressor is created, since that step can already fail. `info` starts
    // zeroed, so destroying it is fine even then.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The buffer was sized from `header`, while libjpeg writes rows of its own width; a difference
    // could run past the end.
    if (static_cast<int>(info.image_width) != header.width ||
        static_cast<int>(info.image_height) != header.height) {
        std::snprintf(errors.message, sizeof errors.message, "header inconsistent");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Goes after jpeg_read_header, which sets a default colour space, and before the start, which
    // fixes it. This libjpeg-turbo format gives four bytes a pixel, as `stride` assumes.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(header.width) * 4;
    while (info.output_scanline < info.output_height) {
        // Reading a line advances output_scanline. At width 640 the stride is 2560, so row 3
        // starts at byte 7680.
        JSAMPROW row = out.rgba.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::string decodeJpeg(std::span<const uint8_t> bytes, const ImageHeader& header, Image& out) {
    JpegErrors errors{};
    // Allocated out here so the vector does not change size between setjmp and a jump. The cast
    // comes first so the product is computed in size_t, not int.
    out.rgba.assign(static_cast<size_t>(header.width) * header.height * 4, 0);
    if (!decodeJpegInto(bytes, header, out, errors)) {
        out.rgba.clear();
        return std::string("JPEG not decodable: ") + errors.message;
    }
    out.width = header.width;
    out.height = header.height;
    return {};
}

}  // namespace

ImageHeader readImageHeader(std::span<const uint8_t> bytes) {
    // Each length test guards the bytes read after it, so empty or very short input ends as
    // Unknown.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngMagic, 8) == 0) return pngHeader(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return jpegHeader(bytes);
    return {};
}

std::string decodeImage(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, Image& out) {
    // Cleared first, so a failed call never leaves an earlier picture behind.
    out = {};
    const ImageHeader header = readImageHeader(bytes);
    if (header.format == ImageFormat::Unknown) return "not a PNG or JPEG image";
    const char* name = header.format == ImageFormat::Png ? "PNG" : "JPEG";
    if (header.width <= 0 || header.height <= 0) return std::string(name) + " header unreadable";
    // A size equal to the cap passes; 2048x2048 needs 16 MiB of pixels.
    if (header.width > maxWidth || header.height > maxHeight)
        return "image too large: " + std::to_string(header.width) + "x" +
               std::to_string(header.height) + " exceeds " + std::to_string(maxWidth) + "x" +
               std::to_string(maxHeight);
    return header.format == ImageFormat::Png ? decodePng(bytes, header, out)
                                             : decodeJpeg(bytes, header, out);
}

}  // namespace eng
