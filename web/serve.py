#!/usr/bin/env python3
"""Serves the built page (build/web/site) on 127.0.0.1:PORT the way a host should: the
module as application/wasm, the manifest as such, and the page, its script and the
offline worker never kept stale by the browser's HTTP cache (the worker holds the
offline copy). Usage: serve.py SITE PORT"""
import functools
import http.server
import sys

NO_CACHE = {"/", "/index.html", "/sw.js", "/app.js", "/manifest.webmanifest"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # A request too broken to parse is answered before it has a path.
        path = getattr(self, "path", "").split("?", 1)[0]
        self.send_header("Cache-Control", "no-cache" if path in NO_CACHE else "max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {site} on http://127.0.0.1:{port}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
