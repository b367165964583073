// One HTTP hop on libcurl: the receiving callbacks, the cancellable multi loop and the mapping of
// how a transfer ended to the engine's outcomes and error texts.
#include "host/http/internal/curl_exchange.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "host/http/internal/curl_library.h"
#include "host/http/internal/curl_options.h"
#include "host/http/internal/tls_library.h"

namespace vexlo::host::http {

namespace {

// libcurl's process-wide set-up, once; its answer is kept for every later session.
CURLcode ensureCurlInitialised() {
  static std::once_flag once;
  static CURLcode initialised = CURLE_OK;
  std::call_once(once, [] { initialised = curl().global_init(CURL_GLOBAL_DEFAULT); });
  return initialised;
}

// What the receiving callbacks learn during one hop.
struct HopState {
  ResponseHead head;
  BodySink* sink = nullptr;
  const core::url::Url* url = nullptr;
  bool followRedirects = true;
  bool stoppedAtRedirect = false;
  bool sinkFailed = false;
  bool badRedirect = false;
  std::chrono::steady_clock::time_point headTime;
  core::url::Url redirectTarget;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HopState*>(user);
  const size_t length = size * count;
  if (!state->head.feedLine(std::string_view(data, length))) return length;
  state->headTime = std::chrono::steady_clock::now();
  if (!state->followRedirects || !isFollowedRedirectStatus(state->head.status())) return length;
  const std::string* location = state->head.find("location");
  if (!location) return length;
  core::Result<core::url::Url> target = core::url::parse(*location, state->url);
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

// How the multi loop ended: at a cancel, with libcurl's result for the transfer, or at a call
// of the multi interface that failed (`failure` names it, with libcurl's reason).
struct TransferEnd {
  bool cancelled = false;
  CURLcode result = CURLE_OK;
  std::string failure;
};

std::string multiFailure(const char* call, CURLMcode code) {
  return std::string(call) + " failed: " + curl().multi_strerror(code);
}

HopOutcome sendingFailed(const PreparedRequest& request, const std::string& detail) {
  HopOutcome outcome;
  outcome.kind = HopOutcome::Kind::Failed;
  outcome.error = "error sending request for url (" + request.url.href() + "): " + detail;
  return outcome;
}

// Runs the transfer until it ends or the token is triggered; the token's waker interrupts the
// poll, so a cancel is seen at once even while nothing arrives.
TransferEnd drive(CURLM* multi, CURL* easy, const CancelToken& token) {
  TransferEnd end;
  if (const CURLMcode added = curl().multi_add_handle(multi, easy); added != CURLM_OK) {
    end.failure = multiFailure("curl_multi_add_handle", added);
    return end;
  }
  while (true) {
    int running = 0;
    const CURLMcode performed = curl().multi_perform(multi, &running);
    if (token.triggered()) {
      end.cancelled = true;
      break;
    }
    if (performed != CURLM_OK) {
      end.failure = multiFailure("curl_multi_perform", performed);
      break;
    }
    if (running == 0) {
      int queued = 0;
      while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) end.result = message->data.result;
      }
      break;
    }
    if (const CURLMcode polled = curl().multi_poll(multi, nullptr, 0, 1000, nullptr); polled != CURLM_OK) {
      end.failure = multiFailure("curl_multi_poll", polled);
      break;
    }
  }
  // Removing the handle drops its connection: nothing of a cancelled transfer is read on. A
  // failure here leaves nothing to undo, since the easy handle is cleaned up right after.
  (void)curl().multi_remove_handle(multi, easy);
  return end;
}

// What the hop's end means: its outcome and, for a failure, the complete error text.
HopOutcome classify(const PreparedRequest& request, const TransferEnd& end, HopState& state) {
  HopOutcome outcome;
  outcome.head = std::move(state.head);
  outcome.headTime = state.headTime;
  if (end.cancelled) {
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
    outcome.error = state.sink->error();
  } else if (end.result == CURLE_OK && end.failure.empty()) {
    outcome.kind = HopOutcome::Kind::Completed;
  } else {
    const std::string detail = !end.failure.empty()   ? end.failure
                               : state.errorBuffer[0] ? std::string(state.errorBuffer)
                                                      : std::string(curl().easy_strerror(end.result));
    const char* kind = outcome.head.complete() ? "request or response body error" : "error sending request";
    outcome.kind = HopOutcome::Kind::Failed;
    outcome.error = std::string(kind) + " for url (" + request.url.href() + "): " + detail;
  }
  return outcome;
}

}  // namespace

bool isFollowedRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

ExchangeSession::ExchangeSession(CancelTokenPtr token) : token_(std::move(token)) {
  if (const core::Result<const CurlLibrary*>& library = openCurlLibrary(); !library) {
    startFailure_ = library.error();
    return;
  }
  if (const core::Result<const TlsLibrary*>& library = openTlsLibrary(); !library) {
    startFailure_ = library.error();
    return;
  }
  if (const CURLcode initialised = ensureCurlInitialised(); initialised != CURLE_OK) {
    startFailure_ = std::string("libcurl could not be initialised: ") + curl().easy_strerror(initialised);
    return;
  }
  multi_ = curl().multi_init();
  if (!multi_) {
    startFailure_ = "libcurl could not create a multi handle";
    return;
  }
  CURLM* multi = multi_;
  // A wake-up that fails only delays the cancel until the loop's next poll ends (within a second).
  token_->setWaker([multi] { (void)curl().multi_wakeup(multi); });
}

ExchangeSession::~ExchangeSession() {
  token_->clearWaker();
  // Every easy handle has been removed, so cleaning up cannot fail in a way that matters here.
  if (multi_) (void)curl().multi_cleanup(multi_);
}

HopOutcome ExchangeSession::runHop(const PreparedRequest& request, const HopOptions& options, BodySink& sink) {
  HopState state;
  state.sink = &sink;
  state.url = &request.url;
  state.followRedirects = options.followRedirects;
  if (!startFailure_.empty()) return sendingFailed(request, startFailure_);
  const core::Result<ConfiguredHop> hop =
      configureHop(request, options, {onHeaderLine, onBodyData, &state, state.errorBuffer});
  if (!hop) return sendingFailed(request, hop.error());
  const TransferEnd end = drive(multi_, hop->easy.get(), *token_);
  return classify(request, end, state);
}

}  // namespace vexlo::host::http
