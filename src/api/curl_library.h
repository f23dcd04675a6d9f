#pragma once

#include <curl/curl.h>

#include <string>

namespace orvix {

// The parts of libcurl the client calls, found in the library when it is first needed rather
// than when the program starts. libcurl brings its TLS, LDAP, Kerberos and RTMP libraries (their
// resident memory and a score of libraries to map and relocate), and a session that only
// looks at Home never makes a request.
//
// Each member has the type of the libcurl function of the same name without its "curl_" prefix.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_free) free;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_setopt) multi_setopt;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_strerror) multi_strerror;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_strerror) url_strerror;
};

// libcurl, opened on the first call from any thread and kept for the life of the process; null
// when it cannot be opened or lacks one of the functions above.
const CurlLibrary* curlLibrary();

// Why curlLibrary() is null ("libcurl.so.4: cannot open shared object file: ..."); empty when
// it is not.
const std::string& curlLibraryProblem();

}  // namespace orvix
