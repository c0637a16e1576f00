#!/usr/bin/env python3
"""Compares the files, messages and exit codes of two qqfriends-extract builds
on a set of page texts made to reach the edge cases of the parser and the
writers (markers, line ends of every kind, spaces and TABs, numbers written
twice, control characters, emoji, texts that cross the writers' pieces), in
every format, one group a file and several groups in one.
    scripts/differential.py OLD_BINARY NEW_BINARY [COUNT]
Exit status 0 when every run gave the same bytes."""
import os, random, subprocess, sys, tempfile, shutil

old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
rng = random.Random(32)

TOOLBAR = "工具新建组通讯录"
COLUMNS = "姓名↓邮箱↓"
ATOMS = ["@qq.com", "\r\n", "\r", "\n", " ", "  ", "\t", "张三", "李四(", ")", "😀", "a", "Bob",
         "12345", "1234512345", "88", "0", "\x01", "\x7f", ",", ";", "\\", "<", "&", "\"", "'",
         "QQ网友", "(3)", "全部", TOOLBAR, COLUMNS, "\u3000", "\ufffd", "\ufeff", "ﾀ", "é", "\u00a0",
         "]]>", "=", "A1", "R1C1", "\u200b", "𠀀", "\u0000"]

def friend():
    nick = rng.choice(["张三", "Bob", "", " 甲 乙 ", "😀x", "123", "a\tb", "x,y;z\\", "<&>", "  ",
                       "note\r\n王五", "\x02ctl", "e\u0301", "Ω" * rng.randint(1, 40)])
    number = str(rng.randint(1, 10**rng.randint(1, 11)))
    if rng.random() < 0.1:
        return number + number + "@qq.com"
    sep = rng.choice(["", "\t", " ", "\t"])
    return nick + sep + number + "@qq.com"

def page():
    kind = rng.random()
    head = ""
    if kind < 0.85:
        name = rng.choice(["好友", "我的 组", "a/b", "(2)x", "QQ", "con", "..", "名" * 120, "A1",
                           "2023", "it's", "[x]", "组:*?", " sp ", "😀"])
        head = ("收件箱\r\n" + TOOLBAR + "\r\nQQ网友(" + str(rng.randint(0, 9)) + ")" + name +
                "\r\n" + COLUMNS + "\r\n")
    body = []
    size = rng.choice([3, 10, 50, 300]) if rng.random() < 0.85 else rng.randint(20000, 60000)
    eol = rng.choice(["\r\n", "\n", "\r"])
    for _ in range(size):
        r = rng.random()
        if r < 0.7:
            body.append(friend() + eol)
        else:
            body.append(rng.choice(ATOMS))
    text = head + "".join(body)
    if rng.random() < 0.2:
        text = text.replace(eol, "\r\n", rng.randint(0, 5))
    return text

def encode(text):
    r = rng.random()
    if r < 0.1:
        return "\ufeff".encode() + text.encode("utf-8", "surrogatepass")
    if r < 0.2:
        return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
    return text.encode("utf-8", "surrogatepass")

def run(binary, args, folder):
    env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000", LC_ALL="C.UTF-8")
    p = subprocess.run([binary] + args, cwd=folder, capture_output=True, env=env, timeout=600)
    files = {}
    for root, _, names in os.walk(folder):
        for n in names:
            if n.startswith("in"):
                continue
            path = os.path.join(root, n)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    out = p.stdout.replace(folder.encode(), b"DIR")
    err = p.stderr.replace(folder.encode(), b"DIR")
    return p.returncode, out, err, files

pages = [page() for _ in range(count)]
corpus = os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus")
extra = []
for n in sorted(os.listdir(corpus)):
    with open(os.path.join(corpus, n), "rb") as f:
        extra.append(f.read()[1:])
inputs = [encode(t) for t in pages] + extra
differ = 0
written = 0
work = tempfile.mkdtemp()
try:
    for i, data in enumerate(inputs):
        fmt = ["xls", "xlsx", "vcf"][i % 3]
        several = i % 7 == 0 and fmt != "xls"
        results = []
        for binary in (old, new):
            folder = os.path.join(work, "run")
            shutil.rmtree(folder, ignore_errors=True)
            os.mkdir(folder)
            names = []
            for k in range(3 if several else 1):
                name = "in%d.txt" % k
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(inputs[(i + k * 11) % len(inputs)] if k else data)
                names.append(name)
            args = ["--format", fmt, "--out", "."] + (["--one-file", "all"] if several else []) + names
            results.append(run(binary, args, folder))
        if results[0] != results[1]:
            differ += 1
            keep = os.path.join(tempfile.gettempdir(), "differential-%d.in" % i)
            with open(keep, "wb") as f:
                f.write(data)
            print("DIFFER on input %d (%s%s), kept as %s" % (i, fmt, ", one file" if several else "", keep))
            for a, b, what in zip(results[0], results[1], ["status", "stdout", "stderr", "files"]):
                if a != b:
                    print("  ", what, "old:", repr(a)[:300], "\n   new:", repr(b)[:300])
        elif results[0][3]:
            written += 1
finally:
    shutil.rmtree(work, ignore_errors=True)
print("%d inputs, %d wrote files, %d differ" % (len(inputs), written, differ))
sys.exit(1 if differ else 0)
