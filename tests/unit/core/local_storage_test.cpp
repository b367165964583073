// LocalStorage: persistence, owner-only file, and falling back to defaults on a bad file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/local_storage.h"

namespace vexlo::core {
namespace {

// Each test gets its own temporary directory. The file sits in a subdirectory that does not exist
// yet, so writing it means creating that directory first.
class LocalStorageTest : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath("nested/local-storage.json"); }
  QTemporaryDir dir;
};

TEST_F(LocalStorageTest, ValuesSurviveARestartInAnOwnerOnlyFile) {
  {
    LocalStorage store(path());
    store.setItem("zantro.theme", "light");
    store.setItem("zantro.sidebarWidth", "312");
    store.removeItem("zantro.sidebarWidth");
  }
  LocalStorage reopened(path());
  EXPECT_EQ(reopened.getItem("zantro.theme"), std::optional<QString>("light"));
  EXPECT_FALSE(reopened.getItem("zantro.sidebarWidth").has_value());
  // Masking with the group and other bits must leave nothing set.
  EXPECT_EQ(QFileInfo(path()).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
}

TEST_F(LocalStorageTest, BadFilesReadAsEmpty) {
  // An unparsable file, an array at the top level, a value that is not a string and an empty file
  // must each read as empty, so the default is returned.
  const QByteArray contents[] = {"not json", "[1,2]", "{\"zantro.theme\": 5}", ""};
  for (const QByteArray& content : contents) {
    // The test writes the file itself, so the nested directory has to exist before QFile::open.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    LocalStorage store(path());
    EXPECT_EQ(store.getItem("zantro.theme", "dark"), "dark") << content.constData();
  }
}

TEST_F(LocalStorageTest, UnwritableLocationKeepsValuesInMemory) {
  // Nothing can be created under /proc, so saving fails, but the value stays readable from this
  // instance's memory.
  LocalStorage store("/proc/vexlo-cannot-write-here/local-storage.json");
  store.setItem("k", "v");
  EXPECT_EQ(store.getItem("k"), std::optional<QString>("v"));
}

TEST_F(LocalStorageTest, ClearEmptiesTheStoreAndTheFile) {
  LocalStorage store(path());
  store.setItem("a", "1");
  store.clear();
  EXPECT_FALSE(store.getItem("a").has_value());
  // Without the flush, the second instance could read the file before the cleared contents are
  // written.
  store.flush();  // the file is written off the caller's thread
  EXPECT_FALSE(LocalStorage(path()).getItem("a").has_value());
}

}  // namespace
}  // namespace vexlo::core
