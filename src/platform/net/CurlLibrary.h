#pragma once

#include <curl/curl.h>

#include <string>

namespace bl {

// The libcurl functions the HTTPS client calls, from the library opened when the first request
// is made: a run that never goes out loads neither libcurl nor the TLS, Kerberos, LDAP and SSH
// libraries it brings, which cost a headless start more than the game's own set-up.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;

    // The library `file`, opened and initialised once for the process and kept until it ends;
    // null, with the reason in `error`, when it cannot be opened or lacks a function.
    static const CurlLibrary* open(const std::string& file, std::string& error);
};

}  // namespace bl
