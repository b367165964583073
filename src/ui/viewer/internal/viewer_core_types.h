// QML names for the response viewer's store and models, which live in core.
#pragma once

#include <QQmlEngine>

#include "core/viewer/response_viewer.h"
#include "core/viewer/viewer_models.h"

namespace vexlo::ui {

struct ResponseViewerForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::viewer::ResponseViewer)
  QML_NAMED_ELEMENT(ResponseViewer)
  QML_UNCREATABLE("Owned by the application state")
};

struct BlockListModelForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::viewer::BlockListModel)
  QML_NAMED_ELEMENT(BlockListModel)
  QML_UNCREATABLE("Owned by the response viewer")
};

struct JsonTreeModelForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::viewer::JsonTreeModel)
  QML_NAMED_ELEMENT(JsonTreeModel)
  QML_UNCREATABLE("Owned by the response viewer")
};

}  // namespace vexlo::ui
