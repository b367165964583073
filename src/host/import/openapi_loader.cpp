// The OpenAPI loader: candidate locations through execute_http, or a local file.
#include "host/import/openapi_loader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

#include "core/records/ids.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "host/bridge.h"
#include "interop/openapi/candidate_urls.h"

namespace vexlo::host::import {

namespace {

using core::Json;
using interop::openapi::LoadedDocument;

// `status` stays 0 when the answer has no integer status, and 0 counts as a failed download.
struct Download {
  int status = 0;
  std::string body;  // only read for a status in 200–299
};

// Answers an empty string when the key is missing or its value is not a string.
std::string textOf(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A body moved out of a command's answer rather than copied (it may be megabytes long).
std::string takeText(Json& record, const char* key) {
  const auto it = record.find(key);
  // Leaves the record's string in a moved-from state, so the record must not be read for this key
  // afterwards.
  return it != record.end() && it->is_string() ? std::move(it->get_ref<std::string&>()) : std::string();
}

// A body as bytes, then as the text the document readers take: Base64 decoded into its bytes,
// and bytes that are not UTF-8 replaced rather than making the whole body unreadable.
std::string bodyText(std::string body, const std::string& encoding) {
  // Only the exact text "base64" is decoded. Any other encoding, including none, is taken as raw
  // bytes.
  if (encoding == "base64") {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(body));
    body.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return core::text::toValidUtf8(std::move(body));
}

// An HTTP error status is not a failure here: the Download comes back with that status and an
// empty body. Only a failing `execute_http` call returns a failure.
core::Result<Download> download(const Bridge& bridge, const std::string& url) {
  const Json request = {
      {"method", "GET"},
      {"url", url},
      {"headers", Json::array({Json::array({"Accept", interop::openapi::kDownloadAccept}),
                               Json::array({"User-Agent", interop::openapi::kDownloadUserAgent})})},
      {"bodyMode", "none"},
      {"followRedirects", true},
      {"timeoutMs", interop::openapi::kDownloadTimeoutMs},
      {"verifyTls", true},
  };
  CommandResult response =
      bridge.invokeBlocking("execute_http", Json{{"req", request}, {"requestId", core::records::newId()}});
  if (!response) return response.failure();
  Json& record = *response;
  Download result;
  if (const auto status = record.find("status"); status != record.end() && status->is_number_integer()) {
    result.status = status->get<int>();
  }
  const bool ok = result.status >= 200 && result.status <= 299;
  const std::string spillPath = textOf(record, "bodySpillPath");
  const auto truncated = record.find("bodyTruncated");
  // The spill is used only when `bodyTruncated` is true and a spill path is present. Otherwise the
  // body is read inline from the answer.
  if (truncated != record.end() && truncated->is_boolean() && truncated->get<bool>() && !spillPath.empty()) {
    // Documents such as GitHub's (over 10 MB) are spilled: the record holds only a preview.
    if (!ok) {
      (void)bridge.invokeBlocking("delete_response_spill", Json{{"spillPath", spillPath}});
      return result;
    }
    CommandResult whole = bridge.invokeBlocking(
        "read_response_spill", Json{{"spillPath", spillPath}, {"contentType", textOf(record, "contentType")}});
    (void)bridge.invokeBlocking("delete_response_spill", Json{{"spillPath", spillPath}});
    if (!whole) return whole.failure();
    const std::string encoding = textOf(*whole, "bodyEncoding");
    result.body = bodyText(takeText(*whole, "body"), encoding);
    return result;
  }
  if (ok) {
    const std::string encoding = textOf(record, "bodyEncoding");
    result.body = bodyText(takeText(record, "body"), encoding);
  }
  return result;
}

// Compares only ASCII letters without regard to case. Text shorter than the prefix never matches.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && core::text::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The local file the text names: a file: URL, an absolute path (a leading "~/" meaning the home
// folder), or a relative path to a file that exists. Nothing for anything else.
std::optional<QString> localPath(const std::string& text) {
  // An http(s) address is never taken as local, even if a file of that name exists. A file: URL
  // that is invalid or not local answers nothing, so it goes on to the URL candidates.
  if (startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://")) return std::nullopt;
  if (startsWithIgnoringCase(text, "file:")) {
    const QUrl url(QString::fromStdString(text));
    if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
  }
  QString path = QString::fromStdString(text);
  if (path.startsWith(QLatin1String("~/"))) path = QDir::home().filePath(path.mid(2));
  // For example, "~/specs/api.yaml" becomes the home folder's specs/api.yaml. An absolute path is
  // answered even if nothing exists there, so loadFile reports why it cannot be opened. A relative
  // path is answered only when it names an existing file; otherwise the text is tried as an
  // address.
  if (QDir::isAbsolutePath(path) || QFileInfo(path).isFile()) return path;
  return std::nullopt;
}

core::Result<LoadedDocument> loadFile(const std::string& entered, const QString& path) {
  const std::string shown = entered;
  const auto failure = [&shown](const std::string& reason) {
    return core::fail(interop::openapi::loadFailureMessage(interop::openapi::kNoDocumentInFile,
                                                           {interop::openapi::triedNote(shown, reason)}));
  };
  const QFileInfo info(path);
  // A folder is rejected before any open is tried.
  if (info.isDir()) return failure("is a folder");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  // A read can fail after a successful open, so the error is checked again here.
  if (file.error() != QFileDevice::NoError) return failure(file.errorString().toStdString());
  // Read in place; only a file that is not UTF-8 is copied, with its bad bytes replaced.
  const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // An empty `repaired` means the bytes were already valid UTF-8, including an empty file, and
  // `raw` is used in place.
  const std::string repaired = core::text::isValidUtf8(raw) ? std::string() : core::text::decodeUtf8Lossy(raw);
  interop::openapi::BodyVerdict verdict =
      interop::openapi::examineDocumentBody(path.toStdString(), repaired.empty() ? raw : std::string_view(repaired));
  if (!verdict.document) return failure(verdict.reason);
  // The resolved location is the file's absolute path as a fully encoded file: URL. The text as
  // entered stays the source.
  const std::string resolved = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded).toStdString();
  return LoadedDocument{entered, resolved, std::move(*verdict.document)};
}

}  // namespace

core::Result<LoadedDocument> loadOpenApiDocument(const Bridge& bridge, std::string_view text) {
  const std::string entered(core::text::trimJsWhiteSpace(text));
  // Empty text skips the local check and goes straight to candidateSpecUrls; any failure it
  // returns is passed on by VEXLO_TRY_ASSIGN.
  if (!entered.empty()) {
    if (std::optional<QString> path = localPath(entered)) return loadFile(entered, *path);
  }
  VEXLO_TRY_ASSIGN(const std::vector<std::string> candidates, interop::openapi::candidateSpecUrls(entered));
  std::vector<std::string> notes;
  // Candidates are tried in order, and the first one holding a document wins. Each failed
  // candidate adds one note: the fetch error (or "fetch failed" when the error is empty), the
  // status such as "HTTP 404", or the reason the body was rejected.
  for (const std::string& candidate : candidates) {
    core::Result<Download> fetched = download(bridge, candidate);
    if (!fetched) {
      notes.push_back(
          interop::openapi::triedNote(candidate, fetched.error().empty() ? "fetch failed" : fetched.error()));
      continue;
    }
    if (fetched->status < 200 || fetched->status > 299) {
      notes.push_back(interop::openapi::triedNote(candidate, "HTTP " + std::to_string(fetched->status)));
      continue;
    }
    interop::openapi::BodyVerdict verdict = interop::openapi::examineDocumentBody(candidate, fetched->body);
    // `entered` is kept as the source and the candidate that worked becomes the resolved location.
    if (verdict.document) return LoadedDocument{entered, candidate, std::move(*verdict.document)};
    notes.push_back(interop::openapi::triedNote(candidate, verdict.reason));
  }
  // Reached when every candidate failed or there were none. The notes are in the order the
  // candidates were tried.
  return core::fail(interop::openapi::loadFailureMessage(interop::openapi::kNoDocumentAtUrl, notes));
}

}  // namespace vexlo::host::import
