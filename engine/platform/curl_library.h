#pragma once
// The HTTP client's libcurl, opened on the first request and not before: most runs never
// speak HTTP (no house-ad service is configured), and libcurl with the TLS, Kerberos, LDAP
// and SSH libraries it brings is a quarter of the libraries a start would load.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace eng {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;

    // The library, opened and initialised once for the process; null when it cannot be
    // loaded (every request then fails as "network unavailable").
    static const CurlLibrary* get();
};

}  // namespace eng
