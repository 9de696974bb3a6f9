#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/gtk_event_loop.h"

namespace nuvri::platform::gtk {
namespace {

using Task = std::function<void()>;

gboolean run_task_once(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { std::unique_ptr<Task>{static_cast<Task*>(data)}; }

}  // namespace

void GtkEventLoop::run(std::function<void()> on_launched) {
  // The toolkit has no separate "finished launching" notice: the first turn
  // of the loop is that moment.
  post(std::move(on_launched));
  gtk_main();
}

void quit_running_loop() {
  if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkEventLoop::quit() { quit_running_loop(); }

void GtkEventLoop::post(std::function<void()> task) {
  // Always queued, never run inline, even on the main thread: callers that
  // may do their work at once ask on_main_thread() first.
  auto owned = std::make_unique<Task>(std::move(task));
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task_once, owned.release(), delete_task);
}

bool GtkEventLoop::on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

bool GtkEventLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A timer wakes the loop so the deadline is seen even when nothing happens.
  const guint ticker = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool finished = done();
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    finished = done();
  }
  g_source_remove(ticker);
  return finished;
}

}  // namespace nuvri::platform::gtk
