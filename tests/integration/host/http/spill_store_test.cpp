// Spilling of large bodies and the spill store commands: threshold, previews, validation, ranges.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/http/internal/spill_store.h"
#include "integration/host/http/http_test_support.h"
#include "support/loopback_http_server.h"

namespace vexlo::test {
namespace {

namespace fs = std::filesystem;

// /size/<n>/<fill>/<type>: a body of n bytes repeating <fill> ("e-acute" = U+00E9, "bin" = 0x00-0xFF).
void route(const ReceivedRequest& request, ServerConnection& connection) {
  // Skips "/size/". Example: "/size/2097153/a/text~plain" gives count 2097153, fill "a" and type
  // "text~plain".
  std::string rest = request.target.substr(6);
  const std::size_t count = std::stoul(rest.substr(0, rest.find('/')));
  rest = rest.substr(rest.find('/') + 1);
  const std::string fill = rest.substr(0, rest.find('/'));
  std::string type = rest.substr(rest.find('/') + 1);
  for (char& c : type)
    if (c == '~') c = '/';
  std::string body;
  body.reserve(count);
  if (fill == "bin") {
    // Byte i is i mod 256. The body therefore cycles through every byte value, and byte 149999 is
    // 239.
    for (std::size_t i = 0; i < count; ++i) body += static_cast<char>(i % 256);
  } else {
    // Any fill other than the two named ones repeats as given. The unit is appended until the
    // count is reached, then cut back to exactly count bytes, so an odd count with the two-byte
    // e-acute ends on half a character.
    const std::string unit = fill == "e-acute" ? "\xC3\xA9" : fill;
    while (body.size() < count) body += unit;
    body.resize(count);
  }
  connection.respond(200, "OK", {{"Content-Type", type}}, body);
}

// Each test gets its own temporary directory, so the spill directory starts absent.
class SpillStore : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  // Read when the fixture is constructed, before SetUp changes TMPDIR, so TearDown can restore the
  // value from outside the test.
  QByteArray previousTmp = qgetenv("TMPDIR");
  LoopbackHttpServer server{route};
  HostBridge host;

  // Pointing TMPDIR at the per-test directory puts every spill, and the directories above it,
  // under temp.
  void SetUp() override { qputenv("TMPDIR", temp.path().toLocal8Bit()); }
  void TearDown() override { qputenv("TMPDIR", previousTmp); }

