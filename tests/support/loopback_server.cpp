/*
 * Runs an HTTP server on a background thread while the test thread registers answers and looks at
 * the traffic. The logger and the POST handlers run on the server's threads and write the request
 * log and the collected bodies under one mutex. The getters take the same mutex and return copies
 * or counts, and the waiting functions poll those getters, so none of them holds the lock while it
 * sleeps.
 */
#include "tests/support/loopback_server.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

namespace nuvri::testing {

LoopbackServer::LoopbackServer(int port, std::string host)
    : server_(std::make_unique<httplib::Server>()), host_(std::move(host)) {
  // Requests for paths without a handler are logged too, and the path comes without its query
  // string.
  server_->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    std::scoped_lock lock(mutex_);
    requested_.push_back(request.path);
  });
  // stop() waits for idle keep-alive connections to time out; the engine
  // keeps them open, so a short timeout keeps each test's teardown short.
  server_->set_keep_alive_timeout(1);
  // Folds two kinds of result into one number: a fixed port 8080 gives 8080 when the bind succeeds
  // and -1 when it fails, while port 0 takes the number the system chose.
  port_ = port == 0 ? server_->bind_to_any_port(host_) : (server_->bind_to_port(host_, port) ? port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on " + host_ + ":" + std::to_string(port));
  // The port is already bound here, so a failed bind throws before there is a thread to join. The
  // loop below waits until the server runs, so that stop() has a running server to end.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  // Joined before the members go away, because the handlers and the logger still use the mutex and
  // the containers.
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::serve(const std::string& path, std::string body, std::string content_type) {
  server_->Get(path, [body = std::move(body), content_type = std::move(content_type)](const httplib::Request&,
                                                                                       httplib::Response& response) {
    response.set_content(body, content_type);
  });
}

void LoopbackServer::serve(const std::string& path, std::string body, std::string content_type,
                           std::vector<std::pair<std::string, std::string>> headers) {
  server_->Get(path, [body = std::move(body), content_type = std::move(content_type),
                      headers = std::move(headers)](const httplib::Request&, httplib::Response& response) {
    for (const auto& [name, value] : headers) response.set_header(name, value);
    response.set_content(body, content_type);
  });
}

void LoopbackServer::redirect(const std::string& path, std::string location, std::chrono::milliseconds delay) {
  server_->Get(path, [location = std::move(location), delay](const httplib::Request&, httplib::Response& response) {
    // Holds up only the server thread that answers this request.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    response.status = 302;
    response.set_header("Location", location);
    // Keeps the browser from storing the redirect, so a repeated visit reaches the server and its
    // log again.
    response.set_header("Cache-Control", "no-store");
  });
}

void LoopbackServer::collect(const std::string& path) {
  server_->Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
    {
      // The body is stored before the 204 goes out, so once a page has its answer the getter
      // already shows the body.
      std::scoped_lock lock(mutex_);
      collected_[path].push_back(request.body);
    }
    response.status = 204;
  });
}

std::vector<std::string> LoopbackServer::collected(const std::string& path) const {
  std::scoped_lock lock(mutex_);
  // A lookup with find() adds no entry; a path that received nothing gives an empty list.
  const auto found = collected_.find(path);
  return found == collected_.end() ? std::vector<std::string>{} : found->second;
}

bool LoopbackServer::wait_for_collected(const std::string& path, std::size_t count,
                                        std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The clock is checked before each look, so a zero timeout returns false without looking.
  while (std::chrono::steady_clock::now() < deadline) {
    if (collected(path).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::vector<std::string> LoopbackServer::requested_paths() const {
  std::scoped_lock lock(mutex_);
  return requested_;
}

std::size_t LoopbackServer::request_count(const std::string& path) const {
  std::scoped_lock lock(mutex_);
  return static_cast<std::size_t>(std::ranges::count(requested_, path));
}

// The count is the total since the server started: to wait for one more request after 2 earlier
// ones, pass 3.
bool LoopbackServer::wait_for_request(const std::string& path, std::size_t count,
                                      std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (request_count(path) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace nuvri::testing
