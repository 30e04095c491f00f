#!/usr/bin/env python3
"""Serves the web build (on localhost unless an address is given): the right types for WebAssembly, and the compressed copy of a
file (name.gz, written by the build) to browsers that accept gzip. GET /.sent answers the bytes of
the bodies sent so far, which the browser test reads to measure what a first start downloads."""
import email.utils
import functools
import http.server
import os
import socket
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                             ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"})

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        gz = path + ".gz"
        compressed = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz)
        try:
            f = open(gz if compressed else path, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(f.fileno())
        # A strong validator: a file rewritten within the same second as the last copy still gets
        # a new tag, so a revalidating service worker never keeps the old bytes of a new version.
        tag = '"%x-%x%s"' % (stat.st_size, stat.st_mtime_ns, "-gz" if compressed else "")
        if self.unchanged(tag, stat.st_mtime):
            f.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("ETag", tag)
        self.end_headers()
        return f

    def unchanged(self, tag, mtime):
        asked = self.headers.get("If-None-Match")
        if asked:
            return tag in [t.strip() for t in asked.split(",")]
        since = self.headers.get("If-Modified-Since")
        if not since:
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False

    def do_GET(self):
        if self.path == "/.sent":
            body = str(self.server.sent).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def copyfile(self, source, outputfile):
        while chunk := source.read(1 << 16):
            outputfile.write(chunk)
            with self.server.lock:
                self.server.sent += len(chunk)

    def end_headers(self):
        if not self._headers_buffer or b"Cache-Control" not in b"".join(self._headers_buffer):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def network_address():
    """The address other machines on the network reach this one by (no packet is sent)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("10.255.255.255", 1))
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    if len(sys.argv) < 2 or len(sys.argv) > 4:
        sys.exit("usage: serve.py FOLDER [PORT [ADDRESS]]   (ADDRESS 0.0.0.0 serves the whole network)")
    root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    host = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    handler = functools.partial(Handler, directory=root)
    try:
        server = http.server.ThreadingHTTPServer((host, port), handler)
    except OSError as e:
        sys.exit("serve.py: cannot listen on %s port %d: %s" % (host, port, e.strerror))
    server.sent = 0
    server.lock = threading.Lock()
    port = server.server_address[1]
    print("http://localhost:%d/" % port, flush=True)
    if host not in ("127.0.0.1", "localhost", "::1"):
        shown = network_address() if host in ("0.0.0.0", "") else host
        if shown:
            print("on the network: http://%s:%d/ (over plain http from another machine the browser "
                  "installs no service worker: no offline start there)" % (shown, port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
