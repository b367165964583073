// ResizablePane: one resizable pane's size (stored, clamped) and its handle's drag and keys.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include "core/app_state/layout_prefs.h"

namespace vexlo::ui {

class ResizablePane : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT

  // One of "sidebar", "history", "rightSidebar", "requestEditor".
  Q_PROPERTY(QString pane READ pane WRITE setPane NOTIFY configChanged)
  // "left", "right", "top" or "bottom": where the handle sits, which decides the drag direction.
  Q_PROPERTY(QString edge READ edge WRITE setEdge NOTIFY configChanged)
  Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
  Q_PROPERTY(double minimum READ minimum NOTIFY configChanged)
  Q_PROPERTY(double maximum READ maximum NOTIFY configChanged)
  Q_PROPERTY(double defaultSize READ defaultSize NOTIFY configChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
  // The size and its range for assistive technology: "300 (96–900)".
  Q_PROPERTY(QString sizeDescription READ sizeDescription NOTIFY sizeDescriptionChanged)

 public:
  explicit ResizablePane(QObject* parent = nullptr);
  ~ResizablePane() override;

  const QString& pane() const { return pane_; }
  void setPane(const QString& pane);
  QString edge() const;
  void setEdge(const QString& edge);
  double size() const { return size_; }
  void setSize(double size);
  double minimum() const { return limits_.minimum; }
  double maximum() const { return limits_.maximum; }
  double defaultSize() const { return limits_.defaultSize; }
  bool dragging() const { return dragging_; }
  QString sizeDescription() const;

  // Reads the stored size again (clamped; default when absent or not a number).
  Q_INVOKABLE void reload();
  Q_INVOKABLE void reset();
  // A drag shows the resize cursor over the whole application and stores the size when it
  // ends (and at most every 500 ms while it lasts), not at every pointer move.
  Q_INVOKABLE void beginDrag(double pointer);
  Q_INVOKABLE void dragTo(double pointer);
  Q_INVOKABLE void endDrag();
  // Keyboard on a focused handle: the arrow pointing away from the content grows by 16 px, the
  // opposite one shrinks, Home gives the minimum, End the maximum. Answers whether it was used.
  Q_INVOKABLE bool handleKey(int key);

  void classBegin() override {}
  void componentComplete() override;

 Q_SIGNALS:
  void sizeChanged();
  void configChanged();
  void draggingChanged();
  void sizeDescriptionChanged();

 private:
  void store();

  core::app_state::PaneLimits limits_ = core::app_state::panes::kSidebar;
  QString pane_ = QStringLiteral("sidebar");
  core::app_state::HandleEdge edge_ = core::app_state::HandleEdge::Right;
  double size_ = 240;
  bool dragging_ = false;
  double dragStartPointer_ = 0;
  double dragStartSize_ = 0;
  bool complete_ = false;
  QElapsedTimer lastStored_;
};

}  // namespace vexlo::ui
