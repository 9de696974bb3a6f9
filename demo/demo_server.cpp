// A loopback stand-in for the remote service: serves the sign-in page at
// /login so the shell can be run and looked at without the real service.
//   nuvri_demo_server [port]
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "login_html.h"

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 8080;
  const std::string page(reinterpret_cast<const char*>(nuvri::embedded::login_html.data()),
                         nuvri::embedded::login_html.size());
  httplib::Server server;
  server.Get("/login", [&page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  server.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/login"); });
  // Address reuse only: the library's default also shares the port with any
  // other socket that asks for it, and then two servers answer on one port.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // Bound before the ready line is printed: whoever starts the server reads
  // that line to know the port is its own, and end of output to know it is not.
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "nuvri_demo_server: cannot listen on 127.0.0.1:%d: the port is taken or not allowed\n", port);
    return 1;
  }
  std::printf("demo service on http://127.0.0.1:%d/login\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
