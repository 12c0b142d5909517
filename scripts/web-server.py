#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1: the page's files, and POST /Log as a log server
that prints (or appends to a file) the statistics the game posts."""

import argparse
import functools
import http.server
import re
import subprocess
import sys
import threading
import webbrowser

MAX_POST_BYTES = 1 << 20
CONTROL = re.compile(r"[\x00-\x08\x0b-\x1f\x7f]")
WRITING = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def __init__(self, *args, log_file=None, **kwargs):
        self.log_file = log_file
        super().__init__(*args, **kwargs)

    def end_headers(self):
        # A rebuilt game is what a reload shows.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_POST(self):
        if self.path != "/Log":
            self.send_error(404, "only /Log takes posts")
            return
        # Only the game's own page posts here: any other site open in the browser could post
        # too, as the browser asks no leave for such a post.
        origin = self.headers.get("Origin")
        if origin is not None and origin != "http://" + self.headers.get("Host", ""):
            self.send_error(403, "posts come from the game's page only")
            return
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_POST_BYTES:
            self.send_error(413, "a statistics post is at most 1 MiB")
            return
        body = self.rfile.read(length).decode("utf-8", errors="replace")
        # Control characters (a terminal's escapes among them) are shown, not sent on.
        body = CONTROL.sub(lambda m: f"\\x{ord(m.group()):02x}", body)
        with WRITING:  # posts come in on several threads; one is written at a time
            if self.log_file:
                with open(self.log_file, "a", encoding="utf-8") as out:
                    out.write(body.rstrip("\n") + "\n\n")
            else:
                print("statistics posted to /Log:\n" + body, flush=True)
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def open_browser(url):
    try:
        if webbrowser.open(url):
            return
    except webbrowser.Error:
        pass
    try:
        subprocess.Popen(["xdg-open", url], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError:
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the folder with index.html")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free one")
    parser.add_argument("--log-file", help="append the posts here instead of printing them")
    parser.add_argument("--open", action="store_true", help="open the page in a browser")
    parser.add_argument("--verbose", action="store_true", help="print every request")
    args = parser.parse_args()

    handler = functools.partial(Handler, directory=args.root, log_file=args.log_file)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"web-server: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    server.verbose = args.verbose
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"Glissade is served at {url}  (Ctrl+C stops)", flush=True)
    if args.open:
        threading.Thread(target=open_browser, args=(url,), daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
