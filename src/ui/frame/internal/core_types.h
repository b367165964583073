// QML names for the application-state types that live in core (created in C++, read by views).
#pragma once

#include <QQmlEngine>

#include "core/app_state/app_state.h"
#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/editor/request_editor.h"
#include "core/editor/row_table.h"
#include "core/environments/environment_switcher.h"
#include "core/environments/paste_variables.h"
#include "core/environments/variables_panel.h"
#include "core/environments/variables_store.h"
#include "core/imports/import_store.h"
#include "core/palette/palette_store.h"
#include "core/send/history_store.h"
#include "core/send/send_pipeline.h"
#include "core/tabs/tabs_store.h"
#include "core/tree/sidebar_tree_model.h"
#include "core/tree/tree_store.h"

namespace vexlo::ui {

// Registers core application-state classes with QML under chosen names without changing those
// classes. Each member-less gadget struct carries QML_FOREIGN, pointing at a core type, and
// QML_NAMED_ELEMENT, giving that type's QML name. Every registration here is uncreatable, so QML
// can only use such objects when C++ hands them over, through their properties, signals and
// invokables. Trying to instantiate one in QML fails with the given reason string.
struct AppStateForeign {
  // Q_GADGET gives the struct the meta-object that the QML registration macros are read from;
  // without it the foreign type would not be registered.
  Q_GADGET
  QML_FOREIGN(vexlo::core::app_state::AppState)
  QML_NAMED_ELEMENT(AppState)
  QML_UNCREATABLE("Owned by the window")
};

struct FrameStateForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::app_state::FrameState)
  QML_NAMED_ELEMENT(FrameState)
  QML_UNCREATABLE("Owned by the application state")
};

struct ToastListForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::app_state::ToastList)
  QML_NAMED_ELEMENT(ToastList)
  QML_UNCREATABLE("Owned by the application state")
};

struct TreeStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::tree::TreeStore)
  QML_NAMED_ELEMENT(TreeStore)
  QML_UNCREATABLE("Owned by the application state")
};

// The reason strings only describe ownership. They appear as the error when QML tries to create
// the type and enforce nothing about lifetime.
struct SidebarTreeModelForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::tree::SidebarTreeModel)
  QML_NAMED_ELEMENT(SidebarTreeModel)
  QML_UNCREATABLE("Owned by the tree store")
};

struct TabsStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::tabs::TabsStore)
  QML_NAMED_ELEMENT(TabsStore)
  QML_UNCREATABLE("Owned by the application state")
};

struct VariablesStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::environments::VariablesStore)
  QML_NAMED_ELEMENT(VariablesStore)
  QML_UNCREATABLE("Owned by the application state")
};

struct VariablesPanelForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::environments::VariablesPanel)
  QML_NAMED_ELEMENT(VariablesPanel)
  QML_UNCREATABLE("Owned by the application state")
};

struct PasteVariablesForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::environments::PasteVariables)
  QML_NAMED_ELEMENT(PasteVariables)
  QML_UNCREATABLE("Owned by the variables panel")
};

// The QML name differs from the core class name here: views must refer to
// EnvironmentSwitcherModel, not EnvironmentSwitcher.
struct EnvironmentSwitcherForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::environments::EnvironmentSwitcher)
  QML_NAMED_ELEMENT(EnvironmentSwitcherModel)
  QML_UNCREATABLE("Owned by the variables panel")
};

struct ImportStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::imports::ImportStore)
  QML_NAMED_ELEMENT(ImportStore)
  QML_UNCREATABLE("Owned by the application state")
};
struct PaletteStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::palette::PaletteStore)
  QML_NAMED_ELEMENT(PaletteStore)
  QML_UNCREATABLE("Owned by the application state")
};

struct SendPipelineForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::send::SendPipeline)
  QML_NAMED_ELEMENT(SendPipeline)
  QML_UNCREATABLE("Owned by the application state")
};

struct HistoryStoreForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::send::HistoryStore)
  QML_NAMED_ELEMENT(HistoryStore)
  QML_UNCREATABLE("Owned by the application state")
};

struct RequestEditorForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::editor::RequestEditor)
  QML_NAMED_ELEMENT(RequestEditor)
  QML_UNCREATABLE("Owned by the application state")
};

// Each foreign core type must be fully declared by the includes above, because the registration
// reads its meta-object.
struct RowTableModelForeign {
  Q_GADGET
  QML_FOREIGN(vexlo::core::editor::RowTableModel)
  QML_NAMED_ELEMENT(RowTableModel)
  QML_UNCREATABLE("Owned by the request editor")
};

}  // namespace vexlo::ui
