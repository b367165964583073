// The usual extension-to-media-type table for multipart file parts, as sorted data.
#include "host/http/internal/mime_types.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vexlo::host::http {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Lower-case extensions in ascending order (checked below), looked up by binary search.
constexpr Entry kMediaTypes[] = {
    {"7z", "application/x-7z-compressed"},
    {"aac", "audio/aac"},
    {"avi", "video/x-msvideo"},
    {"avif", "image/avif"},
    {"bin", "application/octet-stream"},
    {"bmp", "image/bmp"},
    {"bz2", "application/x-bzip2"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"eot", "application/vnd.ms-fontobject"},
    {"epub", "application/epub+zip"},
    {"flac", "audio/flac"},
    {"gif", "image/gif"},
    {"gz", "application/gzip"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/x-icon"},
    {"ics", "text/calendar"},
    {"jar", "application/java-archive"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "application/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"m4a", "audio/mp4"},
    {"md", "text/markdown"},
    {"mid", "audio/midi"},
    {"midi", "audio/midi"},
    {"mjs", "application/javascript"},
    {"mov", "video/quicktime"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mpeg", "video/mpeg"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"oga", "audio/ogg"},
    {"ogg", "audio/ogg"},
    {"ogv", "video/ogg"},
    {"otf", "font/otf"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"rar", "application/vnd.rar"},
    {"rtf", "application/rtf"},
    {"sh", "application/x-sh"},
    {"svg", "image/svg+xml"},
    {"tar", "application/x-tar"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"ts", "video/mp2t"},
    {"ttf", "font/ttf"},
    {"txt", "text/plain"},
    {"wasm", "application/wasm"},
    {"wav", "audio/wav"},
    {"weba", "audio/webm"},
    {"webm", "video/webm"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"xhtml", "application/xhtml+xml"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"xml", "text/xml"},
    {"yaml", "text/yaml"},
    {"yml", "text/yaml"},
    {"zip", "application/zip"},
};

// The check runs at compile time with the same byte-wise comparison the lookup uses, so an entry
// added out of place breaks the build instead of making lower_bound miss entries. For example
// "jsonld" must follow "json", because a prefix sorts before its longer forms.
static_assert(std::is_sorted(std::begin(kMediaTypes), std::end(kMediaTypes),
                             [](const Entry& a, const Entry& b) { return a.first < b.first; }),
              "the media-type table must stay sorted by extension");

// Answer for a name with no dot, a name ending in a dot, or an extension the table lacks.
constexpr std::string_view kUnknownMediaType = "application/octet-stream";

}  // namespace

std::string mediaTypeForFileName(std::string_view fileName) {
  // Only the last dot counts: "backup.tar.gz" gives "gz" and so "application/gzip". A leading dot
  // also counts, so ".bashrc" looks up "bashrc", which is absent.
  const std::size_t dot = fileName.rfind('.');
  // For "report." the dot is the last character and the extension would be empty, so that case is
  // settled before any lookup.
  if (dot == std::string_view::npos || dot + 1 == fileName.size()) return std::string(kUnknownMediaType);
  std::string extension(fileName.substr(dot + 1));
  for (char& c : extension) {
    // Only ASCII A to Z is folded, so "PHOTO.JPG" finds "jpg". Other bytes are compared unchanged
    // and match no entry, because every key in the table is lower-case ASCII.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The key is a view of the local extension string, which outlives the search.
  const auto it = std::lower_bound(std::begin(kMediaTypes), std::end(kMediaTypes), std::string_view(extension),
                                   [](const Entry& entry, std::string_view key) { return entry.first < key; });
  // lower_bound stops at the first entry not below the key, which for a missing key is the next
  // larger one. For example "jso" stops at "json", hence the equality test.
  if (it == std::end(kMediaTypes) || it->first != extension) return std::string(kUnknownMediaType);
  return std::string(it->second);
}

}  // namespace vexlo::host::http
