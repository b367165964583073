// The window icon: every window size from the resources, read without loading any image-format
// plug-in (GIF, ICO, JPEG and libjpeg were loaded at every start to read a PNG).
#include <gtest/gtest.h>

#include <link.h>

#include <QIcon>
#include <QPixmap>

#include <string>
#include <vector>

#include "ui/theme/app_icon.h"

namespace vexlo::ui {
namespace {

std::vector<std::string> loadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name) static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

TEST(AppIconTest, HasEveryWindowSizeAndLoadsNoImagePlugin) {
  const QIcon icon = applicationIcon();
  std::vector<int> sizes;
  for (const QSize& size : icon.availableSizes()) sizes.push_back(size.width());
  EXPECT_EQ(sizes, std::vector<int>(std::begin(kWindowIconSizes), std::end(kWindowIconSizes)));
  for (const int size : kWindowIconSizes) {
    const QPixmap pixmap = icon.pixmap(size, size);
    EXPECT_EQ(pixmap.width(), size);
    // Drawn, not blank: the centre of the mark is opaque.
    EXPECT_GT(pixmap.toImage().pixelColor(size / 2, size / 2).alpha(), 0) << size;
  }
  for (const std::string& name : loadedObjects()) EXPECT_EQ(name.find("imageformats"), std::string::npos) << name;
}

}  // namespace
}  // namespace vexlo::ui
