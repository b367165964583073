// libcurl options of one hop: exactly what to send, and nothing libcurl would add on its own.
#include "host/http/curl_options.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <climits>
#include <string>

#include "core/text/ascii.h"
#include "host/http/ca_store.h"

namespace vexlo::host::http {

namespace {

CURLcode installRootStore(CURL*, void* sslContext, void*) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), sharedRootStore());
  return CURLE_OK;
}

bool hasHeader(const std::vector<HeaderPair>& headers, const char* name) {
  for (const HeaderPair& header : headers) {
    if (core::text::equalsIgnoringAsciiCase(header.first, name)) return true;
  }
  return false;
}

CurlHeaderList buildHeaderList(const PreparedRequest& request, bool sendsBody) {
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) {
    bool blankValue = true;
    for (char c : value) blankValue = blankValue && (c == ' ' || c == '\t');
    // "Name;" is libcurl's way of sending a header with an empty value.
    const std::string line = blankValue ? name + ";" : name + ": " + value;
    list = curl_slist_append(list, line.c_str());
  }
  // libcurl would otherwise add headers of its own: "Expect: 100-continue" for larger bodies
  // and a form Content-Type for any body.
  if (!hasHeader(request.headers, "Expect")) list = curl_slist_append(list, "Expect:");
  if (sendsBody && !hasHeader(request.headers, "Content-Type")) list = curl_slist_append(list, "Content-Type:");
  return CurlHeaderList(list);
}

}  // namespace

ConfiguredHop configureHop(const PreparedRequest& request, const HopOptions& options, const HopReceivers& receivers) {
  CURL* easy = curl_easy_init();
  const std::string url = request.url.serialize(true);
  const bool isHead = request.method == "HEAD";
  // An empty body on GET is no body at all (no "Content-Length: 0" on a GET).
  const bool sendsBody = request.hasBody && !isHead && !(request.body.empty() && request.method == "GET");
  ConfiguredHop hop{buildHeaderList(request, sendsBody), CurlEasy(easy)};

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);  // the URL is already normalised
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A cancel during a slow name lookup must not wait for the resolver thread to finish.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, receivers.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::min<std::uint64_t>(std::max<std::uint64_t>(options.timeoutMs, 1), LONG_MAX)));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, hop.headers.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, receivers.onHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, receivers.state);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receivers.onBodyData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, receivers.state);
  // The built-in roots only: libcurl must not read the system bundle for each handshake.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  if (options.verifyTls) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, installRootStore);
  } else {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
  }

  if (isHead) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (sendsBody) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  return hop;
}

}  // namespace vexlo::host::http
