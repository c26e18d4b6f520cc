/*
 * Loads a libcurl by file name at run time, looks up its functions by name and initialises it.
 * Each outcome, a filled table or the reason for failing, is kept by file name for the whole
 * process, so a failed load is not tried again.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace bl {

namespace {

// Either the library is set and the error empty, or the library is null and the error says why.
struct Opened {
    std::unique_ptr<CurlLibrary> library;
    std::string error;
};

Opened load(const std::string& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {nullptr, std::string("libcurl could not be loaded: ") + dlerror()};
    auto library = std::make_unique<CurlLibrary>();
    std::string missing;
    auto bind = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        // Gathers every name not found, so that one message lists them all, separated by commas.
        if (!function) missing += std::string(missing.empty() ? "" : ", ") + name;
    };
    bind(library->global_init, "curl_global_init");
    bind(library->easy_init, "curl_easy_init");
    bind(library->easy_setopt, "curl_easy_setopt");
    bind(library->easy_getinfo, "curl_easy_getinfo");
    bind(library->easy_strerror, "curl_easy_strerror");
    bind(library->easy_cleanup, "curl_easy_cleanup");
    bind(library->multi_init, "curl_multi_init");
    bind(library->multi_add_handle, "curl_multi_add_handle");
    bind(library->multi_remove_handle, "curl_multi_remove_handle");
    bind(library->multi_perform, "curl_multi_perform");
    bind(library->multi_info_read, "curl_multi_info_read");
    bind(library->multi_poll, "curl_multi_poll");
    bind(library->multi_wakeup, "curl_multi_wakeup");
    bind(library->multi_cleanup, "curl_multi_cleanup");
    // What was opened stays open, as it would once in use.
    if (!missing.empty()) return {nullptr, file + " is not a usable libcurl: no " + missing};
    // Runs after the check above, since both this call and its error text go through the looked-up
    // pointers.
    if (CURLcode code = library->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        return {nullptr, std::string("libcurl could not start: ") + library->easy_strerror(code)};
    return {std::move(library), {}};
}

}  // namespace

const CurlLibrary* CurlLibrary::open(const std::string& file, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, Opened> opened;
    // Held during the load as well, so a second thread asking for the same file waits and gets the
    // first one's outcome.
    std::lock_guard lock(mutex);
    auto it = opened.find(file);
    if (it == opened.end()) it = opened.emplace(file, load(file)).first;
    error = it->second.error;
    // Entries are never erased, so the pointer stays good after the lock is released.
    return it->second.library.get();
}

}  // namespace bl
