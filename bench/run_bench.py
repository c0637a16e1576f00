#!/usr/bin/env python3
"""Runs the benchmarks of BENCHMARKS.md and prints each figure as a ratio
against its baseline, measured side by side in the same run, with the
absolute times. Called by scripts/bench.sh, under a virtual display.

    run_bench.py BUILD_DIR [--only extract,formats,scaling,click,startup,structure,longlists] [--runs N]
"""

import argparse
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import zlib

MiB = 1024 * 1024


def run_measured(argv, stdout=subprocess.DEVNULL, env=None):
    """Runs a program to its end: (seconds, peak RSS in bytes, exit code, output,
    (user, system) processor seconds)."""
    capture = stdout is subprocess.PIPE
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.PIPE, env=env)
    out = proc.stdout.read() if capture else b""
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.stderr.write(err.decode(errors="replace"))
    run_measured.cpu = (usage.ru_utime, usage.ru_stime)
    return seconds, usage.ru_maxrss * 1024, proc.returncode, out.decode(errors="replace")


def generate(build, mib, path):
    friends = subprocess.run([os.path.join(build, "bench", "bench_gen_pagetext"), str(mib), path],
                             check=True, capture_output=True, text=True).stdout.strip()
    return int(friends)


class Extraction:
    """qqfriends-extract against iconv on the same page text, alternating."""

    def __init__(self, build, work):
        self.cli = os.path.join(build, "bin", "qqfriends-extract")
        self.passes = os.path.join(build, "bench", "bench_passes")
        self.work = work

    def iconv(self, page):
        with open(os.path.join(self.work, "iconv.out"), "wb") as out:
            seconds, rss, code, _ = run_measured(["iconv", "-f", "UTF-8", "-t", "GB18030", page],
                                                 stdout=out)
        if code != 0:
            raise SystemExit("iconv failed")
        self.cpu = run_measured.cpu
        return seconds, rss

    def extract(self, page, fmt="xls"):
        out = os.path.join(self.work, "out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        seconds, rss, code, written = run_measured(
            [self.cli, "--format", fmt, "--out", out, page], stdout=subprocess.PIPE)
        if code != 0:
            raise SystemExit("qqfriends-extract failed")
        self.cpu = run_measured.cpu
        self.written = written.strip()
        return seconds, rss

    def cat(self, path):
        with open(os.path.join(self.work, "cat.out"), "wb") as out:
            seconds, _, code, _ = run_measured(["cat", path], stdout=out)
        if code != 0:
            raise SystemExit("cat failed")
        return seconds

    def in_process(self, page):
        out = os.path.join(self.work, "passes")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        _, _, code, text = run_measured([self.passes, page, out], stdout=subprocess.PIPE)
        if code != 0:
            raise SystemExit("bench_passes failed")
        return int(text.split()[0]) / 1000.0


def mbps(size, seconds):
    return size / 1e6 / seconds


def bench_extract(build, work, runs):
    page = os.path.join(work, "page64.txt")
    friends = generate(build, 64, page)
    size = os.path.getsize(page)
    ex = Extraction(build, work)
    iconv_t, iconv_rss, cli_t, cli_rss, iconv_cpu, cli_cpu = [], [], [], [], [], []
    ex.iconv(page)  # warm the page cache for both
    for _ in range(runs):
        t, rss = ex.iconv(page)
        iconv_t.append(t)
        iconv_rss.append(rss)
        iconv_cpu.append(ex.cpu)
        t, rss = ex.extract(page)
        cli_t.append(t)
        cli_rss.append(rss)
        cli_cpu.append(ex.cpu)
    it, ct = statistics.median(iconv_t), statistics.median(cli_t)

    def cpu(samples, i):
        return statistics.median(sample[i] for sample in samples)
    peak = max(cli_rss)
    print(f"1. extraction: ratio {ct / it:.2f} (goal <= 1.5): qqfriends-extract {ct:.2f} s "
          f"({mbps(size, ct):.0f} MB/s), iconv UTF-8 -> GB18030 {it:.2f} s ({mbps(size, it):.0f} MB/s); "
          f"{size / MiB:.0f} MiB page text, {friends} friends; medians of {runs} runs")
    print(f"   peak memory: ratio {peak / size:.2f} x page text (goal <= 2): max RSS {peak / MiB:.0f} MiB "
          f"(highest of {runs} runs; iconv {max(iconv_rss) / MiB:.0f} MiB)")
    print(f"   processor time: qqfriends-extract user {cpu(cli_cpu, 0):.2f} s + system {cpu(cli_cpu, 1):.2f} s "
          f"(the system's share is mostly the page faults of new memory), iconv user "
          f"{cpu(iconv_cpu, 0):.2f} s + system {cpu(iconv_cpu, 1):.2f} s")
    os.remove(page)


