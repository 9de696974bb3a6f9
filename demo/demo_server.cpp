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
  std::printf("demo service on http://127.0.0.1:%d/login\n", port);
  std::fflush(stdout);
  if (!server.listen("127.0.0.1", port)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  return 0;
}
