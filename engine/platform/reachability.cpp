/*
 * Judges connectivity from the local interface list alone, sending nothing: internetReachable
 * walks the getifaddrs entries and stops at the first that is up, running, not loopback and
 * accepted by routableAddress.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace eng {
namespace {

bool routableAddress(const sockaddr* addr) {
    // An interface without an address is listed with a null ifa_addr.
    if (addr == nullptr) return false;
    if (addr->sa_family == AF_INET) return true;
    if (addr->sa_family == AF_INET6) {
        // Link-local IPv6 is there on every up interface, cable or not.
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(addr);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

bool internetReachable(std::optional<bool> override) {
    if (override) return *override;
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, the answer is "not connected".
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
                routableAddress(it->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace eng
