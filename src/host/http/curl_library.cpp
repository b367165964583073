// Opening libcurl and looking up its functions, once per process.
#include "host/http/internal/curl_library.h"

#include <string>

#include "host/http/internal/loaded_library.h"

namespace vexlo::host::http {

namespace {

// The name of the library's ABI: the one the engine was built against.
constexpr const char* kLibraryName = "libcurl.so.4";

core::Result<const CurlLibrary*> open() {
  // Local: its symbols never stand in for another library's. Now: a function that fails to bind
  // is found here, not in the middle of a transfer.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return core::fail(std::string("libcurl could not be loaded: ") + (reason ? reason : kLibraryName));
  }
  static CurlLibrary library;
  std::string missing;
  auto bind = [&](auto& function, const char* name) { bindFunction(handle, function, name, missing); };
  bind(library.global_init, "curl_global_init");
  bind(library.easy_init, "curl_easy_init");
  bind(library.easy_setopt, "curl_easy_setopt");
  bind(library.easy_cleanup, "curl_easy_cleanup");
  bind(library.easy_strerror, "curl_easy_strerror");
  bind(library.easy_option_by_id, "curl_easy_option_by_id");
  bind(library.slist_append, "curl_slist_append");
  bind(library.slist_free_all, "curl_slist_free_all");
  bind(library.multi_init, "curl_multi_init");
  bind(library.multi_add_handle, "curl_multi_add_handle");
  bind(library.multi_remove_handle, "curl_multi_remove_handle");
  bind(library.multi_perform, "curl_multi_perform");
  bind(library.multi_poll, "curl_multi_poll");
  bind(library.multi_info_read, "curl_multi_info_read");
  bind(library.multi_wakeup, "curl_multi_wakeup");
  bind(library.multi_cleanup, "curl_multi_cleanup");
  bind(library.multi_strerror, "curl_multi_strerror");
  if (!missing.empty()) {
    // Too old a libcurl: nothing of it is used, and it is not kept open.
    dlclose(handle);
    return core::fail(std::string("libcurl could not be loaded: ") + kLibraryName + " has no " + missing);
  }
  return &library;
}

}  // namespace

const core::Result<const CurlLibrary*>& openCurlLibrary() {
  static const core::Result<const CurlLibrary*> opened = open();
  return opened;
}

const CurlLibrary& curl() { return openedLibrary(openCurlLibrary()); }

}  // namespace vexlo::host::http
