// libcurl, opened on the first exchange instead of with the program.
#pragma once

#include <curl/curl.h>

#include "core/result.h"

namespace vexlo::host::http {

// The libcurl functions the engine calls. libcurl and what it depends on (TLS for LDAP and RTMP,
// SASL, SSH, PSL, …) are some twenty libraries: loading and relocating them took about 8 ms and
// 1 MB of pages of every start, and most starts send nothing for a while or at all.
struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
  void (*easy_cleanup)(CURL* easy) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  const curl_easyoption* (*easy_option_by_id)(CURLoption option) = nullptr;
  curl_slist* (*slist_append)(curl_slist* list, const char* line) = nullptr;
  void (*slist_free_all)(curl_slist* list) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued) = nullptr;
  CURLMcode (*multi_wakeup)(CURLM* multi) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
  const char* (*multi_strerror)(CURLMcode code) = nullptr;
};

// The first call (from any thread) opens the library and looks every function up; it stays open
// for the life of the process. An error naming the library or the function that is missing
// otherwise, given again to every later call.
const core::Result<const CurlLibrary*>& openCurlLibrary();

// The opened library, for code that runs only after openCurlLibrary() succeeded (an exchange
// session that started).
const CurlLibrary& curl();

}  // namespace vexlo::host::http
