#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST(UrlOpener, OpensOnlyWebAndStoreLinksAndLogsEachRefusalOnce) {
    for (const UrlCase& c : kCases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        std::vector<std::string> lines;
        eng::UrlOpener opener(false, [&](std::string line) { lines.push_back(std::move(line)); });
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
        EXPECT_LT(lines[0].size(), 400u);
    }
}

TEST(UrlOpener, LaunchHandsTheUrlToTheHandlerAsOneArgument) {
    // Stands in for the desktop's link handler, which this machine does not have.
    const auto dir = std::filesystem::temp_directory_path() / ("url_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto handler = dir / "handler.sh";
    const auto seen = dir / "seen.txt";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << "'\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);

    std::vector<std::string> lines;
    eng::UrlOpener opener(true, [&](std::string line) { lines.push_back(std::move(line)); }, handler.string());
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}x);d&e=`id`";
    ASSERT_TRUE(opener.open(url)) << (lines.empty() ? "" : lines[0]);
    int status = 0;
    ASSERT_GT(::waitpid(-1, &status, 0), 0);  // the handler is this process's only child
    std::stringstream text;
    text << std::ifstream(seen).rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(lines.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(UrlOpener, MissingHandlerIsReportedNotFatal) {
    std::vector<std::string> lines;
    eng::UrlOpener opener(true, [&](std::string line) { lines.push_back(std::move(line)); },
                          "/nonexistent/link-handler");
    EXPECT_FALSE(opener.open("https://example.org"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not start"), std::string::npos);
}

}  // namespace
