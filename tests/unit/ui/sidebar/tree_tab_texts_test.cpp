// What the sidebar and the tab bar take from C++: menu placement near the window's edges, the row
// and tab menus with their shortcut texts and disabled states, confirmation and prompt texts,
// method badges, the inline rename rule and the drag payload.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "ui/frame/menu_placement.h"
#include "ui/sidebar/sidebar_texts.h"
#include "ui/tabs/tab_texts.h"

namespace vexlo::ui {
namespace {

// besideButton places a 188-wide menu 4 px right of and below the button. If its right edge would
// pass windowWidth minus 8, the menu opens on the button's left, ending 4 px short of it, and x
// never goes below 8.
TEST(MenuPlacement, BesideTheButtonOrFlippedLeftNearTheRightEdge) {
  struct Case {
    QRectF button;
    double windowWidth;
    QPointF expected;
  };
  // Traced: 200 + 22 + 4 = 226 and 40 + 22 + 4 = 66. Flipped, 200 - 4 - 188 = 8 and 900 - 4 - 188
  // = 708, while 60 - 4 - 188 = -132 is raised to 8.
  const Case cases[] = {
      // 4 px right of and below the button.
      {{200, 40, 22, 22}, 1200, {226, 66}},
      // Exactly fits: 226 + 188 = 414 = 422 - 8.
      {{200, 40, 22, 22}, 422, {226, 66}},
      // One pixel short: opens to the button's left instead.
      {{200, 40, 22, 22}, 421, {8, 66}},
      {{900, 10, 22, 22}, 1000, {708, 36}},
      // Never closer than 8 px to the left edge.
      {{60, 10, 22, 22}, 200, {8, 36}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuPlacement::besideButton(c.button, c.windowWidth, 188), c.expected)
        << c.button.x() << " in " << c.windowWidth;
  }
}

// atPointer opens the menu at the pointer but clamps it into the window with 8 px margins. For a
// 188 by 220 menu in 1000 by 700, x is at most 1000 - 8 - 188 = 804 and y at most 700 - 8 - 220 =
// 472, and both are at least 8.
TEST(MenuPlacement, AtThePointerKeptEightPixelsInside) {
  const QSizeF window(1000, 700);
  const QSizeF rowMenu(188, 220);
  const std::pair<QPointF, QPointF> cases[] = {
      {{100, 100}, {100, 100}}, {{990, 100}, {804, 100}},  // moved left
      {{100, 690}, {100, 472}},                            // moved up
      {{999, 699}, {804, 472}}, {{2, 3}, {8, 8}},
  };
  for (const auto& [pointer, expected] : cases) {
    EXPECT_EQ(MenuPlacement::atPointer(pointer, window, rowMenu), expected) << pointer.x() << "," << pointer.y();
  }
  // The 220 by 260 menu gives 1000 - 8 - 220 = 772 and 700 - 8 - 260 = 432.
  EXPECT_EQ(MenuPlacement::atPointer({990, 690}, window, {220, 260}), QPointF(772, 432));  // the tab menu
}

// belowField returns a rectangle 6 px under the field (8 + 28 + 6 = 42), as wide as the field but
// at least 280, with height 0. If its right edge would pass the 8 px margin, x moves left to 1000
// - 8 - 280 = 712. When the window is too narrow for both margins, the left one wins.
TEST(MenuPlacement, DropDownUnderAFieldStaysInsideTheWindow) {
  struct Case {
    QRectF field;
    double windowWidth;
    QRectF expected;
  };
  const Case cases[] = {
      {{100, 8, 240, 28}, 1000, {100, 42, 280, 0}},  // at least 280 wide, 6 px below
      {{100, 8, 320, 28}, 1000, {100, 42, 320, 0}},  // as wide as a wider field
      {{800, 8, 240, 28}, 1000, {712, 42, 280, 0}},  // moved left to keep 8 px from the right edge
      {{100, 8, 240, 28}, 250, {8, 42, 280, 0}},     // a narrow window: the left margin wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuPlacement::belowField(c.field, c.windowWidth), c.expected) << c.field.x() << " " << c.windowWidth;
  }
}

// A missing "label" key reads as an empty string, since an invalid QVariant converts to an empty
// QString.
QStringList labels(const QVariantList& items) {
  QStringList out;
  for (const QVariant& item : items) out << item.toMap().value("label").toString();
  return out;
}

// Collections and folders share one menu and an unknown kind gets none. The danger flag is set on
// exactly the item whose id is "delete".
TEST(SidebarTexts, RowMenusInOrderWithDeleteDangerous) {
  const QStringList branch{"Add folder", "Add request", "Rename", "Export collection", "Delete"};
  EXPECT_EQ(labels(SidebarTexts::rowMenu("collection")), branch);
  EXPECT_EQ(labels(SidebarTexts::rowMenu("folder")), branch);
  EXPECT_EQ(labels(SidebarTexts::rowMenu("request")), QStringList({"Add duplicate", "Rename", "Copy", "Delete"}));
  EXPECT_TRUE(SidebarTexts::rowMenu("unknown").isEmpty());
  for (const char* kind : {"collection", "folder", "request"}) {
    for (const QVariant& item : SidebarTexts::rowMenu(kind)) {
      const QVariantMap entry = item.toMap();
      EXPECT_EQ(entry.value("danger").toBool(), entry.value("id") == "delete") << kind;
    }
  }
}

TEST(SidebarTexts, DeleteConfirmationCarriesTheNameInCurlyQuotes) {
  EXPECT_EQ(SidebarTexts::deleteTitle("Users"), QString::fromUtf8("Delete \u201cUsers\u201d?"));
  EXPECT_EQ(SidebarTexts::deleteMessage("Users"), "Are you sure you want to delete Users?");
}

// DELETE and OPTIONS are shortened; the other names, even five-letter PATCH, pass through.
TEST(SidebarTexts, MethodBadges) {
  const std::pair<const char*, const char*> cases[] = {
      {"DELETE", "DEL"}, {"OPTIONS", "OPT"}, {"GET", "GET"}, {"PATCH", "PATCH"}, {"HEAD", "HEAD"}};
  for (const auto& [method, badge] : cases) EXPECT_EQ(SidebarTexts::methodBadge(method), badge) << method;
}

// renamedTo returns the trimmed edit, or an empty string when there is nothing to commit: a blank
// edit, or one equal to the current name after trimming. The comparison is case-sensitive.
TEST(SidebarTexts, RenameCommitsOnlyATrimmedNewName) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Users", "  Accounts  ", "Accounts"},
      {"Users", "Users", ""},     // unchanged
      {"Users", "  Users ", ""},  // unchanged once trimmed
      {"Users", "   ", ""},       // blank
      {"Users", "", ""},
      {"Users", "users", "users"},  // case counts
  };
  for (const auto& [current, edited, expected] : cases) {
    EXPECT_EQ(SidebarTexts::renamedTo(current, edited), expected) << edited;
  }
}

