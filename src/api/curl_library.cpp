#include "api/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace orvix {
namespace {

// The name libcurl 7 and 8 are installed under; the program is built against the same major
// version's headers.
constexpr const char* libraryName = "libcurl.so.4";

struct Loaded {
  std::optional<CurlLibrary> library;
  std::string problem;
};

template <typename Function>
bool find(void* handle, const char* name, Function& slot, std::string& problem) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    if (problem.empty()) problem = std::string(libraryName) + " has no " + name;
    return false;
  }
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

Loaded load() {
  Loaded loaded;
  // Never closed: handles, threads and callbacks of libcurl may outlive any owner here.
  void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.problem = why != nullptr ? why : std::string(libraryName) + " could not be opened";
    return loaded;
  }
  CurlLibrary curl{};
  std::string& problem = loaded.problem;
  bool all = true;
#define ORVIX_FIND(name) all = find(handle, "curl_" #name, curl.name, problem) && all
  ORVIX_FIND(global_init);
  ORVIX_FIND(free);
  ORVIX_FIND(easy_init);
  ORVIX_FIND(easy_setopt);
  ORVIX_FIND(easy_getinfo);
  ORVIX_FIND(easy_cleanup);
  ORVIX_FIND(easy_strerror);
  ORVIX_FIND(slist_append);
  ORVIX_FIND(slist_free_all);
  ORVIX_FIND(multi_init);
  ORVIX_FIND(multi_setopt);
  ORVIX_FIND(multi_add_handle);
  ORVIX_FIND(multi_remove_handle);
  ORVIX_FIND(multi_perform);
  ORVIX_FIND(multi_poll);
  ORVIX_FIND(multi_wakeup);
  ORVIX_FIND(multi_info_read);
  ORVIX_FIND(multi_cleanup);
  ORVIX_FIND(multi_strerror);
  ORVIX_FIND(url);
  ORVIX_FIND(url_set);
  ORVIX_FIND(url_get);
  ORVIX_FIND(url_cleanup);
  ORVIX_FIND(url_strerror);
#undef ORVIX_FIND
  if (all) loaded.library = curl;
  return loaded;
}

const Loaded& loaded() {
  // A function-local static: opened exactly once, whichever thread asks first.
  static const Loaded once = load();
  return once;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  const Loaded& library = loaded();
  return library.library ? &*library.library : nullptr;
}

const std::string& curlLibraryProblem() {
  return loaded().problem;
}

}  // namespace orvix
