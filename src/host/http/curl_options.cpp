// libcurl options of one hop: exactly what to send, and nothing libcurl would add on its own.
#include "host/http/internal/curl_options.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "core/text/ascii.h"
#include "host/http/internal/ca_store.h"
#include "host/http/internal/tls_library.h"

namespace vexlo::host::http {

namespace {

CURLcode installRootStore(CURL*, void* sslContext, void*) {
  tls().sslCtxSet1CertStore(static_cast<SSL_CTX*>(sslContext), sharedRootStore());
  return CURLE_OK;
}

// A refused option would leave a request that silently does something else (a custom method
// refused is a GET): the option's name and libcurl's reason, to fail the hop with.
core::Result<void> checkOption(CURLoption option, CURLcode code) {
  if (code == CURLE_OK) return {};
  const curl_easyoption* known = curl().easy_option_by_id(option);
  const std::string name = known ? std::string("CURLOPT_") + known->name : "option " + std::to_string(option);
  return core::fail("libcurl refused " + name + ": " + curl().easy_strerror(code));
}

template <class Value>
core::Result<void> setOption(CURL* easy, CURLoption option, Value value) {
  return checkOption(option, curl().easy_setopt(easy, option, value));
}

core::Result<void> appendLine(CurlHeaderList& list, const std::string& line) {
  curl_slist* previous = list.release();
  curl_slist* longer = curl().slist_append(previous, line.c_str());
  // A failed append leaves the list as it was, still ours to free.
  list.reset(longer ? longer : previous);
  if (!longer) return core::fail("libcurl could not add a line to the header list");
  return {};
}

core::Result<CurlHeaderList> buildHeaderList(const PreparedRequest& request, bool sendsBody) {
  CurlHeaderList list;
  for (const auto& [name, value] : request.headers) {
    bool blankValue = true;
    for (char c : value) blankValue = blankValue && (c == ' ' || c == '\t');
    // "Name;" is libcurl's way of sending a header with an empty value.
    VEXLO_TRY(appendLine(list, blankValue ? name + ";" : name + ": " + value));
  }
  // libcurl would otherwise add headers of its own: "Expect: 100-continue" for larger bodies
  // and a form Content-Type for any body.
  if (!hasHeader(request.headers, "Expect")) VEXLO_TRY(appendLine(list, "Expect:"));
  if (sendsBody && !hasHeader(request.headers, "Content-Type")) VEXLO_TRY(appendLine(list, "Content-Type:"));
  return list;
}

}  // namespace

core::Result<ConfiguredHop> configureHop(const PreparedRequest& request, const HopOptions& options,
                                         const HopReceivers& receivers) {
  const std::string url = request.url.serialize(true);
  const bool isHead = request.method == "HEAD";
  // An empty body on GET is no body at all (no "Content-Length: 0" on a GET).
  const bool sendsBody = request.hasBody && !isHead && !(request.body.empty() && request.method == "GET");
  VEXLO_TRY_ASSIGN(CurlHeaderList headers, buildHeaderList(request, sendsBody));
  ConfiguredHop hop{std::move(headers), CurlEasy(curl().easy_init())};
  if (!hop.easy) return core::fail("libcurl could not create a transfer handle");
  CURL* easy = hop.easy.get();
  const auto timeoutMs =
      static_cast<long>(std::min<std::uint64_t>(std::max<std::uint64_t>(options.timeoutMs, 1), LONG_MAX));

  VEXLO_TRY(setOption(easy, CURLOPT_URL, url.c_str()));
  VEXLO_TRY(setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
  VEXLO_TRY(setOption(easy, CURLOPT_PATH_AS_IS, 1L));  // the URL is already normalised
  VEXLO_TRY(setOption(easy, CURLOPT_NOSIGNAL, 1L));
  // A cancel during a slow name lookup must not wait for the resolver thread to finish.
  VEXLO_TRY(setOption(easy, CURLOPT_QUICK_EXIT, 1L));
  VEXLO_TRY(setOption(easy, CURLOPT_ERRORBUFFER, receivers.errorBuffer));
  VEXLO_TRY(setOption(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS)));
  VEXLO_TRY(setOption(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
  VEXLO_TRY(setOption(easy, CURLOPT_TIMEOUT_MS, timeoutMs));
  VEXLO_TRY(setOption(easy, CURLOPT_BUFFERSIZE, 256L * 1024L));
  VEXLO_TRY(setOption(easy, CURLOPT_HTTPHEADER, hop.headers.get()));
  VEXLO_TRY(setOption(easy, CURLOPT_HEADERFUNCTION, receivers.onHeaderLine));
  VEXLO_TRY(setOption(easy, CURLOPT_HEADERDATA, receivers.state));
  VEXLO_TRY(setOption(easy, CURLOPT_WRITEFUNCTION, receivers.onBodyData));
  VEXLO_TRY(setOption(easy, CURLOPT_WRITEDATA, receivers.state));
  // The built-in roots only: libcurl must not read the system bundle for each handshake.
  VEXLO_TRY(setOption(easy, CURLOPT_CAINFO, nullptr));
  VEXLO_TRY(setOption(easy, CURLOPT_CAPATH, nullptr));
  if (options.verifyTls) {
    VEXLO_TRY(setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    VEXLO_TRY(setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    VEXLO_TRY(setOption(easy, CURLOPT_SSL_CTX_FUNCTION, installRootStore));
  } else {
    VEXLO_TRY(setOption(easy, CURLOPT_SSL_VERIFYPEER, 0L));
    VEXLO_TRY(setOption(easy, CURLOPT_SSL_VERIFYHOST, 0L));
  }

  if (isHead) {
    VEXLO_TRY(setOption(easy, CURLOPT_NOBODY, 1L));
  } else if (sendsBody) {
    VEXLO_TRY(setOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
    VEXLO_TRY(setOption(easy, CURLOPT_POSTFIELDS, request.body.data()));
    if (request.method != "POST") VEXLO_TRY(setOption(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
  } else if (request.method == "GET") {
    VEXLO_TRY(setOption(easy, CURLOPT_HTTPGET, 1L));
  } else {
    VEXLO_TRY(setOption(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
  }
  return hop;
}

}  // namespace vexlo::host::http
