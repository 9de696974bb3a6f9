#!/usr/bin/env python3
"""The network as scripts/check-packages gives it to the installed program: a
proxy on loopback, named to the program the way any program on the system is
told of one (the http_proxy and https_proxy variables, which the system's
network library reads). It prints every request line it gets, so the check
sees the web view go out for its start page:

- an https start page is asked for with CONNECT <host>:443; its page cannot
  be had here (no certificate for the service's host is trusted), so the
  tunnel is refused;
- an http start page is answered with a page whose load event asks for
  /loaded on the same origin, which is answered empty.

Usage: network_stand_in.py <file to write the chosen port to>
"""
import http.server
import sys
import urllib.parse

PAGE = (b"<!doctype html><title>Sign in</title><p>sign in</p>"
        b"<script>addEventListener('load', () => fetch('/loaded'));</script>")


class StandIn(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def handle_one_request(self):
        try:
            super().handle_one_request()
        finally:
            if self.requestline:
                print(self.requestline, flush=True)

    def do_CONNECT(self):
        self.answer(502)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path == "/loaded":
            self.answer(204)
        else:
            self.answer(200, PAGE, "text/html; charset=utf-8")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), StandIn)
    with open(sys.argv[1], "w") as port_file:
        port_file.write(str(server.server_address[1]))
    server.serve_forever()


if __name__ == "__main__":
    main()