  // Where the tests expect spills to land: two directory levels below TMPDIR.
  fs::path spillDir() const { return fs::path(temp.path().toStdString()) / "zantro-vexlo" / "response-spill"; }
  // Writes a spill file directly, without a request, so the spill commands can be tested on known
  // bytes and names.
  fs::path makeSpill(const std::string& name, const std::string& bytes) {
    fs::create_directories(spillDir());
    std::ofstream(spillDir() / name, std::ios::binary) << bytes;
    return spillDir() / name;
  }
  // Uses EXPECT rather than ASSERT so a failure is still reported, then hands back an empty
  // object. Later lookups then fail visibly instead of throwing on a missing value.
  core::Json execute(const std::string& path) {
    host::CommandResult result = host.execute(httpRequest("GET", server.url(path)));
    EXPECT_TRUE(result) << result.error();
    return result ? *result : core::Json::object();
  }
  host::CommandResult range(const fs::path& path, std::uint64_t offset, std::uint64_t length,
                            const std::string& type = "text/plain") {
    return host.invoke(
        "read_response_spill_range",
        {{"spillPath", path.string()}, {"byteOffset", offset}, {"byteLength", length}, {"contentType", type}});
  }
  // Returns an empty string when the command unexpectedly succeeds, so equality checks against
  // error text fail.
  std::string errorOf(const std::string& command, const core::Json& args) {
    host::CommandResult result = host.invoke(command, args);
    EXPECT_FALSE(result);
    return result ? std::string() : result.error();
  }
};

TEST_F(SpillStore, ExactlyTheThresholdStaysInMemoryAndOneMoreByteSpills) {
  // 2097152 is 2 × 1024 × 1024 bytes, the largest body the test expects to be kept whole in
  // memory.
  const core::Json whole = execute("/size/2097152/a/text~plain");
  EXPECT_FALSE(whole["bodyTruncated"].get<bool>());
  EXPECT_FALSE(whole.contains("bodySpillPath"));
  EXPECT_EQ(whole["body"].get<std::string>().size(), 2097152u);

  // One byte more spills: the body shrinks to a 200,000-character preview and bodyBytes keeps the
  // full size.
  const core::Json spilled = execute("/size/2097153/a/text~plain");
  EXPECT_TRUE(spilled["bodyTruncated"].get<bool>());
  EXPECT_EQ(spilled["bodyBytes"], 2097153);
  EXPECT_EQ(spilled["body"], std::string(200000, 'a'));
  const std::string path = spilled["bodySpillPath"];
  EXPECT_EQ(fs::path(path).parent_path(), spillDir());
  EXPECT_EQ(fs::path(path).filename().string().rfind("resp-", 0), 0u);
  EXPECT_EQ(readFile(path), std::string(2097153, 'a'));
  // The record's member order puts bodySpillPath right after bodyTruncated.
  std::vector<std::string> keys;
  for (const auto& [key, value] : spilled.items()) keys.push_back(key);
  // The test expects exactly this position among the result's members, not just the key's
  // presence.
  EXPECT_EQ(keys[7], "bodySpillPath");
}

TEST_F(SpillStore, UnusableTemporaryDirectoryFailsTheSpill) {
  // TMPDIR is made to name a plain file, so creating the spill directory beneath it fails.
  // TearDown still restores the original TMPDIR.
  const std::string notADirectory = temp.path().toStdString() + "/plain-file";
  std::ofstream(notADirectory) << "x";
  qputenv("TMPDIR", QByteArray::fromStdString(notADirectory));
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/size/2097153/a/text~plain")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("Failed to create response spill directory: ", 0), 0u) << result.error();
  // A body under the threshold never needs the directory.
  EXPECT_TRUE(host.execute(httpRequest("GET", server.url("/size/10/a/text~plain"))));
}

TEST_F(SpillStore, PreviewsCountCharactersOrBase64Bytes) {
  // 3,000,000 bytes of e-acute is 1,500,000 characters. The preview of 200,000 characters takes
  // 400,000 bytes, which shows that the text limit counts characters, not bytes.
  const core::Json text = execute("/size/3000000/e-acute/text~plain");
  std::string expected;
  for (int i = 0; i < 200000; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(text["body"], expected);
  EXPECT_EQ(text["bodyEncoding"], "utf8");

  const core::Json binary = execute("/size/3000000/bin/application~octet-stream");
  EXPECT_EQ(binary["bodyEncoding"], "base64");
  // Binary previews are base64. 150,000 bytes encode to 150,000 / 3 × 4 = 200,000 characters,
  // matching the text preview's length.
  EXPECT_EQ(binary["body"].get<std::string>().size(), 200000u);  // 150,000 bytes
  const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(binary["body"].get<std::string>()));
  ASSERT_EQ(decoded.size(), 150000);
  EXPECT_EQ(static_cast<unsigned char>(decoded[149999]), 149999 % 256);
  // The spill file holds the full body, not just the preview.
  EXPECT_EQ(fs::file_size(binary["bodySpillPath"].get<std::string>()), 3000000u);
}

TEST_F(SpillStore, ReadsBackWholeAndInRanges) {
  // 2,100,000 bytes is over the threshold and even, so it holds 1,050,000 whole e-acute
  // characters.
  const core::Json spilled = execute("/size/2100000/e-acute/text~plain");
  const fs::path path = spilled["bodySpillPath"].get<std::string>();
  host::CommandResult whole =
      host.invoke("read_response_spill", {{"spillPath", path.string()}, {"contentType", "text/plain"}});
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ((*whole)["body"].get<std::string>().size(), 2100000u);
  EXPECT_EQ((*whole)["bodyEncoding"], "utf8");

  struct RangeCase {
    std::uint64_t offset, length;
    std::string body;
  };
  // Offsets and lengths are in bytes. A range that runs past the end is cut short. A range
  // starting at or beyond the end, or with length 0, gives an empty body rather than an error.
  const std::vector<RangeCase> cases = {
      {0, 4, "\xC3\xA9\xC3\xA9"},
      {1, 4, "\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD"},  // cut inside characters at both edges
      {2099996, 10, "\xC3\xA9\xC3\xA9"},           // ten bytes from four before the end: the last four
      {2100000, 10, ""},
      {9999999999, 10, ""},
      {0, 0, ""},
  };
  for (const RangeCase& c : cases) {
    host::CommandResult result = range(path, c.offset, c.length);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ((*result)["body"], c.body) << c.offset << "+" << c.length;
    EXPECT_EQ((*result)["bodyEncoding"], "utf8");
  }
  host::CommandResult binary = range(path, 1, 1, "application/octet-stream");
  ASSERT_TRUE(binary);
  EXPECT_EQ((*binary)["bodyEncoding"], "base64");
  // Byte 1 is the second byte of the first e-acute, 0xA9, which base64 encodes as "qQ==".
  EXPECT_EQ((*binary)["body"], "qQ==");
}

TEST_F(SpillStore, ValidationResistsPathTricks) {
  // Runs before any spill exists, so the spill directory itself is missing and the error reports
  // the directory, not the file.
  EXPECT_EQ(errorOf("read_response_spill", {{"spillPath", "/etc/hostname"}, {"contentType", ""}})
                .rfind("Response spill directory unavailable: ", 0),
            0u);

  // The fixtures: a valid spill, a file without the resp- prefix, a resp- file one level too deep,
  // and two links inside the spill directory. One link points outside the directory, the other
  // points at the valid spill.
  const fs::path good = makeSpill("resp-1.bin", "hello");
  makeSpill("other.bin", "x");
  fs::create_directories(spillDir() / "nested");
  std::ofstream(spillDir() / "nested" / "resp-2.bin") << "nested";
  const fs::path outside = fs::path(temp.path().toStdString()) / "resp-outside.bin";
  std::ofstream(outside) << "secret";
  fs::create_symlink(outside, spillDir() / "resp-link.bin");
  fs::create_symlink(good, spillDir() / "resp-alias.bin");

  struct PathCase {
    std::string path;
    std::string error;
  };  // "" = accepted
  // The expected verdicts: paths that resolve to a resp- file directly inside the spill directory
  // are accepted, whether reached through ".." or through a link. Links that lead out of the
  // directory, and ".." walks out of it, are outside. A wrong name, a directory or a nested file
  // is an invalid file. A missing file or an empty path is an invalid path.
  const std::vector<PathCase> cases = {
      {good.string(), ""},
      {(spillDir() / ".." / "response-spill" / "resp-1.bin").string(), ""},
      {(spillDir() / "resp-alias.bin").string(), ""},
      {"/etc/hostname", "Response spill path is outside the allowed directory"},
      {outside.string(), "Response spill path is outside the allowed directory"},
      {(spillDir() / "resp-link.bin").string(), "Response spill path is outside the allowed directory"},
      {(spillDir() / ".." / "..").string(), "Response spill path is outside the allowed directory"},
      {spillDir().string(), "Invalid response spill file"},
      {(spillDir() / "other.bin").string(), "Invalid response spill file"},
      {(spillDir() / "nested" / "resp-2.bin").string(), "Invalid response spill file"},
      {(spillDir() / "resp-missing.bin").string(), "Invalid response spill path"},
      {"", "Invalid response spill path"},
  };
  for (const PathCase& c : cases) {
    host::CommandResult result = host.invoke("read_response_spill", {{"spillPath", c.path}, {"contentType", ""}});
    if (c.error.empty()) {
      ASSERT_TRUE(result) << c.path << ": " << result.error();
      EXPECT_EQ((*result)["body"], "hello");
    } else {
      ASSERT_FALSE(result) << c.path;
      EXPECT_EQ(result.error(), c.error) << c.path;
    }
  }
}

TEST_F(SpillStore, DeleteTwiceAndCopyReplacingTheDestination) {
  const fs::path spill = makeSpill("resp-7.bin", std::string("\x00\x01\x02", 3));
  const fs::path dest = fs::path(temp.path().toStdString()) / "saved.bin";
  // The existing destination is longer than the spill, so an exact three-byte result shows the old
  // content was replaced, not overwritten in place.
  std::ofstream(dest) << "an older and longer file";
  host::CommandResult copied =
      host.invoke("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", dest.string()}});
  ASSERT_TRUE(copied) << copied.error();
  // The copy command answers null on success.
  EXPECT_TRUE(copied->is_null());
  EXPECT_EQ(readFile(dest.string()), std::string("\x00\x01\x02", 3));

  const std::string badDest = "/nonexistent-dir/x.bin";
  EXPECT_EQ(errorOf("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", badDest}})
                .rfind("Failed to write " + badDest + ": ", 0),
            0u);

  host::CommandResult deleted = host.invoke("delete_response_spill", {{"spillPath", spill.string()}});
  ASSERT_TRUE(deleted) << deleted.error();
  EXPECT_FALSE(fs::exists(spill));
  // Once the file is gone, a second delete fails as an invalid path.
  EXPECT_EQ(errorOf("delete_response_spill", {{"spillPath", spill.string()}}), "Invalid response spill path");
  // With contentType absent, the error reported is the missing key, not anything about the deleted
  // path.
  EXPECT_EQ(errorOf("read_response_spill", {{"spillPath", spill.string()}}),
            "command read_response_spill missing required key contentType");
}