def deflate_seconds(data):
    """zlib at level 6 (the level libxlsxwriter's ZIP uses), raw deflate as in a
    ZIP member, on bytes in memory."""
    start = time.perf_counter()
    z = zlib.compressobj(6, zlib.DEFLATED, -15)
    z.compress(data)
    z.flush()
    return time.perf_counter() - start


def sheet_xml(path):
    with zipfile.ZipFile(path) as book:
        return book.read("xl/worksheets/sheet1.xml")


# Page text sizes that give about 1,000,000 friends (the workbook's figure)
# and 62,500 (its growth base: 16 times that still fits a worksheet).
XLSX_MIB = 42
XLSX_BASE_MIB = 2.625


def bench_formats(build, work, runs):
    """The .vcf and .xlsx files against the floor of the work they do."""
    ex = Extraction(build, work)
    page = os.path.join(work, "page64.txt")
    friends = generate(build, 64, page)
    size = os.path.getsize(page)
    ex.extract(page, "vcf")
    cards = os.path.join(work, "cards.vcf")
    shutil.move(ex.written, cards)
    cards_size = os.path.getsize(cards)
    ex.cat(cards)
    cli_t, cat_t = [], []
    for _ in range(runs):
        cat_t.append(ex.cat(cards))
        cli_t.append(ex.extract(page, "vcf")[0])
    ct, kt = statistics.median(cli_t), statistics.median(cat_t)
    print(f"6. .vcf: ratio {ct / kt:.2f} (goal <= 3): qqfriends-extract --format vcf {ct:.2f} s, "
          f"cat of its output ({cards_size / MiB:.0f} MiB) {kt:.2f} s; {size / MiB:.0f} MiB page "
          f"text, {friends} friends; medians of {runs} runs")
    os.remove(cards)
    os.remove(page)

    page = os.path.join(work, "page-xlsx.txt")
    friends = generate(build, XLSX_MIB, page)
    ex.extract(page, "xlsx")
    sheet = sheet_xml(ex.written)
    cli_t, zlib_t = [], []
    for _ in range(runs):
        zlib_t.append(deflate_seconds(sheet))
        cli_t.append(ex.extract(page, "xlsx")[0])
    ct, zt = statistics.median(cli_t), statistics.median(zlib_t)
    print(f"7. .xlsx: ratio {ct / zt:.2f} (goal <= 1.5): qqfriends-extract --format xlsx {ct:.2f} s, "
          f"zlib level 6 on the same sheet XML ({len(sheet) / MiB:.0f} MiB) {zt:.2f} s; "
          f"{friends} friends; medians of {runs} runs")
    os.remove(page)


