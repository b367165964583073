// Single instance and deep-link delivery: a real second `vexlo` launch hands over to this process.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include "support/test_env.h"
#include "ui/shell/desktop_app.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace vexlo::ui {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private runtime directory: its socket belongs to this test alone.
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime); }

  // Launches the real executable as a second instance; answers its exit code.
  int secondLaunch(const QStringList& arguments) {
    QProcess process;
    process.setProgram(test::binaryDir() + "/src/app/vexlo");
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(5000)) return -1;
    // Keep our event loop turning: the hand-over is answered by this process.
    if (!test::waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(20))) {
      process.kill();
      return -2;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
  }

  QTemporaryDir runtime;
  QByteArray previousRuntime;
};

TEST_F(SingleInstanceTest, SecondLaunchWithASchemeLinkReachesEveryWindowBothWays) {
  DesktopApp app({}, {});
  ASSERT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  app.windows().openExtraWindow();
  WindowContext* main = app.windows().window("main");
  WindowContext* extra = app.windows().window("vexlo-1");
  QSignalSpy receivedMain(main, &WindowContext::deepLinkReceived);
  QSignalSpy receivedExtra(extra, &WindowContext::deepLinkReceived);
  QSignalSpy openedMain(main, &WindowContext::deepLinkUrlsOpened);
  QSignalSpy openedExtra(extra, &WindowContext::deepLinkUrlsOpened);

  EXPECT_EQ(secondLaunch({"zantro-api://invite?token=abc"}), 0);
  ASSERT_TRUE(test::waitUntil([&] { return openedExtra.count() == 1 && receivedExtra.count() == 1; }));
  const QStringList expected = {"zantro-api://invite?token=abc"};
  EXPECT_EQ(receivedMain.at(0).at(0).toStringList(), expected);
  EXPECT_EQ(receivedExtra.at(0).at(0).toStringList(), expected);
  EXPECT_EQ(openedMain.at(0).at(0).toStringList(), expected);
  EXPECT_EQ(openedExtra.at(0).at(0).toStringList(), expected);
  // The windows' interfaces took the invitation from it.
  EXPECT_EQ(main->appState()->pendingInviteToken(), "abc");
}

TEST_F(SingleInstanceTest, HttpsInvitationArrivesOnlyThroughDeepLinkReceived) {
  DesktopApp app({}, {});
  ASSERT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  WindowContext* main = app.windows().window("main");
  QSignalSpy received(main, &WindowContext::deepLinkReceived);
  QSignalSpy opened(main, &WindowContext::deepLinkUrlsOpened);

  EXPECT_EQ(secondLaunch({"https://vexlo.example/invite-open?token=xyz"}), 0);
  ASSERT_TRUE(test::waitUntil([&] { return received.count() == 1; }));
  EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList({"https://vexlo.example/invite-open?token=xyz"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(opened.count(), 0);
}

TEST_F(SingleInstanceTest, SecondLaunchWithoutArgumentsOnlyBringsMainForward) {
  DesktopApp app({}, {});
  ASSERT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  QQuickView* view = app.windows().view("main");
  view->showMinimized();
  WindowContext* main = app.windows().window("main");
  QSignalSpy received(main, &WindowContext::deepLinkReceived);
  QSignalSpy opened(main, &WindowContext::deepLinkUrlsOpened);
  QSignalSpy menu(main, &WindowContext::appMenu);

  EXPECT_EQ(secondLaunch({}), 0);
  ASSERT_TRUE(test::waitUntil([&] { return !(view->windowStates() & Qt::WindowMinimized) && view->isVisible(); }));
  EXPECT_EQ(received.count(), 0);
  EXPECT_EQ(opened.count(), 0);
  EXPECT_EQ(menu.count(), 0);
  EXPECT_EQ(app.windows().labels(), QStringList({"main"}));  // no window was opened by the launch
}

TEST_F(SingleInstanceTest, StartupLinksComeThroughCurrentUrlsAndAfterTheDelay) {
  DesktopApp::Options options;
  options.startupDeepLinkDelayMs = 900;
  DesktopApp app({"zantro-api://invite?token=first", "--other"}, options);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  WindowContext* main = app.windows().window("main");
  EXPECT_EQ(main->currentDeepLinkUrls(), QStringList({"zantro-api://invite?token=first"}));
  QSignalSpy received(main, &WindowContext::deepLinkReceived);
  ASSERT_TRUE(test::waitUntil([&] { return received.count() == 1; }, std::chrono::seconds(5)));
  // Not before the delay: a listener registered during start-up must not miss it.
  EXPECT_GE(clock.elapsed(), 850);
  EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList({"zantro-api://invite?token=first"}));
}

TEST_F(SingleInstanceTest, AStaleSocketFromACrashedProcessIsReplaced) {
  const QString path = host::SingleInstance::socketPath();
  {
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  }
  DesktopApp app({}, {});
  EXPECT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  EXPECT_EQ(secondLaunch({}), 0);
}

TEST_F(SingleInstanceTest, AnInstanceThatNeverAnswersIsNotJoinedByASecondOne) {
  // An instance that accepts the hand-over but never acknowledges it (paused, hung): it holds
  // the socket, reads nothing and answers nothing.
  QLocalServer silent;
  silent.setSocketOptions(QLocalServer::UserAccessOption);
  ASSERT_TRUE(silent.listen(host::SingleInstance::socketPath()));

  QProcess process;
  process.setProgram(test::binaryDir() + "/src/app/vexlo");
  process.setArguments({"zantro-api://invite?token=abc"});
  process.start();
  ASSERT_TRUE(process.waitForStarted(5000));
  // Well past the patience of the hand-over: a launch that started a second instance runs on.
  const bool ended = process.waitForFinished(40000);
  if (!ended) process.kill();
  ASSERT_TRUE(ended) << "the launch ran a second instance beside the silent one";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(process.exitCode(), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("already running but does not respond"));
  // The socket still belongs to the running instance.
  QLocalSocket probe;
  probe.connectToServer(host::SingleInstance::socketPath());
  EXPECT_TRUE(probe.waitForConnected(2000));
}

TEST_F(SingleInstanceTest, AnInstanceSlowerThanTwoSecondsStillGetsTheHandOver) {
  // The running instance is busy for 3 s before its event loop reads the launch's arguments.
  DesktopApp app({}, {});
  ASSERT_EQ(app.start(), DesktopApp::StartOutcome::Running);
  WindowContext* main = app.windows().window("main");
  QSignalSpy received(main, &WindowContext::deepLinkReceived);
  QProcess process;
  process.setProgram(test::binaryDir() + "/src/app/vexlo");
  process.setArguments({"https://vexlo.example/invite-open?token=late"});
  process.start();
  ASSERT_TRUE(process.waitForStarted(5000));
  QThread::sleep(3);  // the busy instance: its event loop does not turn
  ASSERT_TRUE(test::waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
  EXPECT_EQ(process.exitCode(), 0);
  ASSERT_TRUE(test::waitUntil([&] { return received.count() == 1; }));
  EXPECT_EQ(app.windows().labels(), QStringList({"main"}));
}

}  // namespace
}  // namespace vexlo::ui