TEST_F(SpillStore, WriteTextFileCreatesAndReplaces) {
  const fs::path target = fs::path(temp.path().toStdString()) / "body.txt";
  std::ofstream(target) << "0123456789 old content";
  // The new contents are shorter than the old file, so an exact match shows the file was replaced.
  host::CommandResult written = host.invoke("write_text_file", {{"path", target.string()}, {"contents", "n\xC3\xA9w"}});
  ASSERT_TRUE(written) << written.error();
  EXPECT_TRUE(written->is_null());
  EXPECT_EQ(readFile(target.string()), "n\xC3\xA9w");
  // The target is a directory, so the write fails and the error text begins with that path.
  EXPECT_EQ(errorOf("write_text_file", {{"path", temp.path().toStdString()}, {"contents", "x"}})
                .rfind("Failed to write " + temp.path().toStdString() + ": ", 0),
            0u);
}

// Saving a spill over the spill itself, by any of its names, is refused and leaves it whole.
TEST_F(SpillStore, CopyRefusesTheSpillItselfWhateverItsName) {
  // 3 << 20 is 3 MiB. Each destination is the spill under another name: itself, a ".." detour, a
  // hard link and a symbolic link.
  const std::string body(3 << 20, 'b');
  const fs::path spill = makeSpill("resp-8.bin", body);
  const fs::path base(temp.path().toStdString());
  fs::create_hard_link(spill, base / "hard-link.bin");
  fs::create_symlink(spill, base / "sym-link.bin");
  for (const fs::path& dest :
       {spill, spillDir() / ".." / "response-spill" / "resp-8.bin", base / "hard-link.bin", base / "sym-link.bin"}) {
    EXPECT_EQ(errorOf("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", dest.string()}}),
              "Failed to write " + dest.string() + ": the destination is the response spill file itself");
    // The size is checked after each attempt, so a refusal that truncated the file would show up
    // at that destination.
    EXPECT_EQ(fs::file_size(spill), body.size()) << dest;
  }
  EXPECT_EQ(readFile(spill.string()), body);
  // The symbolic link must still be a link, not replaced by a file.
  EXPECT_TRUE(fs::is_symlink(base / "sym-link.bin"));
}

