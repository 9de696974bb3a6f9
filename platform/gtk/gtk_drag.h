#pragma once
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/common/drag_reports.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/platform.h"

namespace nuvri::platform::gtk {

// Takes every drag over a web view away from the engine and reports it as
// drag_enter / drag_over / drag_drop / drag_leave window events, with the
// dragged files' paths and the pointer position in the view (physical
// pixels). The engine's own drag handling never runs, so the page's HTML
// drop handlers get nothing. The sequence is RequestedPathDragReports'; this
// class wires GTK's signals to it. Owned by the window; stops when destroyed.
class GtkFileDrops {
 public:
  GtkFileDrops(GtkWidget* view, WindowEventHandler on_event);
  ~GtkFileDrops();
  GtkFileDrops(const GtkFileDrops&) = delete;
  GtkFileDrops& operator=(const GtkFileDrops&) = delete;

 private:
  static gboolean on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_leave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_data(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                      guint time, gpointer self);
  static gboolean on_left(gpointer self);

  PhysicalPosition position_in_view(gint x, gint y) const;
  void ask_for_paths(GdkDragContext* context, guint time);
  void finish_drop();
  void cancel_pending_leave();

  GObjectPtr<GtkWidget> view_;
  RequestedPathDragReports reports_;
  // The drag whose paths have been asked for: only its answer counts.
  GObjectPtr<GdkDragContext> awaiting_paths_;
  // The drop not yet told it is done.
  GObjectPtr<GdkDragContext> pending_drop_;
  guint pending_drop_time_ = 0;
  // The idle source that settles a leave.
  guint pending_leave_ = 0;
};

}  // namespace nuvri::platform::gtk