// Request and folder payloads round-trip. readPayload returns an empty map for empty text, a file
// URL, an array, the kind collection, and an id that is missing, empty or not a string.
TEST(SidebarTexts, DragPayloadRoundTripsAndRefusesForeignData) {
  const QString payload = SidebarTexts::dragPayload("request", "r-1");
  EXPECT_EQ(payload, R"({"id":"r-1","kind":"request"})");
  const QVariantMap read = SidebarTexts::readPayload(payload);
  EXPECT_EQ(read.value("kind"), "request");
  EXPECT_EQ(read.value("id"), "r-1");
  EXPECT_EQ(SidebarTexts::readPayload(SidebarTexts::dragPayload("folder", "f")).value("kind"), "folder");
  for (const char* foreign :
       {"", "file:///tmp/x.json", "[1,2]", R"({"kind":"collection","id":"c"})", R"({"kind":"request"})",
        R"({"kind":"request","id":""})", R"({"kind":"request","id":7})"}) {
    EXPECT_TRUE(SidebarTexts::readPayload(foreign).isEmpty()) << foreign;
  }
}

// The defaulted == lets whole vectors of rows compare in one EXPECT_EQ. A separator is a row with
// every field empty and enabled false.
struct MenuRow {
  QString id;
  QString label;
  QString shortcut;
  bool enabled;
  bool operator==(const MenuRow&) const = default;
};
// Absent keys read as empty text or false, so an entry without these keys compares equal to the
// separator row.
std::vector<MenuRow> rows(const QVariantList& items) {
  std::vector<MenuRow> out;
  for (const QVariant& item : items) {
    const QVariantMap m = item.toMap();
    out.push_back({m.value("id").toString(), m.value("label").toString(), m.value("shortcut").toString(),
                   m.value("enabled").toBool()});
  }
  return out;
}
// gtest finds this PrintTo by argument-dependent lookup and uses it to print mismatched rows as
// id/label/shortcut/enabled.
void PrintTo(const MenuRow& row, std::ostream* os) {
  *os << row.id.toStdString() << "/" << row.label.toStdString() << "/" << row.shortcut.toStdString() << "/"
      << row.enabled;
}