// A write that fails part-way (here: the file-size limit, as a full disk would) leaves the file
// that was there before untouched and no temporary file behind.
TEST_F(SpillStore, AFailedWriteLeavesTheOldFileWhole) {
  const fs::path spill = makeSpill("resp-9.bin", std::string(3 << 20, 's'));
  const fs::path saves = fs::path(temp.path().toStdString()) / "saves";
  fs::create_directories(saves);
  const fs::path copy = saves / "copy.bin";
  const fs::path text = saves / "text.txt";
  std::ofstream(copy) << "the previous copy";
  std::ofstream(text) << "the previous text";

  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Exceeding RLIMIT_FSIZE normally raises SIGXFSZ, which would end the test process. Ignoring the
  // signal turns the oversized write into an EFBIG error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
  rlimit limited = previous;
  // A 1 MiB limit is below both the 3 MiB spill and the 2 MiB text, so both writes fail part-way.
  limited.rlim_cur = 1 << 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  host::CommandResult copied =
      host.invoke("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", copy.string()}});
  host::CommandResult written =
      host.invoke("write_text_file", {{"path", text.string()}, {"contents", std::string(2 << 20, 't')}});
  // The limit and the signal handler are restored before any ASSERT can return early, so later
  // tests run without the cap.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "Failed to write " + copy.string() + ": " + host::http::systemErrorText(EFBIG));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Failed to write " + text.string() + ": " + host::http::systemErrorText(EFBIG));
  EXPECT_EQ(readFile(copy.string()), "the previous copy");
  EXPECT_EQ(readFile(text.string()), "the previous text");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(saves)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the two original files remain, so nothing temporary was left behind by the failed writes.
  EXPECT_EQ(names, (std::vector<std::string>{"copy.bin", "text.txt"}));

  // A save that succeeds replaces the file and keeps its permissions.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(
      host.invoke("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", copy.string()}}));
  EXPECT_EQ(fs::file_size(copy), 3u << 20);
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A NUL would cut the path short, so that a different file is read or written than the one named.
TEST_F(SpillStore, PathsWithNulAreRefused) {
  const fs::path spill = makeSpill("resp-10.bin", "body");
  const std::string nul(1, '\0');
  const fs::path saves(temp.path().toStdString());
  // Both spill commands treat a NUL anywhere in the path as an invalid path, even when the part
  // before it names a real spill.
  EXPECT_EQ(errorOf("read_response_spill", {{"spillPath", spill.string() + nul + "/anything"}, {"contentType", ""}}),
            "Invalid response spill path");
  EXPECT_EQ(errorOf("delete_response_spill", {{"spillPath", spill.string() + nul}}), "Invalid response spill path");
  const std::string textPath = (saves / "a.txt").string() + nul + "b";
  // For the write commands, the expected text is the EINVAL error message after the full path, NUL
  // included.
  EXPECT_EQ(errorOf("write_text_file", {{"path", textPath}, {"contents", "x"}}),
            "Failed to write " + textPath + ": " + host::http::systemErrorText(EINVAL));
  const std::string destPath = (saves / "copy.bin").string() + nul + ".txt";
  EXPECT_EQ(errorOf("write_response_spill_to_file", {{"spillPath", spill.string()}, {"destPath", destPath}}),
            "Failed to write " + destPath + ": " + host::http::systemErrorText(EINVAL));
  // Neither the path before the NUL nor anything else was created, and the spill was not deleted.
  EXPECT_FALSE(fs::exists(saves / "a.txt"));
  EXPECT_FALSE(fs::exists(saves / "copy.bin"));
  EXPECT_TRUE(fs::exists(spill));
}

