"""A real HTTPS peer on 127.0.0.1 for the tests: serves a few fixed answers with the certificate
and key it is given, prints the port it took (the one it is given, or any free one), and runs until it is stopped.

    /          200 with a short page
    /missing   404
    /moved     302 to another site (an answer: the site is up)
    /endless   200 with a body that never ends
    /silent    never answers
"""

import http.server
import ssl
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/silent":
            time.sleep(3600)
            return
        if self.path == "/endless":
            self.send_response(200)
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"x" * 4096)
            except OSError:
                return
        answers = {
            "/": (200, b"<html>busline test peer</html>"),
            "/missing": (404, b"not here"),
            "/moved": (302, b""),
        }
        status, body = answers.get(self.path, (404, b"not here"))
        self.send_response(status)
        if status == 302:
            self.send_header("Location", "https://127.0.0.1:9/elsewhere")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def log_message(self, *args):
        pass


def main():
    certificate, key = sys.argv[1], sys.argv[2]
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with its parent: the test closes the pipe it reads the port from.
    sys.stdin.read()


main()
