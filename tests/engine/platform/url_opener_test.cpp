/*
 * Exercises the path a link takes through eng::UrlOpener: it is checked, a store link may be
 * rewritten to a web address, and the result goes to a launcher callback. Lambdas stand in for the
 * launcher and the log, so no browser starts and each test can see exactly what was handed on and
 * what was reported. The launcher returns success and can fill in an error text for the log.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UrlCase {
    std::string url;
    bool opens;
};

const UrlCase kCases[] = {
    {"https://example.org/help", true},
    {"http://example.org", true},
    {"HTTPS://EXAMPLE.ORG", true},
    {"market://details?id=com.example.app", true},
    {"market://details?id=", true},  // the rating link with no package set
    {"market://details", true},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.org/", false},
    {"-x http://a", false},
    {"http://a b", false},
    {"http://a\nb", false},
    {"http://a\x1b[2Jb", false},
    {"https://", false},
    {"", false},
    {"https://example.org/" + std::string(2048, 'a'), false},
};

// The launcher is left empty here, so a true from open() shows only that the link was accepted.
// checkUrl and open() must agree on each row.
TEST(UrlOpener, OpensOnlyWebAndStoreLinksAndLogsEachRefusalOnce) {
    for (const UrlCase& c : kCases) {
        // Cut to 60 characters so the last row, 20 + 2048 characters long, does not flood a
        // failure message.
        SCOPED_TRACE(c.url.substr(0, 60));
        std::vector<std::string> lines;
        eng::UrlOpener opener({}, [&](std::string line) { lines.push_back(std::move(line)); });
        EXPECT_EQ(static_cast<bool>(eng::checkUrl(c.url)), c.opens);
        EXPECT_EQ(opener.open(c.url), c.opens);
        if (c.opens) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("refused"), std::string::npos);
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
        EXPECT_EQ(lines[0].find('\x1b'), std::string::npos);
        // The size limit matters for the overlong link: its 2068 characters cannot be echoed whole
        // within 400.
        EXPECT_LT(lines[0].size(), 400u);
    }
}

struct StoreCase {
    std::string link, opened;
};

// The scheme matches in either case. "details" and "search" keep their query on their own web
// paths, and the unknown "other" falls back to the store's front page; web links pass through
// unchanged.
TEST(UrlOpener, OnADesktopStoreLinksOpenAsTheStoresWebPage) {
    const StoreCase cases[] = {
        {"market://details?id=com.plombwixo.carservice", "https://play.example/store/apps/details?id=com.plombwixo.carservice"},
        {"MARKET://details?id=a.b", "https://play.example/store/apps/details?id=a.b"},
        {"market://search?q=cars", "https://play.example/store/search?q=cars"},
        {"market://other", "https://play.example/store/apps"},
        {"https://example.org/a?b=1&c=$(id)", "https://example.org/a?b=1&c=$(id)"},  // handed on as one string
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.link);
        std::vector<std::string> launched, lines;
        eng::UrlOpener opener(
            [&](const std::string& url, std::string&) {
                launched.push_back(url);
                return true;
            },
            [&](std::string line) { lines.push_back(std::move(line)); }, "play.example");
        EXPECT_TRUE(opener.open(c.link));
        // Comparing the whole vector proves there was one launch as well as the right address.
        EXPECT_EQ(launched, std::vector<std::string>{c.opened});
        EXPECT_TRUE(lines.empty());
    }
}

TEST(UrlOpener, WithoutAStoreHostLinksGoOutAsTheyAre) {
    std::vector<std::string> launched;
    // push_back returns nothing, so the comma expression supplies the true that reports a
    // successful launch.
    eng::UrlOpener opener([&](const std::string& url, std::string&) { return launched.push_back(url), true; }, {});
    EXPECT_TRUE(opener.open("market://details?id=a.b"));
    EXPECT_EQ(launched, std::vector<std::string>{"market://details?id=a.b"});
}

TEST(UrlOpener, AFailedOrRefusedOpenIsLoggedNotFatal) {
    std::vector<std::string> lines;
    // Both openers below get this callback, which refers to one vector, so the line counts run on
    // from the first failure to the second.
    auto log = [&](std::string line) { lines.push_back(std::move(line)); };
    eng::UrlOpener failing(
        [](const std::string&, std::string& error) {
            error = "no handler\n";
            return false;
        },
        log);
    EXPECT_FALSE(failing.open("https://example.org"));
    ASSERT_EQ(lines.size(), 1u);
    // The launcher's newline arrives as a backslash and an n, so its error text cannot split the
    // log line.
    EXPECT_EQ(lines[0], "url not opened (no handler\\n): https://example.org");

    // A store host setting that would make a bad link is refused like the link itself.
    bool launched = false;
    // The space in "a b" ends up in the rewritten address, which is refused before the launcher
    // runs, so launched stays false.
    eng::UrlOpener badHost([&](const std::string&, std::string&) { return launched = true; }, log, "a b");
    EXPECT_FALSE(badHost.open("market://details?id=x"));
    EXPECT_FALSE(launched);
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 can match only at the start, making this a prefix test that leaves the
    // rest of the line open.
    EXPECT_EQ(lines[1].rfind("url refused (space)", 0), 0u) << lines[1];
}

}  // namespace
