/*
 * Builds image bytes in memory, so tests need no picture files. solid() makes the RGBA pixels that
 * png() encodes, while jpeg() takes a colour directly and pngClaiming() assembles just a signature
 * and header by hand. The encoders return std::string as a byte container: the data can hold NULs,
 * so use its size, not C string functions.
 */
#pragma once
// Small encoded pictures made on the spot for the image download tests.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace testimg {

// Solid-colour RGBA pixels.
inline std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

// rgba must hold w * h * 4 bytes, rows packed without gaps. The first write has no buffer and only
// reports the size needed; the second fills the string, which is then cut to the bytes written.
inline std::string png(int w, int h, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

inline std::string jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it while growing, so buffer and size are read
    // only after jpeg_finish_compress, and the caller frees the memory.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One RGB row serves the whole picture, since every scanline has the same colour.
    std::vector<uint8_t> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

// A well-formed PNG start whose header claims w x h pixels, with no pixel data behind it.
inline std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string chunk = "IHDR";
    // Width and height go in big-endian: 300 becomes the bytes 00 00 01 2c.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((v >> shift) & 0xff);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes, but not the length
    // field.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    // Eight signature bytes plus the four-byte data length 13 make 12; the explicit count keeps
    // the NULs from ending the string.
    std::string out("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    out += chunk;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xff);
    return out;
}

}  // namespace testimg
