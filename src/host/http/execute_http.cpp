// execute_http and cancel_http_request: registration, the redirect loop and the response record.
#include "host/http/internal/execute_http.h"

#include <algorithm>
#include <chrono>

#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "host/http/internal/body_sink.h"
#include "host/http/internal/curl_exchange.h"
#include "host/http/internal/reason_phrase.h"
#include "host/http/internal/request_builder.h"
#include "host/http/internal/response_head.h"

namespace vexlo::host::http {

namespace {

using Clock = std::chrono::steady_clock;

bool sameOrigin(const core::url::Url& a, const core::url::Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

void removeHeaders(std::vector<HeaderPair>& headers, std::initializer_list<const char*> names) {
  std::erase_if(headers, [&](const HeaderPair& header) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return core::text::equalsIgnoringAsciiCase(header.first, name); });
  });
}

// The next request of a followed redirect: 303 (and 301/302 after POST) continue as GET
// without a body; credentials do not travel to another origin.
PreparedRequest redirectedRequest(const PreparedRequest& previous, long status, core::url::Url target) {
  PreparedRequest next = previous;
  const bool toGet =
      (status == 303 && previous.method != "HEAD") || ((status == 301 || status == 302) && previous.method == "POST");
  if (toGet) {
    next.method = "GET";
    next.hasBody = false;
    next.body.clear();
    removeHeaders(next.headers, {"Content-Type", "Content-Length", "Content-Encoding", "Transfer-Encoding"});
  }
  if (!sameOrigin(previous.url, target)) {
    removeHeaders(next.headers, {"Authorization", "Cookie", "Proxy-Authorization", "WWW-Authenticate"});
  }
  next.url = std::move(target);
  return next;
}

std::uint64_t secondsSinceEpoch() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

core::Result<void> checkRequestId(const std::string& requestId) {
  if (core::text::isUnicodeBlank(requestId)) return core::fail("requestId is required");
  return {};
}

HttpExecution::HttpExecution(HttpCancelRegistry& registry, std::string requestId)
    : registry_(registry), requestId_(std::move(requestId)), token_(std::make_shared<CancelToken>()) {
  registry_.registerToken(requestId_, token_);
}

HttpExecution::~HttpExecution() {
  // Only once: a later execution may have registered the same id since `run` removed ours.
  if (!deregistered_.exchange(true)) registry_.unregisterToken(requestId_);
}

core::Result<core::Json> HttpExecution::run(const HttpRequestPayload& payload) {
  core::Result<core::Json> result = exchange(payload);
  if (!deregistered_.exchange(true)) registry_.unregisterToken(requestId_);
  // Server and operating-system bytes reach error texts (header names, curl's messages, paths);
  // an answer must stay representable as JSON text.
  if (!result) return core::fail(core::text::toValidUtf8(result.error()));
  return result;
}

core::Result<core::Json> HttpExecution::exchange(const HttpRequestPayload& payload) {
  const CancelTokenPtr& token = token_;
  // Cancelled while it waited for its thread: nothing is read or sent.
  if (token->triggered()) return core::fail(kRequestCancelled);
  core::Result<PreparedRequest> prepared = prepareRequest(payload, *token);
  // A cancel during preparation (reading a large file part) wins over what the reading answered.
  if (token->triggered()) return core::fail(kRequestCancelled);
  if (!prepared) return prepared.failure();

  // A total limit of 0 counts as 1 ms; very large limits are capped far beyond any real use.
  const std::uint64_t totalMs = std::clamp<std::uint64_t>(payload.timeoutMs, 1, std::uint64_t{1} << 40);
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(totalMs);

  ExchangeSession session(token);
  BodySink sink;
  PreparedRequest current = std::move(*prepared);
  HopOutcome outcome;
  for (int redirects = 0;; ++redirects) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return core::fail("error sending request for url (" + current.url.href() + "): operation timed out");
    }
    outcome =
        session.runHop(current, {static_cast<std::uint64_t>(left), payload.verifyTls, payload.followRedirects}, sink);
    if (outcome.kind == HopOutcome::Kind::Cancelled) return core::fail(kRequestCancelled);
    if (outcome.kind == HopOutcome::Kind::Failed) return core::fail(outcome.error);
    if (outcome.kind == HopOutcome::Kind::Completed) break;
    if (redirects == kMaxRedirects) {
      return core::fail("error following redirect for url (" + current.url.href() + "): too many redirects");
    }
    current = redirectedRequest(current, outcome.head.status(), std::move(outcome.redirectTarget));
  }

  const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(outcome.headTime - start).count();
  const std::string* contentTypeField = outcome.head.find("content-type");
  const std::string contentType =
      contentTypeField && isVisibleAscii(*contentTypeField) ? *contentTypeField : std::string();

  std::optional<BodyResult> body = sink.finish(contentType);
  if (!body) return core::fail(sink.error());

  core::Json headers = core::Json::array();
  // Any server can send a header name that is not UTF-8; values are visible ASCII already.
  for (auto& [name, value] : outcome.head.groupedFields()) {
    headers.push_back(core::Json::array({core::text::toValidUtf8(std::move(name)), value}));
  }

  core::Json record = core::Json::object();
  record["status"] = static_cast<std::uint16_t>(outcome.head.status());
  record["statusText"] = standardReasonPhrase(outcome.head.status());
  record["headers"] = std::move(headers);
  record["body"] = std::move(body->encoded.body);
  record["bodyEncoding"] = body->encoded.bodyEncoding;
  record["bodyBytes"] = body->bodyBytes;
  record["bodyTruncated"] = body->truncated;
  if (body->spillPath) record["bodySpillPath"] = *body->spillPath;  // UTF-8: the spill refuses other paths
  record["latencyMs"] = static_cast<std::uint64_t>(std::max<long long>(latency, 0));
  record["timestamp"] = std::to_string(secondsSinceEpoch());
  record["contentType"] = contentType;
  record["finalUrl"] = core::text::toValidUtf8(current.url.href());
  return record;
}

core::Result<void> cancelHttpRequest(const std::string& requestId, HttpCancelRegistry& registry) {
  VEXLO_TRY(checkRequestId(requestId));
  if (CancelTokenPtr token = registry.take(requestId)) token->trigger();
  return {};
}

}  // namespace vexlo::host::http
