/*
 * Tells whether two links lead to the same page by cutting each into scheme, host, rest and, for a
 * store page of an app, an app id. parsed() trims the text, splits it and has idField() look
 * through the query, whose value decoded() frees of percent escapes. sameStorePage() then compares
 * ids if both links have one, and otherwise the split parts. Nothing is kept between calls.
 */
#include "game/monetisation/store_page.h"

#include <optional>
#include <string>

namespace game {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t start = s.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return {};
    return s.substr(start, s.find_last_not_of(kSpace) - start + 1);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %2E and the like written out, as the store reads them.
std::string decoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A % is an escape only with two hex digits after it, else it stays as written: "a%2Eb"
        // gives "a.b", while "50%" is unchanged.
        const int hi = s[i] == '%' && i + 2 < s.size() ? hexDigit(s[i + 1]) : -1;
        const int lo = hi >= 0 ? hexDigit(s[i + 2]) : -1;
        if (lo >= 0) {
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Link {
    std::string scheme, host;  // lower case
    std::string rest;          // path, query and fragment as written
    std::optional<std::string> appId;  // for a store page of an app
};

std::optional<std::string> idField(std::string_view query) {
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // The first id field wins, even an empty one: "hl=en&id=a.b" gives "a.b", but "appid=x"
        // gives none.
        if (field.starts_with("id=")) return decoded(field.substr(3));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

Link parsed(std::string_view text) {
    Link link;
    text = trimmed(text);
    const size_t sep = text.find("://");
    // Without a scheme the whole trimmed text becomes the rest, so such links match only letter
    // for letter.
    if (sep == std::string_view::npos) {
        link.rest = text;
        return link;
    }
    link.scheme = lowered(text.substr(0, sep));
    text.remove_prefix(sep + 3);
    const size_t hostEnd = text.find_first_of("/?#");
    link.host = lowered(text.substr(0, hostEnd));
    link.rest = hostEnd == std::string_view::npos ? std::string() : std::string(text.substr(hostEnd));
    std::string_view rest = link.rest;
    // The fragment is cut first, so an "id=" after # never counts as a field.
    rest = rest.substr(0, rest.find('#'));
    const size_t q = rest.find('?');
    const std::string_view path = rest.substr(0, q), query = q == std::string_view::npos ? "" : rest.substr(q + 1);
    const bool market = link.scheme == "market" && link.host == "details" && path.empty();
    const bool web = (link.scheme == "https" || link.scheme == "http") && path == "/store/apps/details";
    if (market || web) link.appId = idField(query);
    return link;
}

}  // namespace

bool sameStorePage(std::string_view link, std::string_view page) {
    const Link a = parsed(link), b = parsed(page);
    if (a.appId && b.appId) {
        // The store app opens any of its web hosts' pages; market:// has no host.
        const bool sameStore = a.scheme == "market" || b.scheme == "market" || a.host == b.host;
        return sameStore && *a.appId == *b.appId;
    }
    // At least one link has no app id here, so even http and https differ.
    return a.scheme == b.scheme && a.host == b.host && a.rest == b.rest;
}

}  // namespace game
