#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1: the page's files, and POST /Log as a log server
that hands the statistics the game posts to the collector (glissade-stats), or prints them
(or appends them to a file)."""

import argparse
import functools
import http.server
import os
import queue
import selectors
import socket
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import webbrowser

HOST = "127.0.0.1"
MAX_POST_BYTES = 1 << 20
# Connections served at once: a page loads a handful of files together, and every one past
# this is told the server is busy, so that requests left half-sent cannot pile up threads.
MAX_HANDLERS = 32
# A silent client is dropped after this many seconds, and a request (its head and body) must
# have come in whole within the second limit, however slowly it trickles.
SOCKET_SECONDS = 10.0
REQUEST_SECONDS = 30.0
# A refused connection is read to its end, or for this long, before it is closed; past this
# many waiting, one is closed at once.
LINGER_SECONDS = 2.0
MAX_LINGERING = 256
BUSY = (b"HTTP/1.0 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
        b"Content-Length: 22\r\nConnection: close\r\n\r\nbusy, try again later\n")
WRITING = threading.Lock()

# Characters a terminal acts on instead of showing, or that turn the order in which the
# rest of a line is shown: the C0 controls, DEL, the C1 controls (U+009B is a one-byte
# CSI), the line and paragraph separators and the bidirectional controls.
_NAMED = {"\n": "\\n", "\t": "\\t", "\r": "\\r"}
_BIDI = {0x061C, 0x200E, 0x200F, 0x2028, 0x2029, *range(0x202A, 0x202F), *range(0x2066, 0x206A)}


def printable(text, keep=""):
    """`text` with every control and bidirectional character shown as an escape (\\n, \\t,
    \\r, \\xNN, \\u{NNNN}), but for the characters in `keep`; the game's engine shows text in
    the same way."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in keep:
            out.append(ch)
        elif ch in _NAMED:
            out.append(_NAMED[ch])
        elif code < 0x20 or code == 0x7F:
            out.append(f"\\x{code:02X}")
        elif 0x80 <= code <= 0x9F or code in _BIDI or 0xD800 <= code <= 0xDFFF:
            out.append(f"\\u{{{code:04X}}}")
        else:
            out.append(ch)
    return "".join(out)


class Server(http.server.ThreadingHTTPServer):
    """At most `max_handlers` connections are served at once, each within its time."""

    daemon_threads = True
    # Connections waiting to be taken up: a page asks for several files at once.
    request_queue_size = 128

    def __init__(self, address, handler, max_handlers, socket_seconds, request_seconds):
        self.slots = threading.BoundedSemaphore(max_handlers)
        self.socket_seconds = socket_seconds
        self.request_seconds = request_seconds
        self.deadlines = {}  # socket -> when its request must have come in whole
        self.cut_off = set()  # sockets whose time ran out: nothing more is said on them
        self.deadlines_lock = threading.Lock()
        self.stopping = threading.Event()
        self.refused = queue.SimpleQueue()
        super().__init__(address, handler)
        self.allowed_origins = allowed_origins(self.server_address[1])
        threading.Thread(target=self.watch_deadlines, daemon=True).start()

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.refuse(request)
            return
        with self.deadlines_lock:
            self.deadlines[request] = time.monotonic() + self.request_seconds
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.connection_done(request)
            self.slots.release()
            raise

    def refuse(self, request):
        """Tells a connection past the limit that the server is busy. The connection is
        closed once the client has finished sending (or after a moment): one closed with
        bytes still coming is reset, and the answer lost with it."""
        try:
            request.setblocking(False)
            request.send(BUSY)
            request.shutdown(socket.SHUT_WR)
        except OSError:
            self.shutdown_request(request)
            return
        self.refused.put(request)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.connection_done(request)
            self.slots.release()

    def request_done(self, request):
        """Ends the request's time limit; False when its time had run out."""
        with self.deadlines_lock:
            self.deadlines.pop(request, None)
            return request not in self.cut_off

    def connection_done(self, request):
        with self.deadlines_lock:
            self.deadlines.pop(request, None)
            self.cut_off.discard(request)

    def handle_error(self, request, client_address):
        # A client that went away, or was cut off, is no fault of the server's.
        if isinstance(sys.exc_info()[1], OSError):
            return
        super().handle_error(request, client_address)

    def watch_deadlines(self):
        # One thread for every connection: a request still coming in when its time is up is
        # cut off, which ends its handler's read; a refused connection is read to its end
        # and closed.
        selector = selectors.DefaultSelector()
        lingering = {}  # refused socket -> when it is closed anyway
        while not self.stopping.is_set():
            while True:
                try:
                    refused = self.refused.get_nowait()
                except queue.Empty:
                    break
                if len(lingering) >= MAX_LINGERING:
                    self.shutdown_request(refused)
                    continue
                lingering[refused] = time.monotonic() + LINGER_SECONDS
                selector.register(refused, selectors.EVENT_READ)
            if lingering:
                ready = [key.fileobj for key, _ in selector.select(0.1)]
            else:
                self.stopping.wait(0.1)
                ready = []
            now = time.monotonic()
            for s in ready:
                try:
                    more = s.recv(65536)
                except BlockingIOError:
                    continue
                except OSError:
                    more = b""
                if not more:
                    lingering[s] = now
            for s in [s for s, until in lingering.items() if until <= now]:
                del lingering[s]
                selector.unregister(s)
                s.close()
            with self.deadlines_lock:
                late = [s for s, deadline in self.deadlines.items() if deadline <= now]
                for s in late:
                    del self.deadlines[s]
                    self.cut_off.add(s)
            for s in late:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def server_close(self):
        self.stopping.set()
        super().server_close()