TEST(TabTexts, ContextMenuItemsShortcutsAndDisabledStates) {
  const MenuRow separator{"", "", "", false};
  const std::vector<MenuRow> oneTab{{"newRequest", "New Request", "Ctrl+T", true},
                                    {"duplicateTab", "Duplicate Tab", "", true},
                                    separator,
                                    {"closeTab", "Close Tab", "Ctrl+W", true},
                                    {"forceCloseTab", "Force Close Tab", "Ctrl+Alt+W", true},
                                    {"closeOtherTabs", "Close Other Tabs", "", false},  // fewer than two tabs
                                    {"closeAllTabs", "Close All Tabs", "", true},
                                    {"forceCloseAllTabs", "Force Close All Tabs", "", true}};
  EXPECT_EQ(rows(TabTexts::contextMenuFor(true, 1, "linux")), oneTab);
  // Index 5 is Close Other Tabs, which becomes enabled once two tabs are open.
  EXPECT_TRUE(rows(TabTexts::contextMenuFor(true, 2, "windows"))[5].enabled);

  // Without a tab: nothing that needs one, and nothing to close.
  const std::vector<MenuRow> noTab{{"newRequest", "New Request", "Ctrl+T", true},
                                   separator,
                                   {"closeAllTabs", "Close All Tabs", "", false},
                                   {"forceCloseAllTabs", "Force Close All Tabs", "", false}};
  EXPECT_EQ(rows(TabTexts::contextMenuFor(false, 0, "linux")), noTab);

  // On macOS the New Request, Close Tab and Force Close Tab rows, at indices 0, 3 and 4, show the
  // Command and Option glyphs instead of Ctrl and Alt.
  const std::vector<MenuRow> mac = rows(TabTexts::contextMenuFor(true, 3, "macos"));
  EXPECT_EQ(mac[0].shortcut, QString::fromUtf8("\u2318T"));
  EXPECT_EQ(mac[3].shortcut, QString::fromUtf8("\u2318W"));
  EXPECT_EQ(mac[4].shortcut, QString::fromUtf8("\u2325\u2318W"));
}

TEST(TabTexts, TooltipsUseThePlatformModifier) {
  // Tooltips embed the platform's shortcut text: Ctrl on Linux and Windows, the Command glyph on
  // macOS.
  EXPECT_EQ(TabTexts::closeTipFor("linux"), "Close tab (Ctrl+W)");
  EXPECT_EQ(TabTexts::closeTipFor("macos"), QString::fromUtf8("Close tab (\u2318W)"));
  EXPECT_EQ(TabTexts::newTabTipFor("windows"), "New request tab (Ctrl+N)");
  EXPECT_EQ(TabTexts::newTabTipFor("macos"), QString::fromUtf8("New request tab (\u2318N)"));
}

// A blank or whitespace-only name falls back to "New request". HTML special characters in the name
// are escaped, so it shows as literal text inside the bold tags.
TEST(TabTexts, PromptNamesTheDraftInBoldAndEscapesIt) {
  const QString tail = " has unsaved changes. Save these changes to avoid losing your work.";
  EXPECT_EQ(TabTexts::promptText("Users"), "<b>Users</b>" + tail);
  EXPECT_EQ(TabTexts::promptText("  "), "<b>New request</b>" + tail);
  EXPECT_EQ(TabTexts::promptText(""), "<b>New request</b>" + tail);
  EXPECT_EQ(TabTexts::promptText("<i>a & b</i>"), "<b>&lt;i&gt;a &amp; b&lt;/i&gt;</b>" + tail);
}

}  // namespace
}  // namespace vexlo::ui
