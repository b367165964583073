// `vexlo-cli snippet` and `vexlo-cli copy-curl`: code snippets and the sidebar's cURL copy, headless.
#include "app/cli_snippet.h"

#include <QFile>

#include <cstdio>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/records/record_json.h"
#include "interop/snippets/copy_curl.h"
#include "interop/snippets/snippet_model.h"
#include "interop/snippets/targets.h"

namespace vexlo::cli {
namespace {

// Both usage texts go to stderr through usage().
constexpr const char* kSnippetUsage =
    "usage: vexlo-cli snippet --target <id> [--settings '<json>'] <request.json>\n"
    "       vexlo-cli snippet --list\n";
constexpr const char* kCopyCurlUsage = "usage: vexlo-cli copy-curl <request.json>\n";

// A usage error: an optional reason line prefixed "vexlo-cli: ", then the usage text, and exit
// status 2.
int usage(const char* text, const std::string& why = {}) {
  if (!why.empty()) std::fprintf(stderr, "vexlo-cli: %s\n", why.c_str());
  std::fputs(text, stderr);
  return 2;
}

// A handled failure: its reason as JSON on stdout, exit status 1.
int failure(const std::string& why) {
  std::printf("%s\n", core::records::dumpJson(core::Json{{"error", why}}).c_str());
  return 1;
}

// The text is written byte for byte with no line break added, then flushed at once.
void printExactly(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The request file: a Request record in its JSON form, plus an optional "collectionAuth".
struct RequestFile {
  core::records::Request request;
  std::optional<core::records::RequestAuth> collectionAuth;
};

// Fills why and answers nullopt when the file cannot be opened, does not parse or is not a JSON
// object; an open failure's reason includes Qt's error string.
std::optional<RequestFile> readRequestFile(const QString& path, std::string& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = "cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  const core::Json json = core::records::parseJsonText(std::string_view(bytes.constData(), bytes.size()));
  if (json.is_discarded()) {
    why = path.toStdString() + " is not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    why = path.toStdString() + " does not hold a request object";
    return std::nullopt;
  }
  RequestFile out{core::records::requestFromJson(json), std::nullopt};
  // A null collectionAuth counts as absent; any other value is read with "none" as the fallback
  // type.
  if (json.contains("collectionAuth") && !json.at("collectionAuth").is_null())
    out.collectionAuth = core::records::requestAuthFromJson(json.at("collectionAuth"), "none");
  return out;
}

// Prints each target from interop::snippets::targets() as JSON with id, label, language and
// variant, and exits with 0.
int printTargets() {
  core::Json list = core::Json::array();
  for (const interop::snippets::TargetInfo& target : interop::snippets::targets())
    list.push_back(
        {{"id", target.id}, {"label", target.label()}, {"language", target.language}, {"variant", target.variant}});
  std::printf("%s\n", core::records::dumpJson(list).c_str());
  return 0;
}

}  // namespace

int runSnippet(const QStringList& arguments) {
  std::optional<QString> target, settingsText, path;
  bool list = false;
  // Options may come in any order. A repeated --target or --settings keeps its last value, while a
  // second positional argument is an error.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("--list")) {
      list = true;
    } else if (argument == QLatin1String("--target") || argument == QLatin1String("--settings")) {
      if (i + 1 >= arguments.size()) return usage(kSnippetUsage, argument.toStdString() + " needs a value");
      (argument == QLatin1String("--target") ? target : settingsText) = arguments.at(++i);
    } else if (argument.startsWith(QLatin1String("--")) || path) {
      return usage(kSnippetUsage, "unexpected argument " + argument.toStdString());
    } else {
      path = argument;
    }
  }
  // --list must stand alone; "--list --target x" is a usage error.
  if (list)
    return target || settingsText || path ? usage(kSnippetUsage, "--list takes no other argument") : printTargets();
  // Without --list, both a target and a request file are needed.
  if (!target || !path) return usage(kSnippetUsage);
  const std::string targetId = target->toStdString();
  // The target is checked before the file is read, so an unknown target is a usage error even when
  // the file is bad too.
  if (!interop::snippets::findTarget(targetId)) return usage(kSnippetUsage, "unknown target " + targetId);

  interop::snippets::SnippetSettings settings;
  if (settingsText) {
    const core::Json stored = core::records::parseJsonText(settingsText->toStdString());
    if (stored.is_discarded()) return usage(kSnippetUsage, "the settings are not JSON");
    // Parsed settings go through normalizeSettings; without --settings the defaults of
    // SnippetSettings apply.
    settings = interop::snippets::normalizeSettings(stored);
  }
  std::string why;
  const std::optional<RequestFile> file = readRequestFile(*path, why);
  if (!file) return failure(why);
  const interop::snippets::SnippetRequest model =
      interop::snippets::buildSnippetRequest(file->request, file->collectionAuth);
  // generateSnippet's result is dereferenced directly, resting on the findTarget check above.
  printExactly(*interop::snippets::generateSnippet(targetId, model, settings));
  return 0;
}

int runCopyCurl(const QStringList& arguments) {
  // Exactly one argument is accepted, and it must not look like an option.
  if (arguments.size() != 1 || arguments.at(0).startsWith(QLatin1String("--"))) return usage(kCopyCurlUsage);
  std::string why;
  const std::optional<RequestFile> file = readRequestFile(arguments.at(0), why);
  if (!file) return failure(why);
  printExactly(interop::snippets::copyAsCurl(file->request));
  return 0;
}

}  // namespace vexlo::cli
