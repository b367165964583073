// One HTTP hop on libcurl: options, header list, callbacks, the cancellable multi loop and the
// mapping of libcurl failures to the engine's error texts.
#include "host/http/curl_exchange.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <climits>
#include <mutex>

#include "core/text/ascii.h"
#include "host/http/ca_store.h"

namespace vexlo::host::http {

namespace {

void ensureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HopState {
  ResponseHead head;
  BodySink* sink = nullptr;
  const url::Url* url = nullptr;
  bool followRedirects = true;
  bool stoppedAtRedirect = false;
  bool sinkFailed = false;
  bool badRedirect = false;
  std::chrono::steady_clock::time_point headTime;
  url::Url redirectTarget;
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HopState*>(user);
  const size_t length = size * count;
  if (!state->head.feedLine(std::string_view(data, length))) return length;
  state->headTime = std::chrono::steady_clock::now();
  if (!state->followRedirects || !isFollowedRedirectStatus(state->head.status())) return length;
  const std::string* location = state->head.find("location");
  if (!location) return length;
  Result<url::Url> target = url::parse(*location, state->url);
  if (!target) return length;  // an unusable Location: the redirect response is the result
  if (target->scheme != "http" && target->scheme != "https") state->badRedirect = true;
  state->redirectTarget = std::move(*target);
  // Nothing of a followed redirect's body is needed: end this hop right after its head.
  state->stoppedAtRedirect = true;
  return 0;
}

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HopState*>(user);
  const size_t length = size * count;
  if (!state->sink->append(std::string_view(data, length))) {
    state->sinkFailed = true;
    return 0;
  }
  return length;
}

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

curl_slist* buildHeaderList(const PreparedRequest& request, bool sendsBody) {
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
  return list;
}

}  // namespace

bool isFollowedRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

ExchangeSession::ExchangeSession(CancelTokenPtr token) : token_(std::move(token)) {
  ensureCurlInitialised();
  multi_ = curl_multi_init();
  CURLM* multi = multi_;
  token_->setWaker([multi] { curl_multi_wakeup(multi); });
}

ExchangeSession::~ExchangeSession() {
  token_->clearWaker();
  curl_multi_cleanup(multi_);
}

HopOutcome ExchangeSession::runHop(const PreparedRequest& request, const HopOptions& options, BodySink& sink) {
  HopOutcome outcome;
  HopState state;
  state.sink = &sink;
  state.url = &request.url;
  state.followRedirects = options.followRedirects;

  CURL* easy = curl_easy_init();
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const std::string url = request.url.serialize(true);
  const bool isHead = request.method == "HEAD";
  // An empty body on GET is no body at all (no "Content-Length: 0" on a GET).
  const bool sendsBody = request.hasBody && !isHead && !(request.body.empty() && request.method == "GET");
  curl_slist* headers = buildHeaderList(request, sendsBody);

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);  // the URL is already normalised
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A cancel during a slow name lookup must not wait for the resolver thread to finish.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::min<std::uint64_t>(std::max<std::uint64_t>(options.timeoutMs, 1), LONG_MAX)));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBodyData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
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

  curl_multi_add_handle(multi_, easy);
  bool cancelled = false;
  CURLcode result = CURLE_OK;
  while (true) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (token_->triggered()) {
      cancelled = true;
      break;
    }
    if (running == 0) {
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
      }
      break;
    }
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  curl_multi_remove_handle(multi_, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  outcome.head = std::move(state.head);
  outcome.headTime = state.headTime;
  if (cancelled) {
    outcome.kind = HopOutcome::Kind::Cancelled;
  } else if (state.stoppedAtRedirect) {
    outcome.kind = HopOutcome::Kind::Redirect;
    outcome.redirectTarget = std::move(state.redirectTarget);
    if (state.badRedirect) {
      outcome.kind = HopOutcome::Kind::Failed;
      outcome.error = "error following redirect for url (" + request.url.href() + "): URL scheme is not allowed";
    }
  } else if (state.sinkFailed) {
    outcome.kind = HopOutcome::Kind::Failed;
    outcome.error = sink.error();
  } else if (result == CURLE_OK) {
    outcome.kind = HopOutcome::Kind::Completed;
  } else {
    const std::string detail = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
    const char* kind = outcome.head.complete() ? "request or response body error" : "error sending request";
    outcome.kind = HopOutcome::Kind::Failed;
    outcome.error = std::string(kind) + " for url (" + request.url.href() + "): " + detail;
  }
  return outcome;
}

}  // namespace vexlo::host::http
