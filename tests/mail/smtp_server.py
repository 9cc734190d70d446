"""A local SMTP server for the e-mail tests (Debian's python3-aiosmtpd).

Writes every message it accepts to OUT/<n>.eml, first line "X-Envelope-To:".
Options: --port P (0: a free one), --cert/--key for STARTTLS (then required),
--tls for TLS from the first byte, --user/--password for AUTH (required),
--refuse ADDRESS (answered 550), --delay SECONDS before each answer to DATA.
Prints "READY <port>" once it listens.
"""
import argparse
import asyncio
import os
import signal
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--tls", action="store_true")
    ap.add_argument("--user")
    ap.add_argument("--password")
    ap.add_argument("--refuse", action="append", default=[])
    ap.add_argument("--delay", type=float, default=0.0)
    a = ap.parse_args()

    port = a.port
    if port == 0:
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()

    lock = threading.Lock()
    counter = [0]

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower() in [r.lower() for r in a.refuse]:
                return "550 5.1.1 Mailbox unavailable: destinatario recusado"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if a.delay:
                await asyncio.sleep(a.delay)
            with lock:
                counter[0] += 1
                n = counter[0]
                # Numbered past what an earlier run of the server left.
                while os.path.exists(os.path.join(a.out, "%05d.eml" % n)):
                    n += 1
                    counter[0] = n
                tmp = os.path.join(a.out, "%05d.tmp" % n)
                with open(tmp, "wb") as f:
                    f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
                    f.write(envelope.content)
                os.rename(tmp, os.path.join(a.out, "%05d.eml" % n))
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == a.user
              and auth_data.password.decode() == a.password)
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    ctx = None
    if a.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
    if ctx is not None and not a.tls:
        kwargs["tls_context"] = ctx
        kwargs["require_starttls"] = True
    if a.user:
        kwargs["authenticator"] = authenticator
        kwargs["auth_required"] = True
        kwargs["auth_require_tls"] = True
    controller = Controller(Handler(), hostname="127.0.0.1", port=port,
                            ssl_context=ctx if a.tls else None,
                            server_hostname="localhost", **kwargs)
    controller.start()
    print("READY %d" % port, flush=True)

    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    signal.signal(signal.SIGINT, lambda *_: done.set())
    while not done.is_set() and not sys.stdin.closed:
        done.wait(0.2)
    controller.stop()


if __name__ == "__main__":
    main()