def bench_format_growth(build, work, runs):
    """Time per byte at 16 x the page over that at 1 x, for .vcf and .xlsx
    (.xls: figure 4)."""
    ex = Extraction(build, work)
    print(f"8. growth of .vcf and .xlsx: time per byte at 16 x the page over that at 1 x "
          f"(goal <= 1.2); medians of {runs} runs")
    for fmt, base in (("vcf", 16), ("xlsx", XLSX_BASE_MIB)):
        times = []
        for factor in (1, 16):
            page = os.path.join(work, f"grow{factor}.txt")
            friends = generate(build, base * factor, page)
            ex.extract(page, fmt)
            times.append((statistics.median(ex.extract(page, fmt)[0] for _ in range(runs)),
                          os.path.getsize(page), friends))
            os.remove(page)
        (t1, s1, f1), (t16, s16, f16) = times
        print(f"   .{fmt}: growth {t16 / s16 / (t1 / s1):.2f}: {t1:.2f} s for {s1 / MiB:.1f} MiB "
              f"({f1} friends), {t16:.2f} s for {s16 / MiB:.0f} MiB ({f16} friends)")


def bench_scaling(build, work, runs, base_mib):
    ex = Extraction(build, work)
    rows = []
    for factor in (1, 4, 16):
        page = os.path.join(work, f"page{factor}.txt")
        generate(build, base_mib * factor, page)
        size = os.path.getsize(page)
        ex.iconv(page)
        iconv_t, cli_t, passes_t, cli_user, cli_system = [], [], [], [], []
        for _ in range(runs):
            iconv_t.append(ex.iconv(page)[0])
            cli_t.append(ex.extract(page)[0])
            cli_user.append(ex.cpu[0])
            cli_system.append(ex.cpu[1])
            passes_t.append(ex.in_process(page))
        rows.append((factor, size, statistics.median(cli_t), statistics.median(passes_t),
                     statistics.median(iconv_t), statistics.median(cli_user),
                     statistics.median(cli_system)))
        os.remove(page)
    _, size1, cli1, passes1, iconv1, user1, system1 = rows[0]
    print(f"4. scaling: time per byte at k x the page size over time per byte at 1 x "
          f"(goal: about 1, linear); base {base_mib} MiB, medians of {runs} runs")
    for factor, size, cli, passes, iconv, user, system in rows:
        print(f"   {factor:2d} x ({size / MiB:5.0f} MiB): qqfriends-extract {cli:6.2f} s, "
              f"growth {cli / factor / cli1:.2f} (user time {user / factor / user1:.2f}, system time "
              f"{system / factor / system1:.2f}); parse+file passes with events {passes:6.2f} s, "
              f"growth {passes / factor / passes1:.2f}; iconv {iconv:6.2f} s, growth {iconv / factor / iconv1:.2f}")


