/*
 * Opens the libcurl module at run time, looks up each function the program calls into a
 * CurlLibrary table, and runs curl's global initialisation once the table is complete. LoadCurl
 * keeps each table that loads in a process-wide list. The Loaded destructors in that list call
 * global_cleanup at exit. CurlLoaded loads the default module once, Curl hands out its table, and
 * the flag behind CurlAsked is set by CurlLoaded.
 */
#include "link/CurlLibrary.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace qv {

namespace {

// The run-time name of the library the program is built against.
constexpr const char* kCurlModule = "libcurl.so.4";

struct Loaded {
    CurlLibrary api{};
    // Only Load creates a Loaded, and only after global_init has succeeded, so this cleanup always
    // matches one successful init.
    ~Loaded() { api.global_cleanup(); }
};

// The loader's message of its last failure.
std::string LoaderError(const char* otherwise) {
    const char* text = ::dlerror();
    // dlerror gives null or an empty text when there is no message, and the name passed in (the
    // module or the symbol) is reported instead.
    return text && *text ? text : otherwise;
}

std::unique_ptr<Loaded> Load(const char* name, std::string& failure) {
    // RTLD_NOW resolves everything at open time. RTLD_LOCAL keeps curl's symbols out of the lookup
    // of modules loaded later.
    void* module = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        failure = LoaderError(name);
        return nullptr;
    }
    CurlLibrary api{};
    bool found = true;
    auto find = [&](auto& function, const char* symbol) {
        // After the first missing symbol the remaining lookups are skipped, so `failure` names the
        // first function that is missing.
        if (!found)
            return;
        ::dlerror();
        // Each lookup is cast to the exact pointer type of its table field.
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(module, symbol));
        if (!function) {
            found = false;
            failure = LoaderError(symbol);
        }
    };
    find(api.global_init, "curl_global_init");
    find(api.global_cleanup, "curl_global_cleanup");
    find(api.easy_init, "curl_easy_init");
    find(api.easy_cleanup, "curl_easy_cleanup");
    find(api.easy_reset, "curl_easy_reset");
    find(api.easy_setopt, "curl_easy_setopt");
    find(api.easy_perform, "curl_easy_perform");
    find(api.easy_getinfo, "curl_easy_getinfo");
    find(api.easy_strerror, "curl_easy_strerror");
    find(api.multi_init, "curl_multi_init");
    find(api.multi_cleanup, "curl_multi_cleanup");
    find(api.multi_add_handle, "curl_multi_add_handle");
    find(api.multi_remove_handle, "curl_multi_remove_handle");
    find(api.multi_perform, "curl_multi_perform");
    find(api.multi_poll, "curl_multi_poll");
    find(api.multi_info_read, "curl_multi_info_read");
    find(api.slist_append, "curl_slist_append");
    find(api.slist_free_all, "curl_slist_free_all");
    if (!found) {
        ::dlclose(module);
        return nullptr;
    }
    if (const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        // The error text comes from the same module whose init just failed.
        failure = std::string("curl_global_init: ") + api.easy_strerror(code);
        ::dlclose(module);
        return nullptr;
    }
    // The module stays loaded: the cleanup at exit still needs it.
    auto loaded = std::make_unique<Loaded>();
    loaded->api = api;
    return loaded;
}

// Written without a lock; it only records that CurlLoaded has run.
bool asked = false;

} // namespace

CurlLoad LoadCurl(const char* module) {
    // Every module that loaded, cleaned up at the end of the process.
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Loaded>> kept;
    CurlLoad result;
    // The module is loaded outside the lock, and the mutex guards only the shared list.
    std::unique_ptr<Loaded> loaded = Load(module, result.failure);
    if (loaded) {
        const std::lock_guard<std::mutex> lock(mutex);
        result.api = &loaded->api;
        kept.push_back(std::move(loaded));
    }
    return result;
}

bool CurlAsked() {
    return asked;
}

const CurlLoad& CurlLoaded() {
    asked = true;
    // The local static is initialised once, so a failure is remembered and never retried, and each
    // caller gets the same CurlLoad.
    static const CurlLoad loaded = LoadCurl(kCurlModule);
    return loaded;
}

const CurlLibrary* Curl() {
    return CurlLoaded().api;
}

} // namespace qv
