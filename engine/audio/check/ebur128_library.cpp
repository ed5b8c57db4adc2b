/*
 * Opens the loudness library at run time and binds the functions the sound check calls into one
 * static table. The first get() does the work under a once flag and later calls return the same
 * result, so a failed open is not tried again.
 */
#include "engine/audio/check/ebur128_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace eng {

const Ebur128Library* Ebur128Library::get() {
    static Ebur128Library lib;
    static const Ebur128Library* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // The soname of the ABI this code was built against; never unloaded.
        void* so = dlopen("libebur128.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!so) return;
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
            // One missing symbol leaves `loaded` null, so callers get a full table or none.
            all = all && fn;
        };
        bind(lib.init, "ebur128_init");
        bind(lib.destroy, "ebur128_destroy");
        bind(lib.add_frames_short, "ebur128_add_frames_short");
        bind(lib.loudness_window, "ebur128_loudness_window");
        bind(lib.true_peak, "ebur128_true_peak");
        if (all) loaded = &lib;
    });
    return loaded;
}

}  // namespace eng
