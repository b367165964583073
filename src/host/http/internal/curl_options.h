// Hop configuration: the libcurl handle of one request hop with every option and header line set.
#pragma once

#include <curl/curl.h>

#include <memory>

#include "core/result.h"
#include "host/http/internal/curl_exchange.h"
#include "host/http/internal/curl_library.h"
#include "host/http/internal/request_builder.h"

namespace vexlo::host::http {

struct CurlEasyCleanup {
  void operator()(CURL* easy) const { curl().easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlHeaderListFree {
  void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListFree>;

// Where libcurl hands a hop's response header lines and body bytes (both callbacks receive
// `state`), and the CURL_ERROR_SIZE buffer it writes its own description of a failure into.
struct HopReceivers {
  curl_write_callback onHeaderLine = nullptr;
  curl_write_callback onBodyData = nullptr;
  void* state = nullptr;
  char* errorBuffer = nullptr;
};

// A handle ready to be added to a multi handle. The handle points into `headers`, into the
// request's body and into the receivers, so all of them must outlive the transfer (`headers` is
// declared first so that it is freed after the handle).
struct ConfiguredHop {
  CurlHeaderList headers;
  CurlEasy easy;
};

// Creates the handle and sets every option; a handle libcurl could not create, a header line it
// could not store or an option it refused fails the hop before anything is sent.
core::Result<ConfiguredHop> configureHop(const PreparedRequest& request, const HopOptions& options,
                                         const HopReceivers& receivers);

}  // namespace vexlo::host::http
