/*
 * Turns the four GTK drag signals of a view into calls on the drag reports, which decide when
 * paths are needed and when a drop is complete. Paths come asynchronously: a motion or a drop may
 * request them, and the answer arrives in a later signal matched by its drag context. A drop is
 * held until its report is done, then finished once. A leave is settled from an idle callback, so
 * a motion or drop that follows can still cancel it.
 */
#include "platform/gtk/gtk_drag.h"

#include <utility>

namespace nuvri::platform::gtk {
namespace {

constexpr char kUriList[] = "text/uri-list";

bool offers_uri_list(GdkDragContext* context) {
  const GdkAtom uri_list = gdk_atom_intern_static_string(kUriList);
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    // Atoms are interned, so equal names give equal pointers and no text is compared.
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
    : view_(GObjectPtr<GtkWidget>::retain(view)), reports_(std::move(on_event)) {
  // The engine handles these signals in its class handlers, which run after
  // connected ones; each handler here ends the emission, so they never run.
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), this);
}

// Both the idle source and the signal handlers hold a raw pointer to this object, so neither may
// outlive it.
GtkFileDrops::~GtkFileDrops() {
  cancel_pending_leave();
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

PhysicalPosition GtkFileDrops::position_in_view(gint x, gint y) const {
  const int scale = gtk_widget_get_scale_factor(view_.get());
  return {x * scale, y * scale};
}

void GtkFileDrops::cancel_pending_leave() {
  if (pending_leave_ == 0) return;
  g_source_remove(pending_leave_);
  pending_leave_ = 0;
}

void GtkFileDrops::ask_for_paths(GdkDragContext* context, guint time) {
  if (!offers_uri_list(context)) {
    // With no file list on offer, no answer will come: the empty list is reported now, which may
    // complete a waiting drop.
    awaiting_paths_ = {};
    if (reports_.paths_arrived({})) finish_drop();
    return;
  }
  awaiting_paths_ = GObjectPtr<GdkDragContext>::retain(context);
  gtk_drag_get_data(view_.get(), context, gdk_atom_intern_static_string(kUriList), time);
}

void GtkFileDrops::finish_drop() {
  // Taking the context out first makes a second call do nothing.
  const GObjectPtr<GdkDragContext> context = std::exchange(pending_drop_, {});
  // Reported as done, so the source does not treat the drop as failed.
  if (context) gtk_drag_finish(context.get(), TRUE, FALSE, pending_drop_time_);
}

gboolean GtkFileDrops::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  drops->cancel_pending_leave();
  if (drops->reports_.moved(drops->position_in_view(x, y))) drops->ask_for_paths(context, time);
  gdk_drag_status(context, chosen_action(context), time);
  return TRUE;
}

void GtkFileDrops::on_leave(GtkWidget* view, GdkDragContext*, guint, gpointer self) {
  g_signal_stop_emission_by_name(view, "drag-leave");
  auto* drops = static_cast<GtkFileDrops*>(self);
  if (drops->pending_leave_ != 0 || !drops->reports_.left()) return;
  // GTK also emits "drag-leave" just before "drag-drop", so a leave reported at once would precede
  // every drop.
  drops->pending_leave_ = g_idle_add(on_left, drops);
}

gboolean GtkFileDrops::on_left(gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so its id must not stay behind for a later cancel
  // to remove.
  drops->pending_leave_ = 0;
  drops->awaiting_paths_ = {};
  drops->reports_.settle_leave();
  return G_SOURCE_REMOVE;
}

gboolean GtkFileDrops::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* drops = static_cast<GtkFileDrops*>(self);
  drops->cancel_pending_leave();
  // Stored before the drop is reported, since either branch below may finish it; otherwise it
  // waits for on_data.
  drops->pending_drop_ = GObjectPtr<GdkDragContext>::retain(context);
  drops->pending_drop_time_ = time;
  const auto step = drops->reports_.dropped(drops->position_in_view(x, y));
  if (step.reported) {
    drops->finish_drop();
  } else if (step.ask_for_paths) {
    drops->ask_for_paths(context, time);
  }
  return TRUE;
}

void GtkFileDrops::on_data(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                           gpointer self) {
  g_signal_stop_emission_by_name(view, "drag-data-received");
  auto* drops = static_cast<GtkFileDrops*>(self);
  // Only the answer to the current drag's request counts.
  if (!drops->awaiting_paths_ || drops->awaiting_paths_.get() != context) return;
  drops->awaiting_paths_ = {};
  if (drops->reports_.paths_arrived(paths_in(data))) drops->finish_drop();
}

}  // namespace nuvri::platform::gtk
