#include "platform/gtk/gtk_drag.h"

#include <utility>

namespace nuvri::platform::gtk {
namespace {

constexpr char kUriList[] = "text/uri-list";

bool offers_uri_list(GdkDragContext* context) {
  const GdkAtom uri_list = gdk_atom_intern_static_string(kUriList);
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) return true;
  }
  return false;
}

// Dropped files are read, never moved away from where the user keeps them.
GdkDragAction chosen_action(GdkDragContext* context) {
  if (gdk_drag_context_get_actions(context) & GDK_ACTION_COPY) return GDK_ACTION_COPY;
  return gdk_drag_context_get_suggested_action(context);
}

// Local paths of the file: URIs; anything that is not a local file has no path.
std::vector<std::string> paths_in(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return paths;
  for (gchar** uri = uris; *uri; ++uri) {
    const GCharPtr path{g_filename_from_uri(*uri, nullptr, nullptr)};
    if (path) paths.emplace_back(path.get());
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

GtkFileDrops::GtkFileDrops(GtkWidget* view, WindowEventHandler on_event)
    : view_(GObjectPtr<GtkWidget>::retain(view)), on_event_(std::move(on_event)) {
  // The engine handles these signals in its class handlers, which run after
  // connected ones; each handler here ends the emission, so they never run.
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), this);
}

GtkFileDrops::~GtkFileDrops() {
  cancel_pending_leave();
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

PhysicalPosition GtkFileDrops::position_in_view(gint x, gint y) const {
  const int scale = gtk_widget_get_scale_factor(view_.get());
  return {x * scale, y * scale};
}

void GtkFileDrops::emit(WindowEvent event) const {
  if (on_event_) on_event_(event);
}

void GtkFileDrops::cancel_pending_leave() {
  if (pending_leave_ == 0) return;
  g_source_remove(pending_leave_);
  pending_leave_ = 0;
}

void GtkFileDrops::ask_for_paths(GdkDragContext* context, guint time) {
  paths_.clear();
  if (!offers_uri_list(context)) {
    entered();
    return;
  }
  awaiting_paths_ = GObjectPtr<GdkDragContext>::retain(context);
  gtk_drag_get_data(view_.get(), context, gdk_atom_intern_static_string(kUriList), time);
}

void GtkFileDrops::entered() {
  entered_ = true;
  emit({.kind = WindowEventKind::drag_enter, .paths = paths_, .drag_position = position_});
  if (pending_drop_) finish_drop();
}

void GtkFileDrops::finish_drop() {
  const GObjectPtr<GdkDragContext> context = std::exchange(pending_drop_, {});
  emit({.kind = WindowEventKind::drag_drop, .paths = paths_, .drag_position = drop_position_});
  // Reported as done, so the source does not treat the drop as failed.
  gtk_drag_finish(context.get(), TRUE, FALSE, pending_drop_time_);
  inside_ = false;
  entered_ = false;
  paths_.clear();
}

gboolean GtkFileDrops::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  // A motion after a leave that has not settled yet: the drag never left.
  drops->cancel_pending_leave();
  drops->position_ = drops->position_in_view(x, y);
  if (!drops->inside_) {
    drops->inside_ = true;
    drops->entered_ = false;
    drops->ask_for_paths(context, time);
  } else if (drops->entered_) {
    drops->emit({.kind = WindowEventKind::drag_over, .drag_position = drops->position_});
  }
  gdk_drag_status(context, chosen_action(context), time);
  return TRUE;
}

void GtkFileDrops::on_leave(GtkWidget* view, GdkDragContext*, guint, gpointer self) {
  g_signal_stop_emission_by_name(view, "drag-leave");
  auto* drops = static_cast<GtkFileDrops*>(self);
  if (!drops->inside_ || drops->pending_leave_ != 0) return;
  drops->pending_leave_ = g_idle_add(on_left, drops);
}

gboolean GtkFileDrops::on_left(gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  drops->pending_leave_ = 0;
  const bool was_entered = drops->entered_;
  drops->inside_ = false;
  drops->entered_ = false;
  drops->awaiting_paths_ = {};
  drops->paths_.clear();
  if (was_entered) drops->emit({.kind = WindowEventKind::drag_leave});
  return G_SOURCE_REMOVE;
}

gboolean GtkFileDrops::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  drops->cancel_pending_leave();
  drops->drop_position_ = drops->position_in_view(x, y);
  drops->pending_drop_ = GObjectPtr<GdkDragContext>::retain(context);
  drops->pending_drop_time_ = time;
  if (!drops->inside_) {
    // Dropped without a motion first: it enters and drops at once.
    drops->inside_ = true;
    drops->position_ = drops->drop_position_;
    drops->ask_for_paths(context, time);
  } else if (drops->entered_) {
    drops->finish_drop();
  }
  // Otherwise the paths are on their way, and entered() finishes the drop.
  return TRUE;
}

void GtkFileDrops::on_data(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                           gpointer self) {
  g_signal_stop_emission_by_name(view, "drag-data-received");
  auto* drops = static_cast<GtkFileDrops*>(self);
  // Only the answer to the current drag's request counts.
  if (!drops->awaiting_paths_ || drops->awaiting_paths_.get() != context) return;
  drops->awaiting_paths_ = {};
  drops->paths_ = paths_in(data);
  if (drops->inside_) drops->entered();
}

}  // namespace nuvri::platform::gtk
