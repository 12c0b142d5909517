"""A mail submission server for the report sender's tests, on 127.0.0.1 only.

Listens on a free port and prints it on the first line of standard output. With --cert it
offers STARTTLS and requires it before anything else; without, it offers none. AUTH LOGIN
and PLAIN take only --account/--password. Every login, sender, recipient and mail it sees
goes as one JSON line into --events. Each mail's data is answered after --data-delay
seconds, as a busy server would. Ends by itself after --lifetime seconds.
"""

import argparse
import asyncio
import email
import email.policy
import json
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--events", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--account", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--lifetime", type=float, default=20.0)
parser.add_argument("--data-delay", type=float, default=0.0)
args = parser.parse_args()

events = open(args.events, "a", encoding="utf-8")


def record(**event):
    events.write(json.dumps(event) + "\n")
    events.flush()


def text(value):
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (
        isinstance(auth_data, LoginPassword)
        and text(auth_data.login) == args.account
        and text(auth_data.password) == args.password
    )
    record(event="auth", mechanism=mechanism, login=text(getattr(auth_data, "login", b"")),
           ok=ok, tls=session.ssl is not None)
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_MAIL(self, server, session, envelope, address, options):
        record(event="mail", address=address, tls=session.ssl is not None,
               authenticated=bool(session.authenticated))
        envelope.mail_from = address
        envelope.mail_options.extend(options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        record(event="rcpt", address=address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content or envelope.content,
                                           policy=email.policy.default)
        record(event="data", mail_from=envelope.mail_from, rcpt_tos=envelope.rcpt_tos,
               subject=str(message["subject"]), header_from=str(message["from"]),
               header_to=str(message["to"]), content_type=message.get_content_type(),
               charset=message.get_content_charset(), body=message.get_content().replace("\r\n", "\n"),
               headers=[name.lower() for name in message.keys()])
        await asyncio.sleep(args.data_delay)
        return "250 Message accepted"


async def main():
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    loop = asyncio.get_running_loop()

    def connection():
        return SMTP(Handler(), hostname="peer.test", tls_context=context,
                    require_starttls=context is not None, auth_required=True,
                    auth_require_tls=context is not None, authenticator=authenticate,
                    timeout=args.lifetime, loop=loop)

    server = await loop.create_server(connection, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.sleep(args.lifetime)
    server.close()


try:
    asyncio.run(main())
except KeyboardInterrupt:
    sys.exit(0)
