// Notifications: durations per kind, independent leaving, the leaving state, undo.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtTest/QSignalSpy>

#include "core/app_state/toast_list.h"
#include "support/test_env.h"

namespace vexlo::core::app_state {
namespace {

bool present(const ToastList& list, const QString& id) {
  for (const Toast& toast : list.toasts()) {
    if (toast.id == id) return true;
  }
  return false;
}

TEST(ToastList, DefaultDurations) {
  Toast undo{.kind = "undo"};
  Toast danger{.kind = "danger"};
  Toast banner{.kind = "infoBanner", .durationMs = 12000};
  EXPECT_EQ(ToastList::durationFor(undo), 5000);
  EXPECT_EQ(ToastList::durationFor(danger), 4000);
  EXPECT_EQ(ToastList::durationFor(banner), 12000);
  EXPECT_EQ(ToastList::bannerTitle(Toast{.kind = "successBanner"}), "Success");
  EXPECT_EQ(ToastList::bannerTitle(Toast{.kind = "infoBanner"}), "Notice");
  EXPECT_EQ(ToastList::bannerTitle(Toast{.kind = "infoBanner", .title = "Sign in again"}), "Sign in again");
}

TEST(ToastList, TwoNotificationsLeaveIndependentlyAfterTheirOwnDurations) {
  ToastList list;
  list.setReducedMotion(true);
  QElapsedTimer clock;
  clock.start();
  const QString undo = list.toast(Toast{.kind = "undo", .message = "Request deleted", .onUndo = [] {}});
  const QString danger = list.toast("danger", "Could not save");
  ASSERT_EQ(list.count(), 2);

  ASSERT_TRUE(test::waitUntil([&] { return !present(list, danger); }, std::chrono::seconds(6)));
  EXPECT_GE(clock.elapsed(), 3900);
  EXPECT_TRUE(present(list, undo));  // the undo one is still shown

  ASSERT_TRUE(test::waitUntil([&] { return !present(list, undo); }, std::chrono::seconds(6)));
  EXPECT_GE(clock.elapsed(), 4900);
  EXPECT_EQ(list.rowCount(), 0);
}

TEST(ToastList, DismissedNotificationLingersAsLeavingFor160ms) {
  ToastList list;
  const QString id = list.toast("info", "Copied");
  list.dismissToast(id);
  EXPECT_EQ(list.count(), 0);     // gone from the state's list at once…
  ASSERT_EQ(list.rowCount(), 1);  // …but still drawn, marked as leaving
  EXPECT_TRUE(list.data(list.index(0), ToastList::LeavingRole).toBool());
  ASSERT_TRUE(test::waitUntil([&] { return list.rowCount() == 0; }, std::chrono::seconds(2)));

  list.setReducedMotion(true);
  list.dismissToast(list.toast("info", "Copied"));
  EXPECT_EQ(list.rowCount(), 0);  // no leaving time with reduced motion
}

TEST(ToastList, UndoRunsOnceAndOnlyWhileShown) {
  ToastList list;
  int undone = 0;
  const QString id = list.toast(Toast{.kind = "undo", .message = "Deleted", .onUndo = [&undone] { ++undone; }});
  EXPECT_TRUE(list.data(list.index(0), ToastList::HasUndoRole).toBool());
  list.undo(id);
  list.undo(id);
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(list.count(), 0);

  const QString later = list.toast(Toast{.kind = "undo", .message = "Deleted", .onUndo = [&undone] { ++undone; }});
  list.dismissToast(later);
  list.undo(later);  // leaving: the action is no longer reachable
  EXPECT_EQ(undone, 1);
}

// The text of each announcement; that it reaches assistive technology (the notification host's
// status text) is checked with the real view in tests/ui/frame.
TEST(ToastList, EveryNotificationIsAnnouncedWithItsBannerTitle) {
  ToastList list;
  QSignalSpy announced(&list, &ToastList::announced);
  list.toast("successBanner", "Workspace invitation accepted.");
  list.toast("danger", "Network error");
  ASSERT_EQ(announced.count(), 2);
  EXPECT_EQ(announced.at(0).at(0).toString(), "Success: Workspace invitation accepted.");
  EXPECT_EQ(announced.at(1).at(0).toString(), "Network error");
}

// A card's accessible name: banners read their shown title before the message, other kinds the
// message alone (their title is not drawn).
TEST(ToastList, CardNameReadsTheShownTitleOfABanner) {
  struct Case {
    const char* kind;
    const char* title;
    const char* spoken;
  };
  const Case cases[] = {
      {"successBanner", "", "Success: Saved"},
      {"infoBanner", "", "Notice: Saved"},
      {"infoBanner", "Workspace invitation", "Workspace invitation: Saved"},
      {"viewOnly", "Read only", "Read only: Saved"},
      {"danger", "Ignored", "Saved"},
      {"undo", "", "Saved"},
  };
  ToastList list;
  for (const Case& c : cases) {
    list.toast(c.kind, "Saved", c.title);
    EXPECT_EQ(list.data(list.index(list.rowCount() - 1), ToastList::SpokenTextRole).toString(), c.spoken) << c.kind;
  }
  EXPECT_TRUE(list.roleNames().values().contains("spokenText"));
}

}  // namespace
}  // namespace vexlo::core::app_state