// Any spill file below `root`, however deep.
std::vector<fs::path> spillFilesBelow(const fs::path& root) {
  std::vector<fs::path> found;
  std::error_code error;
  // The error_code overload means a missing root or an unreadable level ends the walk with what
  // was found so far, instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->path().filename().string().rfind("resp-", 0) == 0) found.push_back(it->path());
  }
  return found;
}

// In a shared temporary directory another local user can create our directories first: an
// existing level is used only when it is a real directory of ours that nobody else may enter.
TEST_F(SpillStore, SpillRefusesDirectoriesOthersCouldHavePrepared) {
  const fs::path base(temp.path().toStdString());
  const fs::path app = base / "zantro-vexlo";
  const fs::path elsewhere = base / "elsewhere";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string error;
  };
  // Each case builds a single flaw into otherwise owner-only directories, then expects the spill
  // to fail naming that level. The octal mode in the message is the directory's permission bits.
  const std::vector<Case> cases = {
      {"world-writable app directory",
       [&] {
         fs::create_directories(spillDir());
         fs::permissions(spillDir(), fs::perms::owner_all);
         fs::permissions(app, fs::perms::all);
       },
       "Failed to write response spill: " + app.string() + " is open to other users (mode 0777)"},
      {"group-readable spill directory",
       [&] {
         fs::create_directories(spillDir());
         fs::permissions(app, fs::perms::owner_all);
         fs::permissions(spillDir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
       },
       "Failed to write response spill: " + spillDir().string() + " is open to other users (mode 0750)"},
      {"spill directory is a link",
       [&] {
         fs::create_directories(app);
         fs::permissions(app, fs::perms::owner_all);
         fs::create_directories(elsewhere);
         fs::permissions(elsewhere, fs::perms::owner_all);
         // The link target is itself owner-only, so only the link is at fault.
         fs::create_directory_symlink(elsewhere, spillDir());
       },
       "Failed to write response spill: " + spillDir().string() + " is a symbolic link"},
      {"app directory is a link",
       [&] {
         fs::create_directories(elsewhere / "response-spill");
         fs::permissions(elsewhere, fs::perms::owner_all);
         fs::permissions(elsewhere / "response-spill", fs::perms::owner_all);
         fs::create_directory_symlink(elsewhere, app);
       },
       "Failed to write response spill: " + app.string() + " is a symbolic link"},
      {"spill directory is a file",
       [&] {
         fs::create_directories(app);
         fs::permissions(app, fs::perms::owner_all);
         std::ofstream(spillDir()) << "x";
       },
       "Failed to write response spill: " + spillDir().string() + " is not a directory"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // Each case starts from nothing, because the previous case left its own links and modes
    // behind.
    fs::remove_all(app, ignored);
    fs::remove_all(elsewhere, ignored);
    c.prepare();
    host::CommandResult result = host.execute(httpRequest("GET", server.url("/size/2097153/a/text~plain")));
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
    // No resp- file may appear anywhere under the base, including through a link into elsewhere.
    EXPECT_TRUE(spillFilesBelow(base).empty()) << c.name;
  }
  if (::geteuid() == 0) {  // only root can give a directory to another user
    fs::remove_all(app);
    fs::create_directories(spillDir());
    fs::permissions(app, fs::perms::owner_all);
    fs::permissions(spillDir(), fs::perms::owner_all);
    // Hands the spill directory to another uid while the modes stay owner-only, so only the
    // ownership check can refuse it.
    ASSERT_EQ(::chown(spillDir().c_str(), 65534, 65534), 0);
    host::CommandResult result = host.execute(httpRequest("GET", server.url("/size/2097153/a/text~plain")));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Failed to write response spill: " + spillDir().string() + " belongs to another user");
  }

  // Created afresh, both levels are the user's alone.
  fs::remove_all(app);
  const core::Json spilled = execute("/size/2097153/a/text~plain");
  EXPECT_EQ(fs::path(spilled["bodySpillPath"].get<std::string>()).parent_path(), spillDir());
  EXPECT_EQ(fs::status(app).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(spillDir()).permissions(), fs::perms::owner_all);
}

// A temporary directory whose path is not UTF-8 could not be reported as text, nor the spill
// file in it deleted: nothing is spilled there, and the answer says why in valid UTF-8.
TEST_F(SpillStore, ATemporaryDirectoryThatIsNotUtf8IsNotUsed) {
  // A lone 0xFF byte is never valid UTF-8, so this directory name cannot be represented as text.
  const QByteArray badTmp = temp.path().toLocal8Bit() + "/tmp-\xFF";
  ASSERT_EQ(::mkdir(badTmp.constData(), 0700), 0);
  qputenv("TMPDIR", badTmp);
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/size/2097153/a/text~plain")));
  // The failure message dereferences result only when the assertion fails, which is exactly when
  // result holds a value.
  ASSERT_FALSE(result) << "spilled to " << (*result)["bodySpillPath"].get<std::string>();
  // The error shows the bad byte replaced by the three-byte sequence given and includes both
  // directory levels that would have been used.
  EXPECT_EQ(result.error(), "Failed to write response spill: the temporary directory's path is not valid UTF-8 (" +
                                temp.path().toStdString() + "/tmp-\xEF\xBF\xBD/zantro-vexlo/response-spill)");
  // Small bodies never need the directory.
  EXPECT_TRUE(host.execute(httpRequest("GET", server.url("/size/10/a/text~plain"))));

  // The headless tool, which inherits TMPDIR, answers the same error and exits normally.
  CliRun run = runCliInvoke(
      "execute_http", {{"req", httpRequest("GET", server.url("/size/2097153/a/text~plain"))}, {"requestId", "cli:3"}});
  // The CLI inherits TMPDIR from this process, fails with exit code 1, and prints the same error
  // followed by a newline on stderr.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, result.error() + "\n");
  EXPECT_TRUE(spillFilesBelow(fs::path(temp.path().toStdString())).empty());
}

}  // namespace
}  // namespace vexlo::test
