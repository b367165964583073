// The fonts compiled into the binary: both families register from the resources as stored, and
// text set in them is drawn with their metrics (Inter proportional, JetBrains Mono fixed-pitch).
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QResource>

#include <utility>

#include "ui/theme/bundled_fonts.h"

namespace vexlo::ui {
namespace {

TEST(BundledFontsTest, RegistersBothFamiliesFromTheResourcesInPlace) {
  // Stored uncompressed, so the font engine reads the binary's pages instead of a heap copy.
  for (const char* path : {":/fonts/Inter-roman.var.ttf", ":/fonts/JetBrainsMono-Regular.ttf",
                           ":/fonts/JetBrainsMono-Medium.ttf", ":/fonts/JetBrainsMono-Bold.ttf"}) {
    const QResource resource(QString::fromLatin1(path));
    ASSERT_TRUE(resource.isValid()) << path;
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << path;
  }

  ASSERT_TRUE(installBundledFonts());
  EXPECT_EQ(QGuiApplication::font().family(), "Inter");
  EXPECT_EQ(QGuiApplication::font().pixelSize(), 13);

  // Each family is the one drawn, with its own metrics: "iiii" as wide as "WWWW" only in the mono.
  for (const auto& [family, fixedPitch] : {std::pair{"JetBrains Mono", true}, std::pair{"Inter", false}}) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(13);
    EXPECT_EQ(QFontInfo(font).family(), family);
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(QStringLiteral("iiii"));
    const qreal wide = metrics.horizontalAdvance(QStringLiteral("WWWW"));
    EXPECT_EQ(narrow == wide, fixedPitch) << family;
  }
  QFont inter(QStringLiteral("Inter"));
  inter.setPixelSize(13);
  // Every weight the views use comes from the one variable font.
  inter.setWeight(QFont::DemiBold);
  EXPECT_EQ(QFontInfo(inter).family(), "Inter");
}

}  // namespace
}  // namespace vexlo::ui
