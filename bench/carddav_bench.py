#!/usr/bin/env python3
"""The CardDAV export against its floor: 10,000 contacts from Radicale on
loopback (TLS with a certificate authority made here, htpasswd sign-in),
read and written as `qqfriends-extract --carddav` does (bench/bench_carddav,
which adds that authority for itself), against curl sending the same REPORT
addressbook-query and writing the answer to a file (the server's and the
network's share). Prints the medians, the ratio, and the export's peak memory
against the answer's size.

    carddav_bench.py BUILD_DIR [--contacts N] [--runs N]
"""

import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

QUERY = b"""<?xml version="1.0" encoding="utf-8"?>
<C:addressbook-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
<D:prop><D:getetag/><C:address-data/></D:prop>
<C:filter/>
</C:addressbook-query>
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_measured(argv, env=None):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed: {err.decode(errors='replace')}")
    return seconds, usage.ru_maxrss * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--contacts", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--format", default="xlsx", choices=["xls", "xlsx", "vcf"])
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        book = os.path.join(work, "storage", "collection-root", "u", "contacts")
        os.makedirs(book)
        with open(os.path.join(book, ".Radicale.props"), "w") as f:
            f.write('{"tag": "VADDRESSBOOK", "D:displayname": "联系人"}')
        for i in range(args.contacts):
            with open(os.path.join(book, f"c{i}.vcf"), "w", newline="") as f:
                f.write(f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c{i}\r\nFN:好友{i}\r\n"
                        f"N:;好友{i};;;\r\nEMAIL:{10000000 + i}@qq.com\r\n"
                        f"CATEGORIES:分组{i % 20}\r\nEND:VCARD\r\n")
        # A second account with one card: the process's own memory without
        # the answer (Qt, TLS, the workbook writer).
        tiny = os.path.join(work, "storage", "collection-root", "v", "contacts")
        os.makedirs(tiny)
        with open(os.path.join(tiny, ".Radicale.props"), "w") as f:
            f.write('{"tag": "VADDRESSBOOK"}')
        with open(os.path.join(tiny, "c.vcf"), "w", newline="") as f:
            f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c\r\nFN:一\r\n"
                    "EMAIL:10000000@qq.com\r\nEND:VCARD\r\n")
        port = free_port()
        ca, key, cert = (os.path.join(work, n) for n in ("ca.pem", "server.key", "server.pem"))
        quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        subprocess.run(["openssl", "req", "-x509", *ec, "-keyout", os.path.join(work, "ca.key"),
                        "-out", ca, "-days", "2", "-subj", "/CN=bench CA",
                        "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign"], **quiet)
        subprocess.run(["openssl", "req", *ec, "-keyout", key, "-out", cert + ".csr",
                        "-subj", "/CN=bench"], **quiet)
        with open(cert + ".ext", "w") as f:
            f.write("subjectAltName=IP:127.0.0.1\n")
        subprocess.run(["openssl", "x509", "-req", "-in", cert + ".csr", "-CA", ca,
                        "-CAkey", os.path.join(work, "ca.key"), "-CAcreateserial", "-days", "2",
                        "-out", cert, "-extfile", cert + ".ext"], **quiet)
        with open(os.path.join(work, "users"), "w") as f:
            f.write("u:abcdefghijklmnop\nv:abcdefghijklmnop\n")
        with open(os.path.join(work, "config"), "w") as f:
            f.write(f"[server]\nhosts = 127.0.0.1:{port}\nssl = True\ncertificate = {cert}\n"
                    f"key = {key}\n[auth]\ntype = htpasswd\nhtpasswd_filename = {work}/users\n"
                    "htpasswd_encryption = plain\ndelay = 0\n"
                    f"[storage]\nfilesystem_folder = {work}/storage\n[web]\ntype = none\n"
                    "[logging]\nlevel = error\n")
        server = subprocess.Popen(["radicale", "--config", os.path.join(work, "config")])
        try:
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", port), 0.2).close()
                    break
                except OSError:
                    time.sleep(0.1)
            url = f"https://127.0.0.1:{port}/u/contacts/"
            answer = os.path.join(work, "answer.xml")
            with open(os.path.join(work, "query.xml"), "wb") as f:
                f.write(QUERY)
            curl = ["curl", "-sS", "-f", "--cacert", ca, "-u", "u:abcdefghijklmnop",
                    "-X", "REPORT", "-H", "Depth: 1",
                    "-H", "Content-Type: application/xml; charset=utf-8",
                    "--data-binary", "@" + os.path.join(work, "query.xml"), "-o", answer, url]
            out = os.path.join(work, "out")
            os.mkdir(out)
            env = dict(os.environ, QQFRIENDS_CARDDAV_CODE="abcdefghijklmnop")
            # From the service's address: the discovery is part of the work.
            ours = [os.path.join(args.build, "bench", "bench_carddav"),
                    f"https://127.0.0.1:{port}/", "u", ca, out, args.format]
            run_measured(curl)  # the server's cache, once
            curl_times, tool_times, peaks = [], [], []
            for _ in range(args.runs):
                curl_times.append(run_measured(curl)[0])
                seconds, peak = run_measured(ours, env)
                tool_times.append(seconds)
                peaks.append(peak)
            baseline = min(run_measured(ours[:2] + ["v"] + ours[3:], env)[1]
                           for _ in range(3))
            size = os.path.getsize(answer)
            c, t = statistics.median(curl_times), statistics.median(tool_times)
            print(f"contacts {args.contacts}, answer {size / 1e6:.2f} MB")
            print(f"curl REPORT to a file: {c:.3f} s (median of {args.runs})")
            print(f"export, discovery to the files ({args.format}): {t:.3f} s, ratio {t / c:.2f}")
            grown = max(peaks) - baseline
            print(f"peak memory {max(peaks) / 1e6:.1f} MB; with one card {baseline / 1e6:.1f} MB; "
                  f"the difference {grown / 1e6:.1f} MB, {grown / size:.2f} times the answer")
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
