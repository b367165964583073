// Keystroke-to-repaint time while typing into a 200 KB raw JSON body: the real request editor (highlighter, draft
// patch, JSON check scheduling) against a bare TextEdit holding the same text, in the same run.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/editor/editor_typing_bench [keystrokes]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app_paths.h"
#include "core/app_state/app_state.h"
#include "core/local_storage.h"
#include "core/records/request_factory.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace {

// About 200 KB of pretty JSON with placeholders in it.
std::string bigJson() {
  // Rows are appended until the text reaches 200 KiB; every row contains a {{userId}} placeholder.
  std::string text = "[\n";
  int i = 0;
  while (text.size() < 200 * 1024) {
    text += "  {\"id\": " + std::to_string(i) + ", \"name\": \"item " + std::to_string(i) +
            "\", \"owner\": {{userId}}, \"tags\": [\"a\", \"b\"], \"active\": true},\n";
    ++i;
  }
  text += "  {\"last\": null}\n]\n";
  return text;
}

// Depth-first search in pre-order over visual children that returns the first item with the given
// objectName; a null root yields null.
QQuickItem* find(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = find(child, name)) return found;
  return nullptr;
}

// All three figures are in milliseconds.
struct Figures {
  double median = 0, p95 = 0, worst = 0;
};

// Types `count` characters at the focused position, timing each from the key press to the next
// frame on screen.
Figures typeAndTime(QQuickView& view, int count) {
  std::vector<double> times;
  int frames = 0;
  QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&frames] { ++frames; });
  for (int i = 0; i < count; ++i) {
    // The wait ends as soon as the frame counter moves past its value from before the key press,
    // or after 1 s; a key that never triggers a frame therefore records about 1,000 ms.
    const int before = frames;
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&view, static_cast<char>('a' + i % 26));
    while (frames == before && timer.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    // The JSON check runs 180 ms after the last key; let half of the keys meet it.
    if (i % 2 == 0) QTest::qWait(200);
  }
  // Percentiles come from indices in the sorted list: with 60 keys the median is entry 30 and p95
  // is entry 57. main never asks for fewer than 10 keys, so the list is never empty.
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[times.size() * 95 / 100], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is the default unless the caller has set one; it has to be in place
  // before QGuiApplication reads it.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  // The count is never below 10: an argument of "5" gives 10, and with no argument the count is
  // 60.
  const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
  // Both runs start from cleared local storage.
  vexlo::core::LocalStorage::instance().clear();
  const std::string body = bigJson();

  // The floor: a bare TextEdit with the same text.
  Figures bare;
  {
    // This view lives in its own scope, so it is destroyed before the request editor is measured.
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(
        "import QtQuick\nRectangle { width: 1000; height: 700; TextEdit { objectName: \"edit\"; "
        "anchors.fill: parent; font.family: \"monospace\" } }",
        QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.resize(1000, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return 1;
    QQuickItem* edit = find(view.rootObject(), "edit");
    edit->setProperty("text", QString::fromStdString(body));
    edit->forceActiveFocus();
    // Both runs put the cursor at position 400, so typed keys land at the same place in the same
    // text.
    edit->setProperty("cursorPosition", 400);
    // The short wait lets pending frames settle before timing begins.
    QTest::qWait(100);
    bare = typeAndTime(view, count);
  }

  Figures editor;
  {
    vexlo::host::HostState state;
    vexlo::host::DeepLinkFacility deepLinks({});
    vexlo::ui::WindowManager manager(state, deepLinks);
    vexlo::ui::WindowContext* context = manager.openMainWindow();
    QQuickView* view = manager.view("main");
    QElapsedTimer wait;
    wait.start();
    while (!context->appState()->frame()->hydrated() && wait.elapsed() < 10000) QTest::qWait(10);
    if (!QTest::qWaitForWindowExposed(view)) return 1;
    vexlo::core::records::Request draft = vexlo::core::records::newRequestRecord();
    draft.body.mode = "raw";
    draft.body.rawLanguage = "json";
    draft.body.raw = body;
    // The draft carries the 200 KB text as a raw JSON body, so the body tab shows it in the
    // highlighted editor.
    context->appState()->tabs()->openDraft(draft);
    context->appState()->editor()->setEditorTab(QStringLiteral("body"));
    // Gives the body tab 300 ms to create its editor before the item lookup below.
    QTest::qWait(300);
    // The editor is looked up in two steps: first the item named rawBody, then the fieldEditor
    // inside it.
    QQuickItem* field = find(view->contentItem(), "rawBody");
    QQuickItem* edit = field ? find(field, "fieldEditor") : nullptr;
    if (!edit) {
      std::fprintf(stderr, "the raw body field did not show\n");
      return 1;
    }
    edit->forceActiveFocus();
    edit->setProperty("cursorPosition", 400);
    QTest::qWait(100);
    editor = typeAndTime(*view, count);
  }

  std::printf("keystroke to repaint, 200 KB raw JSON body, %d keys (ms)\n", count);
  std::printf("  bare TextEdit   median %.2f  p95 %.2f  worst %.2f\n", bare.median, bare.p95, bare.worst);
  std::printf("  request editor  median %.2f  p95 %.2f  worst %.2f\n", editor.median, editor.p95, editor.worst);
  // A ratio above 1 means the request editor's median is slower than the bare TextEdit's.
  std::printf("  ratio (median)  %.2f\n", editor.median / bare.median);
  return 0;
}
