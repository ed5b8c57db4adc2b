/*
 * Rewrites text byte by byte into a form that stays on one log line. ASCII goes through a switch
 * of escapes; a byte of 0x80 or more is measured by utf8SequenceLength, which decides between
 * copying a whole sequence and escaping one byte with appendHex.
 */
#include "engine/platform/log_text.h"

namespace eng {
namespace {

// The unsigned type keeps the shift from giving a negative index: 0x1b splits into 1 and 11,
// giving \x1b.
void appendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xf];
}

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 if there is none
// (overlong forms, surrogates and values past U+10FFFF count as malformed).
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0, a second byte below 0xa0 would encode a value under U+0800, which fits in
        // two bytes; after 0xed, one above 0x9f would encode a surrogate.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Must precede the reads below, which would run past the end on a cut-off sequence.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

}  // namespace

std::string escapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text, i);
            // Only one byte is escaped before trying again, so e2 82 41 becomes \xe2\x82A and the
            // valid A survives.
            if (length == 0) {
                appendHex(out, c);
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) appendHex(out, c);
                else out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

}  // namespace eng
