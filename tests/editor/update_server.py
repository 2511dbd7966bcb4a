"""A local HTTPS update server for the update checker's tests, on 127.0.0.1 only, with a plain-HTTP listener beside it.

usage: update_server.py FOLDER PORT PLAIN_PORT

FOLDER holds cert.pem and key.pem (trusted by the system store for the run), untrusted-cert.pem and
untrusted-key.pem (never trusted), and scenario.json, which the tests rewrite before each check. Every
connection reads scenario.json afresh, so a test decides what its next check meets:

  status       the final response's status (200)
  body         the body's text ("")
  encoding     how the body's text is sent: "utf-8" or "utf-16" (with a byte-order mark)
  framing      "length" (Content-Length), "chunked", or "close" (no length; the end of the connection ends it)
  redirects    how many 302 answers come before the final response (0)
  locations    the Location of each 302 answer in turn, as patterns of {next} (the next hop's number), {port}
               and {plainPort}; an empty one sends no Location (["/morvane-pro.json?hop={next}"])
  delay        seconds of silence after the request, before any answer (0)
  stallAfter   body bytes sent before the server falls silent; -1 sends the whole body
  handshake    "trusted", "untrusted" (a certificate outside the store), or "none" (accept, never speak TLS)

The document is served at /morvane-pro.json in any folder. Every request is appended to requests.log as one
JSON line (scheme, method, path, the headers as received). The plain-HTTP listener on PLAIN_PORT serves the
same over plain HTTP and logs each connection as it accepts it, before reading anything (scheme "http",
method empty), so that a client which connects at all shows. The server writes "ready" once both listen.
Silences last at most HOLD_SECONDS, so every connection ends.
"""

import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HOLD_SECONDS = 20
DOCUMENT_PATH = "/morvane-pro.json"

folder = sys.argv[1]
port = int(sys.argv[2])
plain_port = int(sys.argv[3])
log_lock = threading.Lock()


def scenario():
    with open(os.path.join(folder, "scenario.json"), encoding="utf-8") as f:
        return json.load(f)


def tls_context(name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + "cert.pem"), os.path.join(folder, name + "key.pem"))
    return context


contexts = {"trusted": tls_context(""), "untrusted": tls_context("untrusted-")}


def hold():
    time.sleep(HOLD_SECONDS)


def log_seen(entry):
    with log_lock, open(os.path.join(folder, "requests.log"), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def log_request_seen(self):
        log_seen({"scheme": self.server.scheme, "method": self.command, "path": self.path, "headers": self.headers.items()})

    def send_head(self, status, length=None, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def do_GET(self):
        self.log_request_seen()
        plan = scenario()
        url = urlsplit(self.path)
        hop = int(parse_qs(url.query).get("hop", ["0"])[0])

        if not url.path.endswith(DOCUMENT_PATH):
            self.send_head(404, 0)
            return
        if hop < plan.get("redirects", 0):
            locations = plan.get("locations", [DOCUMENT_PATH + "?hop={next}"])
            location = locations[hop % len(locations)].format(next=hop + 1, port=port, plainPort=plain_port)
            self.send_head(302, 0, [("Location", location)] if location else [])
            return
        time.sleep(min(plan.get("delay", 0), HOLD_SECONDS))

        body = plan.get("body", "").encode(plan.get("encoding", "utf-8"))
        framing = plan.get("framing", "length")
        stall_after = plan.get("stallAfter", -1)
        sent = body if stall_after < 0 else body[:stall_after]

        if framing == "chunked":
            self.send_head(plan.get("status", 200), None, [("Transfer-Encoding", "chunked")])
            for start in range(0, len(sent), 1000):
                piece = sent[start:start + 1000]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if stall_after < 0:
                self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_head(plan.get("status", 200), len(body) if framing == "length" else None)
            self.wfile.write(sent)
        self.wfile.flush()
        if stall_after >= 0:
            hold()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    scheme = "https"

    # The handshake happens on the connection's own thread, so a silent client never holds up the others.
    def finish_request(self, request, client_address):
        handshake = scenario().get("handshake", "trusted")
        if handshake == "none":
            hold()
            return
        try:
            connection = contexts[handshake].wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            Handler(connection, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            connection.close()


class PlainServer(ThreadingHTTPServer):
    daemon_threads = True
    scheme = "http"

    def finish_request(self, request, client_address):
        log_seen({"scheme": self.scheme, "method": "", "path": "", "headers": []})
        try:
            super().finish_request(request, client_address)
        except OSError:
            pass


server = Server(("127.0.0.1", port), Handler)
plain_server = PlainServer(("127.0.0.1", plain_port), Handler)
threading.Thread(target=plain_server.serve_forever, daemon=True).start()
with open(os.path.join(folder, "ready"), "w") as f:
    f.write(str(os.getpid()))
server.serve_forever()