def allowed_origins(port):
    """The origins of the page this server serves: its address, by number or by name."""
    origins = set()
    for host in (HOST, "localhost"):
        origins.add(f"http://{host}:{port}")
        if port == 80:
            origins.add(f"http://{host}")
    return origins


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def __init__(self, *args, log_file=None, collector=None, **kwargs):
        self.log_file = log_file
        self.collector = collector
        super().__init__(*args, **kwargs)

    def setup(self):
        self.timeout = self.server.socket_seconds
        super().setup()

    def end_headers(self):
        # A rebuilt game is what a reload shows.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def request_read(self):
        """The request is in whole: from here on only the answer takes time. False when its
        time ran out first, and nothing is to be answered."""
        return self.server.request_done(self.connection)

    def bad_path(self):
        """Whether the path names no file that could be served: a NUL, a control character
        or bytes that are not UTF-8 once its escapes are undone."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        try:
            unquoted = urllib.parse.unquote(path, errors="strict")
        except UnicodeDecodeError:
            return True
        return any(ord(ch) < 0x20 or 0x7F <= ord(ch) <= 0x9F for ch in unquoted)

    def do_GET(self):
        if not self.request_read():
            return
        if self.bad_path():
            self.send_error(400, "no such path can be served")
            return
        super().do_GET()

    def do_HEAD(self):
        if not self.request_read():
            return
        if self.bad_path():
            self.send_error(400, "no such path can be served")
            return
        super().do_HEAD()

    def do_POST(self):
        if self.path != "/Log":
            if self.request_read():
                self.send_error(404, "only /Log takes posts")
            return
        # Only the game's own page posts here: any other site open in the browser could post
        # too, as the browser asks no leave for such a post. The Host header is the
        # sender's to choose (a name that it points at this address is enough), so the
        # origin is held against the address actually served.
        origin = self.headers.get("Origin")
        if origin is not None and origin not in self.server.allowed_origins:
            if self.request_read():
                self.send_error(403, "posts come from the game's page only")
            return
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_POST_BYTES:
            if self.request_read():
                self.send_error(413, "a statistics post is at most 1 MiB")
            return
        try:
            raw = self.rfile.read(length)
        except OSError:
            raw = b""  # the sender went silent
        # Cut short, or its time ran out: nothing of it is taken.
        if not self.request_read() or len(raw) < length:
            self.close_connection = True
            return
        if self.log_file or not self.collector:
            # Control and bidirectional characters (a terminal's escapes among them) are
            # shown, not sent on; the post's own lines and tabs stay its layout.
            body = printable(raw.decode("utf-8", errors="replace"), keep="\n\t")
            with WRITING:  # posts come in on several threads; one is written at a time
                if self.log_file:
                    with open(self.log_file, "a", encoding="utf-8") as out:
                        out.write(body.rstrip("\n") + "\n\n")
                else:
                    print("statistics posted to /Log:\n" + body, flush=True)
        if self.collector:
            self.forward(raw)
            return
        self.send_response(204)
        self.end_headers()

    def forward(self, raw):
        """Hands the post, as it came, to the collector, and its answer to the page."""
        request = urllib.request.Request(
            self.collector + "/Log", data=raw, method="POST",
            headers={"Content-Type": self.headers.get("Content-Type", "")})
        try:
            with urllib.request.urlopen(request, timeout=SOCKET_SECONDS) as answer:
                status, reason = answer.status, ""
        except urllib.error.HTTPError as e:
            status = e.code
            reason = e.read(1024).decode("utf-8", errors="replace").strip()
        except (OSError, ValueError):
            status, reason = 503, "the statistics collector cannot be reached"
        if status == 204:
            self.send_response(204)
            self.end_headers()
        else:
            # The reason goes in the body: the status line takes Latin-1 only.
            self.send_error(status, explain=printable(reason.splitlines()[0] if reason else ""))

    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write("%s - - [%s] %s\n" % (self.address_string(),
                                                   self.log_date_time_string(),
                                                   printable(format % args)))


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
    parser.add_argument("--collector",
                        help="hand the posts to this glissade-stats (http://127.0.0.1:PORT) "
                             "and give the page its answer; with --log-file, also append them")
    parser.add_argument("--open", action="store_true", help="open the page in a browser")
    parser.add_argument("--verbose", action="store_true", help="print every request")
    parser.add_argument("--max-connections", type=int, default=MAX_HANDLERS,
                        help=f"connections served at once (default {MAX_HANDLERS})")
    parser.add_argument("--request-seconds", type=float, default=REQUEST_SECONDS,
                        help="time a request has to come in whole "
                             f"(default {REQUEST_SECONDS:.0f})")
    args = parser.parse_args()
    if args.max_connections < 1 or not args.request_seconds > 0:
        sys.exit("web-server: --max-connections and --request-seconds must be above 0")

    collector = args.collector.rstrip("/") if args.collector else None
    if collector and not collector.startswith(("http://127.0.0.1:", "http://localhost:")):
        sys.exit("web-server: --collector is a collector on this machine, http://127.0.0.1:PORT")
    handler = functools.partial(Handler, directory=os.path.abspath(args.root),
                                log_file=args.log_file, collector=collector)
    try:
        server = Server((HOST, args.port), handler, args.max_connections,
                        min(SOCKET_SECONDS, args.request_seconds), args.request_seconds)
    except OSError as e:
        sys.exit(f"web-server: cannot listen on {HOST}:{args.port}: {e.strerror}")
    server.verbose = args.verbose
    url = f"http://{HOST}:{server.server_address[1]}/"
    print(f"Glissade is served at {url}  (Ctrl+C stops)", flush=True)
    if args.open:
        threading.Thread(target=open_browser, args=(url,), daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
