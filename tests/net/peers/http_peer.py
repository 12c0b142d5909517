"""A log server for the report sender's tests, on 127.0.0.1 only.

Listens on a free port and prints it on the first line of standard output. Every POST is
answered with --status and goes as one JSON line (path, content type, body) into --events.
Ends by itself after --lifetime seconds.
"""

import argparse
import http.server
import json
import threading

parser = argparse.ArgumentParser()
parser.add_argument("--events", required=True)
parser.add_argument("--status", type=int, default=200)
parser.add_argument("--lifetime", type=float, default=20.0)
args = parser.parse_args()

events = open(args.events, "a", encoding="utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        events.write(json.dumps({"event": "post", "path": self.path,
                                 "content_type": self.headers.get("Content-Type"),
                                 "body": body.decode("utf-8", "replace")}) + "\n")
        events.flush()
        answer = b"not today\n" if args.status >= 400 else b"ok\n"
        self.send_response(args.status)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, format, *values):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Timer(args.lifetime, server.shutdown).start()
server.serve_forever()
