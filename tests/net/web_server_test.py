"""scripts/web-server.py as a page and a stranger meet it: the real server started on
127.0.0.1 for each case, spoken to over sockets.

Run by ctest: web_server_test.py SERVER COLLECTOR (the script's path, and glissade-stats).
"""

import os
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

SERVER = None  # the script, from the command line
COLLECTOR = None  # glissade-stats, from the command line

# Every wait is for the event itself; this only keeps a broken server from hanging the run.
SAFETY_SECONDS = 60


class RunningServer:
    """The server on a free port of 127.0.0.1, with a page to serve and its output kept."""

    def __init__(self, *extra, log_file=True):
        self.folder = tempfile.TemporaryDirectory()
        root = os.path.join(self.folder.name, "site")
        os.mkdir(root)
        with open(os.path.join(root, "index.html"), "w", encoding="utf-8") as page:
            page.write("<!doctype html><title>Glissade</title>")
        self.posts = os.path.join(self.folder.name, "posts.txt")
        self.errors = open(os.path.join(self.folder.name, "stderr.txt"), "w+", encoding="utf-8")
        arguments = [sys.executable, SERVER, "--root", root, "--port", "0", *extra]
        if log_file:
            arguments += ["--log-file", self.posts]
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=self.errors,
                                        text=True, encoding="utf-8", errors="replace")
        line = self.process.stdout.readline()
        if "served at http://127.0.0.1:" not in line:
            raise AssertionError(f"the server did not start: {line!r}")
        self.port = int(line.split("served at http://127.0.0.1:")[1].split("/")[0])

    def connect(self):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=SAFETY_SECONDS)
        return s

    def request(self, raw):
        """Sends `raw` whole and gives the status and body of the answer."""
        with self.connect() as s:
            s.sendall(raw)
            answer = read_all(s)
        head, _, body = answer.partition(b"\r\n\r\n")
        status = int(head.split(b" ", 2)[1]) if head.startswith(b"HTTP/") else None
        return status, body

    def get(self, path):
        return self.request(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{self.port}\r\n"
                            "Connection: close\r\n\r\n".encode("latin-1"))

    def post(self, body, origin=None, host=None):
        headers = f"POST /Log HTTP/1.1\r\nHost: {host or f'127.0.0.1:{self.port}'}\r\n"
        if origin is not None:
            headers += f"Origin: {origin}\r\n"
        headers += f"Content-Type: text/plain\r\nContent-Length: {len(body)}\r\n\r\n"
        return self.request(headers.encode("latin-1") + body)

    def threads(self):
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("Threads:"):
                    return int(line.split()[1])
        raise AssertionError("no thread count")

    def stderr(self):
        self.errors.flush()
        self.errors.seek(0)
        return self.errors.read()

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.errors.close()
        self.folder.cleanup()


def read_all(s):
    """Everything the server says until it closes the connection."""
    data = b""
    while True:
        try:
            chunk = s.recv(65536)
        except ConnectionResetError:
            return data
        if not chunk:
            return data
        data += chunk


