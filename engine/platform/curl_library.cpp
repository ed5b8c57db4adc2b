/*
 * Opens libcurl at run time and fills a table of its functions by name. The first call to get does
 * the work; later calls return the same pointer, or the same null, since a failed load is not
 * tried again.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace eng {

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary lib;
    static const CurlLibrary* loaded = nullptr;
    static std::once_flag once;
    // Threads that arrive during the first load wait here, so none sees a half-filled table.
    std::call_once(once, [] {
        // The soname of the ABI this code was built against; never unloaded.
        void* so = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!so) return;
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            // The cast takes its type from the field, so field and name must belong together;
            // nothing checks the signature.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
            all = all && fn;
        };
        bind(lib.global_init, "curl_global_init");
        bind(lib.easy_init, "curl_easy_init");
        bind(lib.easy_cleanup, "curl_easy_cleanup");
        bind(lib.easy_setopt, "curl_easy_setopt");
        bind(lib.easy_getinfo, "curl_easy_getinfo");
        bind(lib.easy_strerror, "curl_easy_strerror");
        bind(lib.multi_init, "curl_multi_init");
        bind(lib.multi_cleanup, "curl_multi_cleanup");
        bind(lib.multi_add_handle, "curl_multi_add_handle");
        bind(lib.multi_remove_handle, "curl_multi_remove_handle");
        bind(lib.multi_perform, "curl_multi_perform");
        bind(lib.multi_info_read, "curl_multi_info_read");
        bind(lib.multi_poll, "curl_multi_poll");
        // The order matters: global_init may itself be null unless all is true.
        if (all && lib.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) loaded = &lib;
    });
    return loaded;
}

}  // namespace eng
