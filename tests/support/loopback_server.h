#pragma once
// An HTTP server on 127.0.0.1 for fixture pages; records what it was asked for.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace nuvri::testing {

class LoopbackServer {
 public:
  // Port 0 picks a free port. Any address of 127.0.0.0/8 is loopback, so a
  // second server on 127.0.0.2 stands for another host.
  explicit LoopbackServer(int port = 0, std::string host = "127.0.0.1");
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://" + host_ + ":" + std::to_string(port_); }

  // Serves body as text/html (or the given type) at path.
  void serve(const std::string& path, std::string body, std::string content_type = "text/html; charset=utf-8");
  // As serve(), with further response headers (Content-Disposition, say).
  void serve(const std::string& path, std::string body, std::string content_type,
             std::vector<std::pair<std::string, std::string>> headers);
  // Answers GET `path` with 302 Found to `location`, after `delay` (an answer
  // that takes its time, as a slow site's would).
  void redirect(const std::string& path, std::string location,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Keeps the bodies of POSTs to `path` (a page's beacons), answered 204.
  void collect(const std::string& path);
  std::vector<std::string> collected(const std::string& path) const;
  bool wait_for_collected(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const;

  std::vector<std::string> requested_paths() const;
  std::size_t request_count(const std::string& path) const;
  bool wait_for_request(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requested_;
  std::map<std::string, std::vector<std::string>> collected_;
};

}  // namespace nuvri::testing