def bench_click(build, runs):
    out = subprocess.run([os.path.join(build, "bench", "bench_click"), str(runs)],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.stderr.write(out.stderr)
        raise SystemExit("bench_click failed")
    print("2. " + out.stdout.strip())


def bench_structure(build, runs):
    out = subprocess.run([os.path.join(build, "bench", "bench_structure"), str(runs)],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.stderr.write(out.stderr)
        raise SystemExit("bench_structure failed")
    lines = out.stdout.strip().splitlines()
    print("5. " + "\n   ".join(lines))


def bench_longlists(build, runs):
    """Step two on a list that grows by batches and on one of hover cards, on
    two cores as the figures are stated for."""
    argv = [os.path.join(build, "bench", "bench_longlists"), str(runs)]
    if shutil.which("taskset"):
        argv = ["taskset", "-c", "0,1"] + argv
    out = subprocess.run(argv, capture_output=True, text=True)
    if out.returncode != 0:
        sys.stderr.write(out.stderr)
        raise SystemExit("bench_longlists failed")
    lines = out.stdout.strip().splitlines()
    print("6. " + "\n   ".join(lines))


# The front page both programs load: it reports back once a frame with it has
# been drawn (two animation frames after the load).
FRONT_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>QQ邮箱</title></head>
<body><h1>QQ邮箱</h1><form><p><label>QQ号码 <input id="uin"></label></p>
<p><label>密码 <input id="pwd" type="password"></label></p><p><button>登录</button></p></form>
<script>addEventListener('load', function () { requestAnimationFrame(function () {
requestAnimationFrame(function () { fetch('/painted'); }); }); });</script></body></html>
""".encode()


class PaintServer:
    def __init__(self):
        self.painted = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == "/painted":
                    server.painted_at = time.perf_counter()
                    server.painted.set()
                    self.send_response(204)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(FRONT_PAGE)))
                self.end_headers()
                self.wfile.write(FRONT_PAGE)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()


def process_tree(root):
    """The pid and every descendant of it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return 0.0


def start_once(argv, env, server, settle):
    server.painted.clear()
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    if not server.painted.wait(120):
        os.killpg(proc.pid, signal.SIGKILL)
        raise SystemExit(f"{argv[0]} did not paint its page")
    seconds = server.painted_at - start
    cpu = sum(cpu_seconds(pid) for pid in process_tree(proc.pid))
    time.sleep(settle)
    main_peak = peak_kib(proc.pid) * 1024
    tree_peak = sum(peak_kib(pid) for pid in process_tree(proc.pid)) * 1024
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    return seconds, main_peak, tree_peak, cpu


def bench_startup(build, work, runs):
    server = PaintServer()
    app_dir = os.path.join(work, "app")
    os.makedirs(app_dir, exist_ok=True)
    # A copy of the program in a folder of its own, so its QQ好友 folder lands there.
    program = os.path.join(app_dir, "qqfriends")
    shutil.copy2(os.path.join(build, "bin", "qqfriends"), program)
    env = dict(os.environ, QQFRIENDS_MAIL_HOME_URL=server.url)
    minimal = [os.path.join(build, "bench", "bench_startup_minimal"), server.url]
    results = {"app": [], "minimal": []}
    settle = 1.0
    start_once([program], env, server, settle)  # warm the disk cache for both
    start_once(minimal, env, server, settle)
    for _ in range(runs):
        results["app"].append(start_once([program], env, server, settle))
        results["minimal"].append(start_once(minimal, env, server, settle))
    server.close()

    def med(kind, i):
        return statistics.median(r[i] for r in results[kind])

    at, mt = med("app", 0), med("minimal", 0)
    am, mm = med("app", 1), med("minimal", 1)
    atree, mtree = med("app", 2), med("minimal", 2)
    acpu, mcpu = med("app", 3), med("minimal", 3)
    print(f"3. start-up: ratio {at / mt:.2f} (goal <= 1.15): program {at * 1000:.0f} ms, "
          f"minimal WebEngine window {mt * 1000:.0f} ms, from start to the front page painted; "
          f"medians of {runs} runs")
    print(f"   processor time until then, all processes: ratio {acpu / mcpu:.2f}: program {acpu:.2f} s, "
          f"minimal window {mcpu:.2f} s")
    print(f"   peak memory: ratio {am / mm:.2f} (goal <= 1.1): program {am / MiB:.0f} MiB, minimal window "
          f"{mm / MiB:.0f} MiB (VmHWM of the window's process, {settle:.0f} s after the paint); with "
          f"Chromium's helper processes: ratio {atree / mtree:.2f}, {atree / MiB:.0f} MiB against "
          f"{mtree / MiB:.0f} MiB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--only",
                        default="extract,formats,click,startup,scaling,structure,longlists")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scale-base-mib", type=int,
                        default=int(os.environ.get("BENCH_SCALE_BASE_MIB", "64")))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    only = set(args.only.split(","))
    work = tempfile.mkdtemp(prefix="qqfriends-bench-")
    try:
        if "extract" in only:
            bench_extract(build, work, args.runs)
        if "formats" in only:
            bench_formats(build, work, args.runs)
            bench_format_growth(build, work, max(3, args.runs // 2))
        if "click" in only:
            bench_click(build, max(args.runs, 9))
        if "startup" in only:
            bench_startup(build, work, max(args.runs, 7))
        if "structure" in only:
            bench_structure(build, args.runs)
        if "longlists" in only:
            bench_longlists(build, max(3, args.runs // 2))
        if "scaling" in only:
            bench_scaling(build, work, max(3, args.runs // 2), args.scale_base_mib)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
