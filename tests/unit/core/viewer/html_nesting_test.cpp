// The HTML preview's nesting bound: hostile depths are cut, ordinary pages pass through unchanged.
#include <gtest/gtest.h>

#include "core/viewer/html_nesting.h"

namespace vexlo::core::viewer {
namespace {

int count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }

TEST(HtmlNesting, OrdinaryPagesComeBackUnchanged) {
  const QString pages[] = {
      QStringLiteral("<!doctype html><html><head><meta charset=utf-8><title>t</title></head>"
                     "<body><h1 class=\"a>b\">Hi</h1><p>one<p>two<br/><img src='data:x'></body></html>"),
      // Lists and cells without their end tags do not count as nesting.
      QStringLiteral("<ul>") + QStringLiteral("<li>item").repeated(500) + QStringLiteral("</ul>"),
      QStringLiteral("<table>") + QStringLiteral("<tr><td>a<td>b").repeated(300) + QStringLiteral("</table>"),
      // Markup-like text in comments, scripts and styles, and a lone "<" in text.
      QStringLiteral("<!-- <div><div> --><script>if (a<b) x = '</div>';</script><style>p>a{}</style>1 < 2"),
      // Six tables deep is kept.
      QStringLiteral("<table><tr><td>").repeated(6) + QStringLiteral("x") +
          QStringLiteral("</td></tr></table>").repeated(6),
  };
  for (const QString& page : pages) EXPECT_EQ(withBoundedNesting(page), page) << page.left(80).toStdString();
}

TEST(HtmlNesting, DeepTablesLoseTheirTableTagsButKeepTheirText) {
  const int depth = 3000;
  const QString page = QStringLiteral("<body>") + QStringLiteral("<table><tr><td>cell ").repeated(depth) +
                       QStringLiteral("deep") + QStringLiteral("</td></tr></table>").repeated(depth) +
                       QStringLiteral("<table><tr><td>after</td></tr></table></body>");
  const QString bounded = withBoundedNesting(page);
  EXPECT_EQ(count(bounded, QStringLiteral("<table>")), kMaxHtmlTableDepth + 1);
  EXPECT_EQ(count(bounded, QStringLiteral("</table>")), kMaxHtmlTableDepth + 1);
  EXPECT_EQ(count(bounded, QStringLiteral("<td>")), kMaxHtmlTableDepth + 1);
  EXPECT_EQ(count(bounded, QStringLiteral("cell ")), depth);
  EXPECT_TRUE(bounded.contains(QStringLiteral("deep")));
  // The table after the deep one is whole again.
  EXPECT_TRUE(bounded.endsWith(QStringLiteral("<table><tr><td>after</td></tr></table></body>")));
}

TEST(HtmlNesting, DeepElementsOfAnyKindStopAtTheBound) {
  const QString page = QStringLiteral("<div><ul><li>").repeated(2000) + QStringLiteral("deep");
  const QString bounded = withBoundedNesting(page);
  EXPECT_EQ(count(bounded, QStringLiteral("<div>")) + count(bounded, QStringLiteral("<ul>")) +
                count(bounded, QStringLiteral("<li>")),
            kMaxHtmlElementDepth);
  EXPECT_TRUE(bounded.endsWith(QStringLiteral("deep")));
  // Unclosed quotes or tags at the end are copied, not lost.
  EXPECT_EQ(withBoundedNesting(QStringLiteral("<p>x<a href=\"y")), QStringLiteral("<p>x<a href=\"y"));
}

}  // namespace
}  // namespace vexlo::core::viewer
