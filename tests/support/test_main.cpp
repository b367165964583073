// GoogleTest entry point with a Qt application, so tests can use event loops, timers and windows.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A GUI application works for every test (it is also a core application); offscreen is set
  // by CTest, and by us when someone runs a test binary by hand without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
