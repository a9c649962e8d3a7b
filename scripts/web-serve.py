#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 with the MIME types and headers it needs.

The game's workers share the wasm memory (SharedArrayBuffer), which a browser allows only on a
cross-origin isolated page: every answer carries Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp. A static host must send the same two headers.

    scripts/web-serve.py [--dir build/web] [--port 8080]   (port 0: any free port)
Prints "Serving Glyphfield at http://127.0.0.1:PORT/" once it listens.
"""
import argparse
import functools
import http.server
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # A rebuilt page is picked up at the next load.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        # A missing remote_config.json, ads.json or update.json is the normal case, not worth a line.
        if args and str(args[1]) == "404" and any(n in str(args[0]) for n in ("remote_config", "ads.json", "update.json")):
            return
        sys.stderr.write("web-serve: %s\n" % (fmt % args))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    print("Serving Glyphfield at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
