#pragma once
// The reference deployment of the cross-promotion web service (services/promo/, the Debian
// nginx, started by scripts/promo.sh) on a free loopback port, for as long as a test runs.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixture_support.h"

namespace fixture {

inline int freeLoopbackPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// `answers` is a folder of answers (one subfolder per id, as services/promo/answers); by
// default the reference answers.
class PromoService {
public:
    explicit PromoService(const std::filesystem::path& runDir, const std::filesystem::path& answers = {})
        : runDir_(runDir) {
        port = freeLoopbackPort();
        const std::string start = source("scripts/promo.sh").string() + " start " + std::to_string(port) + " " +
                                  runDir_.string() + (answers.empty() ? "" : " " + answers.string()) + " > " +
                                  (runDir_.string() + ".out");
        started = std::system(start.c_str()) == 0;
    }
    ~PromoService() {
        if (started) std::system((source("scripts/promo.sh").string() + " stop " + runDir_.string()).c_str());
    }
    PromoService(const PromoService&) = delete;
    PromoService& operator=(const PromoService&) = delete;
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    int port = 0;
    bool started = false;

private:
    std::filesystem::path runDir_;
};

}  // namespace fixture