class WebServerTest(unittest.TestCase):
    def start(self, *extra, log_file=True):
        server = RunningServer(*extra, log_file=log_file)
        self.addCleanup(server.stop)
        return server

    def test_half_sent_requests_hold_neither_threads_nor_the_server(self):
        server = self.start("--max-connections", "8", "--request-seconds", "5")
        held = []
        for i in range(100):
            s = server.connect()
            # The head is never finished: no blank line, or a first byte and no more.
            s.sendall(b"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n" if i % 2 else b"G")
            held.append(s)
        # Past the eight served at once, every connection is told the server is busy, the
        # last one too: by then every other has been taken up.
        self.assertTrue(read_all(held[-1]).startswith(b"HTTP/1.0 503 "))
        self.assertLessEqual(server.threads(), 8 + 2)  # the handlers, the main and a watcher
        # A page asking now is told so at once.
        self.assertEqual(server.get("/index.html")[0], 503)
        # The eight are dropped when their time is up, answered with nothing.
        answers = [read_all(s) for s in held[:-1]]
        self.assertEqual([a for a in answers if not a.startswith(b"HTTP/1.0 503 ")], [b""] * 8)
        for s in held:
            s.close()
        # The server answers as before.
        self.assertEqual(server.get("/index.html"), (200, b"<!doctype html><title>Glissade</title>"))
        self.assertNotIn("Traceback", server.stderr())

    def test_a_post_is_taken_from_the_served_address_only(self):
        server = self.start()
        port = server.port
        cases = [
            # (Origin, Host, status)
            (None, None, 204),  # a tool on this machine, not a browser
            (f"http://127.0.0.1:{port}", None, 204),
            (f"http://localhost:{port}", f"localhost:{port}", 204),
            # a page elsewhere, and one whose name was pointed at this address (its Host
            # header says the same name as its origin)
            ("http://evil.example", None, 403),
            (f"http://evil.example:{port}", f"evil.example:{port}", 403),
            (f"http://127.0.0.1:{port + 1 if port < 65535 else port - 1}", None, 403),
            (f"https://127.0.0.1:{port}", None, 403),
            (f"http://127.0.0.1:{port}.evil.example", f"127.0.0.1:{port}.evil.example", 403),
            ("null", None, 403),
            ("", None, 403),
        ]
        taken = []
        for n, (origin, host, status) in enumerate(cases):
            body = f"post {n}\n".encode()
            self.assertEqual(server.post(body, origin, host)[0], status, (origin, host))
            if status == 204:
                taken.append(f"post {n}")
        with open(server.posts, encoding="utf-8") as posts:
            self.assertEqual(posts.read().split(), " ".join(taken).split())

    def test_control_and_bidirectional_characters_are_shown_escaped(self):
        hostile = ("level: \x1b]0;owned\x07\x1b[2J\r\u009b31m\u202egpj.exe\u2066\u200f\u061c"
                   "\u2028\x7f\x00 \u00e9t\u00e9 \u2605\n\tkept\n")
        shown = ("level: \\x1B]0;owned\\x07\\x1B[2J\\r\\u{009B}31m\\u{202E}gpj.exe\\u{2066}"
                 "\\u{200F}\\u{061C}\\u{2028}\\x7F\\x00 \u00e9t\u00e9 \u2605\n\tkept")
        # Printed on the console...
        server = self.start(log_file=False)
        self.assertEqual(server.post(hostile.encode("utf-8"))[0], 204)
        lines = []
        while not lines or lines[-1] != "\tkept\n":
            line = server.process.stdout.readline()
            self.assertNotEqual(line, "", "the server stopped printing")
            lines.append(line)
        self.assertEqual(lines, ["statistics posted to /Log:\n", shown.split("\n")[0] + "\n",
                                 "\tkept\n"])
        # ...and written to the log file alike.
        logged = self.start()
        self.assertEqual(logged.post(hostile.encode("utf-8"))[0], 204)
        with open(logged.posts, encoding="utf-8") as posts:
            self.assertEqual(posts.read(), shown + "\n\n")

    def test_the_request_log_is_shown_escaped(self):
        server = self.start("--verbose")
        self.assertEqual(server.get("/%E2%80%AEgpj.exe%1B[2J")[0], 400)
        # raw bytes outside ASCII are no path either
        self.assertEqual(server.get("/\u202egpj.exe".encode("utf-8").decode("latin-1"))[0], 400)
        self.assertEqual(server.get("/index.html")[0], 200)  # the log is written before it
        log = server.stderr()
        self.assertNotIn("\u202e", log)
        self.assertNotIn("\x1b", log)
        self.assertIn("GET /index.html", log)

    def test_a_path_that_names_no_file_is_a_bad_request(self):
        server = self.start()
        cases = [
            ("/index.html%00", 400),
            ("/index%00.html", 400),
            ("/%00", 400),
            ("/%1b[2J", 400),
            ("/%7f", 400),
            ("/%c2%9b", 400),  # a C1 control in UTF-8
            ("/%ff%fe", 400),  # no UTF-8
            ("/index.html?q=%00", 200),  # the query names no file
            ("/index.html", 200),
            ("/missing.html", 404),
            ("/../../../../etc/passwd", 404),
        ]
        for path, status in cases:
            self.assertEqual(server.get(path)[0], status, path)
        # A HEAD too, and the server goes on without a traceback.
        self.assertEqual(server.request(
            f"HEAD /index.html%00 HTTP/1.0\r\nHost: 127.0.0.1:{server.port}\r\n\r\n".encode())[0],
            400)
        self.assertEqual(server.get("/")[0], 200)
        self.assertNotIn("Traceback", server.stderr())

    def test_a_post_cut_short_is_not_taken(self):
        server = self.start("--request-seconds", "1")
        with server.connect() as s:
            s.sendall(f"POST /Log HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n"
                      "Content-Length: 100\r\n\r\nhalf".encode())
            self.assertEqual(read_all(s), b"")  # dropped when its time is up
        self.assertEqual(server.post(b"whole\n")[0], 204)
        with open(server.posts, encoding="utf-8") as posts:
            self.assertEqual(posts.read(), "whole\n\n")

    def test_posts_go_to_the_collector_and_the_page_gets_its_answer(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        collector = subprocess.Popen(
            [COLLECTOR, "serve", "--db", "sqlite:" + os.path.join(folder.name, "stats.db"),
             "--listen", "127.0.0.1:0"], stdout=subprocess.PIPE, text=True)
        self.addCleanup(collector.wait)
        self.addCleanup(collector.kill)
        line = collector.stdout.readline()
        collector.stdout.close()
        self.assertIn("http://127.0.0.1:", line)
        url = "http://127.0.0.1:" + line.split("http://127.0.0.1:")[1].split("/")[0]
        server = self.start("--collector", url, log_file=False)
        post = ("_Device, Browser\n_AppVersion, 0.1.0\n"
                "_User, 0d6e8f3a-5b1c-4e2d-9f00-1a2b3c4d5e6f\n'first-flick', 1, 1, 3, 3\n")
        self.assertEqual(server.post(post.encode())[0], 204)
        # The collector's refusal, and its reason, reach the page.
        status, body = server.post("'caf\u00e9' twice\n".encode())
        self.assertEqual(status, 400)
        self.assertIn(b"line 1", body)
        with urllib.request.urlopen(url + "/report.csv", timeout=SAFETY_SECONDS) as report:
            self.assertIn("\n1,first-flick,First Flick,1,1,1,", report.read().decode())
        # With the collector gone, the page hears that the statistics could not be kept.
        collector.kill()
        collector.wait()
        self.assertEqual(server.post(post.encode())[0], 503)
        self.assertNotIn("Traceback", server.stderr())


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: web_server_test.py SERVER COLLECTOR [unittest arguments]")
    SERVER = os.path.abspath(sys.argv[1])
    COLLECTOR = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
