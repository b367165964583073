// BridgeResponseFiles: read_response_spill(_range), write_response_spill_to_file and write_text_file.
#include "host/http/bridge_response_files.h"

#include <QCoroFuture>

#include "host/bridge.h"

namespace vexlo::host::http {
namespace {

// The read result with its encoding normalised: "base64", or otherwise "utf8".
core::Result<core::viewer::SpillText> spillText(core::Result<core::Json> answer) {
  // A failed bridge answer is passed on with its failure unchanged; nothing is read from it.
  if (!answer) return answer.failure();
  core::Json& json = answer.value();
  core::viewer::SpillText text;
  // An answer that is not an object yields a SpillText whose fields keep their default values,
  // encoding included.
  if (json.is_object()) {
    if (auto body = json.find("body"); body != json.end() && body->is_string()) {
      // The answer is owned here, so the body string is moved out rather than copied; a non-string
      // body leaves text.body at its default.
      text.body = std::move(body->get_ref<std::string&>());
    }
    const auto encoding = json.find("bodyEncoding");
    // The comparison is exact: "Base64", a number or a missing field all count as not base64 and
    // become "utf8".
    const bool base64 = encoding != json.end() && encoding->is_string() && *encoding == "base64";
    text.bodyEncoding = base64 ? "base64" : "utf8";
  }
  return text;
}

// Keeps only whether the command succeeded; the answer's JSON is dropped.
core::Result<void> done(const core::Result<core::Json>& answer) {
  if (!answer) return answer.failure();
  return {};
}

}  // namespace

QCoro::Task<core::Result<core::viewer::SpillText>> BridgeResponseFiles::readSpill(std::string spillPath,
                                                                                  std::string contentType) {
  core::Json args{{"spillPath", std::move(spillPath)}, {"contentType", std::move(contentType)}};
  // spillText reduces the answer to body and encoding, whatever else it carries.
  co_return spillText(co_await bridge_.invoke("read_response_spill", std::move(args)));
}

QCoro::Task<core::Result<core::viewer::SpillText>> BridgeResponseFiles::readSpillRange(std::string spillPath,
                                                                                       std::uint64_t byteOffset,
                                                                                       std::uint64_t byteLength,
                                                                                       std::string contentType) {
  // Offset and length go as JSON numbers unchanged; no bound against the spill's size is checked
  // here.
  core::Json args{{"spillPath", std::move(spillPath)},
                  {"byteOffset", byteOffset},
                  {"byteLength", byteLength},
                  {"contentType", std::move(contentType)}};
  co_return spillText(co_await bridge_.invoke("read_response_spill_range", std::move(args)));
}

QCoro::Task<core::Result<void>> BridgeResponseFiles::copySpillToFile(std::string spillPath, std::string destPath) {
  core::Json args{{"spillPath", std::move(spillPath)}, {"destPath", std::move(destPath)}};
  // The answer's content is ignored; done turns it into success or the bridge's failure.
  co_return done(co_await bridge_.invoke("write_response_spill_to_file", std::move(args)));
}

QCoro::Task<core::Result<void>> BridgeResponseFiles::writeTextFile(std::string path, std::string contents) {
  core::Json args{{"path", std::move(path)}, {"contents", std::move(contents)}};
  co_return done(co_await bridge_.invoke("write_text_file", std::move(args)));
}

}  // namespace vexlo::host::http
