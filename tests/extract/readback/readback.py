#!/usr/bin/env python3
"""Reads the files of qqfriends-extract back with software no one here wrote.

    readback.py openpyxl|vobject|libreoffice|xls EXTRACT_PROGRAM

openpyxl     the workbook: sheet name, header, every cell a string with the
             page's value, frozen header row, autofilter, column widths; and
             workbooks of nicknames and group names that XML can't hold as
             they are (U+FFFE, U+FFFF, NUL, control characters) open
vobject      the vCard file: one card a friend, values, CR LF, no byte-order
             mark, folded lines of at most 75 bytes, whole UTF-8 on each line;
             no card for the page's text after the last address, none named
             by nothing
libreoffice  the workbook and the .xls text file opened by LibreOffice Calc
             headless and converted to CSV, compared cell by cell; a workbook
             of such nicknames keeps every row
xls          without --format the .xls text file is written, byte for byte
             as with --format xls and as the page's lines give it

Exits 0 when everything holds, 1 with the differences otherwise.
"""

import os
import subprocess
import sys
import tempfile
import unicodedata

GROUP = "我的好友"
SUFFIX = "@qq.com"
# (nickname as the page shows it, number). A nickname that ends in a digit is
# followed by a space on the page, or its digits would join the number.
FRIENDS = [
    ("张三", "10001"),
    ("小明😀快乐", "10002"),
    ("=。=", "10003"),
    ("+86", "10004"),
    ("-_-", "10005"),
    ("@家人", "10006"),
    ("Tom Lee", "1234567890"),
    ("前导零", "0012345"),
    ("李,四;\\王", "10009"),
    ("一二三四五六七八九十" * 4 + "🎉", "10010"),
    ("", "12312"),
]

# Nicknames and group names that no XML text holds as they are: the workbook
# holds them as far as XML and Excel allow, and every program opens it.
# (nickname, number, the cell as Excel reads it)
HOSTILE_FRIENDS = [
    ("张\ufffe三\uffff", "20001", "张\ufffd三\ufffd"),
    ("李\x00四", "20002", "李\x00四"),
    ("王\x01五", "20003", "王\x01五"),
    ("赵_x0041_六", "20004", "赵_x0041_六"),
    ("钱七", "20005", "钱七"),
]
# (group name, sheet name, workbook title)
HOSTILE_GROUPS = [
    ("组\ufffe名", "组_名", "组\ufffd名"),
    ("组\x01名", "组_名", "组\ufffd名"),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def page_nickname(nickname):
    return nickname + " " if nickname[-1:].isdigit() else nickname


def page_text(group=GROUP, friends=FRIENDS):
    head = "收件箱\r\n工具新建组通讯录QQ网友(%d)%s姓名↓邮箱↓\r\n" % (len(friends), group)
    return head + "\r\n".join(page_nickname(n) + number + SUFFIX for n, number in friends)


def extract(program, folder, page, fmt=None):
    """Runs the tool on the page; gives the path it wrote."""
    page_file = os.path.join(folder, "page.txt")
    with open(page_file, "w", encoding="utf-8", newline="") as out:
        out.write(page)
    out_dir = os.path.join(folder, "out")
    os.makedirs(out_dir, exist_ok=True)
    args = [program, "--out", out_dir, page_file]
    if fmt:
        args[1:1] = ["--format", fmt]
    run = subprocess.run(args, capture_output=True, timeout=120)
    if run.returncode != 0:
        sys.exit("qqfriends-extract %s failed (%d): %s" % (fmt, run.returncode,
                                                        run.stderr.decode("utf-8", "replace")))
    return run.stdout.decode("utf-8").strip()


def excel_text(written):
    """What Excel reads in a cell's text: "_xHHHH_" is the character HHHH."""
    out, i = "", 0
    while i < len(written):
        chunk = written[i:i + 7]
        if (len(chunk) == 7 and chunk.startswith("_x") and chunk.endswith("_")
                and all(c in "0123456789abcdefABCDEF" for c in chunk[2:6])):
            out += chr(int(chunk[2:6], 16))
            i += 7
        else:
            out += written[i]
            i += 1
    return out


def display_width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def expected_xls_lines():
    """The .xls text file's lines for the page: the page text before the first
    friend, then each friend's line, an empty line between friends (the CR LF
    after each address), and the empty record after the last address."""
    lines = ["收件箱", ""]
    for i, (nickname, number) in enumerate(FRIENDS):
        if i > 0:
            lines.append("")
        lines.append(page_nickname(nickname) + "\t" + number + SUFFIX)
    lines.append("\t")
    return lines


def check_openpyxl(program, folder):
    import openpyxl

    path = extract(program, folder, page_text(), "xlsx")
    check(os.path.basename(path) == GROUP + ".xlsx", "file name %r" % path)
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == [GROUP], "sheet names %r" % book.sheetnames)
    sheet = book[GROUP]
    check(sheet.freeze_panes == "A2", "frozen panes %r" % sheet.freeze_panes)
    last = len(FRIENDS) + 1
    check(sheet.auto_filter.ref == "A1:C%d" % last, "autofilter %r" % sheet.auto_filter.ref)
    check(sheet.max_row == last and sheet.max_column == 3,
          "size %d x %d" % (sheet.max_row, sheet.max_column))

    expected = [("昵称", "QQ号码", "邮箱")] + [(n, number, number + SUFFIX) for n, number in FRIENDS]
    for r, row in enumerate(expected, start=1):
        for c, value in enumerate(row, start=1):
            cell = sheet.cell(row=r, column=c)
            if value == "":
                # A sheet holds no empty strings: an empty nickname is an empty cell.
                check(cell.value is None, "cell %s: %r, expected empty" % (cell.coordinate, cell.value))
                continue
            check(cell.data_type == "s", "cell %s has type %r" % (cell.coordinate, cell.data_type))
            check(cell.value == value, "cell %s: %r, expected %r" % (cell.coordinate, cell.value, value))
    for c, letter in enumerate("ABC"):
        longest = max(display_width(row[c]) for row in expected)
        width = sheet.column_dimensions[letter].width
        check(width is not None and width >= longest,
              "column %s is %r wide for %d" % (letter, width, longest))

    # A group name that no sheet or file name may hold is made safe for both.
    path = extract(program, folder, page_text("亲戚:表哥/表姐[2]", FRIENDS[:1]), "xlsx")
    check(os.path.basename(path) == "亲戚_表哥_表姐[2].xlsx", "file name %r" % path)
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ["亲戚_表哥_表姐_2_"], "sheet names %r" % book.sheetnames)

    # Texts that XML can't hold as they are: openpyxl refuses a workbook with
    # one raw character of them.
    friends = [(n, number) for n, number, _ in HOSTILE_FRIENDS]
    for group, sheet_name, title in HOSTILE_GROUPS:
        path = extract(program, folder, page_text(group, friends), "xlsx")
        try:
            book = openpyxl.load_workbook(path)
        except Exception as error:  # the library's own, whatever it raises
            failures.append("group %r: openpyxl refuses the workbook: %s" % (group, error))
            continue
        check(book.sheetnames == [sheet_name], "sheet names %r" % book.sheetnames)
        check(book.properties.title == title, "title %r" % book.properties.title)
        sheet = book.worksheets[0]
        check(sheet.max_row == len(friends) + 1, "%d rows" % sheet.max_row)
        for r, (_, number, cell) in enumerate(HOSTILE_FRIENDS, start=2):
            got = [excel_text(sheet.cell(row=r, column=c).value or "") for c in (1, 2, 3)]
            check(got == [cell, number, number + SUFFIX], "row %d: %r" % (r, got))


def check_vobject(program, folder):
    import vobject

    path = extract(program, folder, page_text(), "vcf")
    check(os.path.basename(path) == GROUP + ".vcf", "file name %r" % path)
    with open(path, "rb") as f:
        data = f.read()
    check(not data.startswith(b"\xef\xbb\xbf"), "byte-order mark")
    check(data.endswith(b"\r\n"), "no CR LF at the end")
    lines = data.split(b"\r\n")[:-1]
    check(all(b"\n" not in line and b"\r" not in line for line in lines), "line end other than CR LF")
    check(all(len(line) <= 75 for line in lines), "line longer than 75 bytes")
    check(any(line.startswith(b" ") for line in lines), "the long nickname was not folded")
    for line in lines:
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            failures.append("folded inside a character: %r" % line)

    cards = list(vobject.readComponents(data.decode("utf-8")))
    check(len(cards) == len(FRIENDS), "%d cards for %d friends" % (len(cards), len(FRIENDS)))
    for card, (nickname, number) in zip(cards, FRIENDS):
        name = nickname or number
        check(card.version.value == "3.0", "version %r" % card.version.value)
        check(card.fn.value == name, "FN %r, expected %r" % (card.fn.value, name))
        check(card.n.value.family == name, "N %r, expected %r" % (card.n.value, name))
        check(card.email.value == number + SUFFIX, "EMAIL %r" % card.email.value)
        check(card.email.params.get("TYPE") == ["INTERNET"], "EMAIL type %r" % card.email.params)
        check(card.categories.value == [GROUP], "CATEGORIES %r" % card.categories.value)

    # The page's text after the last address is no friend, digits or not; a
    # nickname of control characters only leaves the number to name the card.
    friends = [("\x01\x02", "30001"), ("Amy\t", "23456")]
    path = extract(program, folder, page_text(GROUP, friends) + "\r\n第1页 共2", "vcf")
    with open(path, "rb") as f:
        cards = list(vobject.readComponents(f.read().decode("utf-8")))
    check([card.fn.value for card in cards] == ["30001", "Amy"],
          "FN of the cards: %r" % [card.fn.value for card in cards])


def read_csv_cells(path):
    """The rows of LibreOffice's CSV, each cell as (text, was it quoted). Text
    cells are quoted (the export's "quote all text cells"), numbers are not."""
    with open(path, encoding="utf-8", newline="") as f:
        data = f.read()
    rows, row, cell, quoted, in_quotes, i = [], [], "", False, False, 0
    while i < len(data):
        ch = data[i]
        if in_quotes:
            if ch == '"' and data[i + 1:i + 2] == '"':
                cell += '"'
                i += 1
            elif ch == '"':
                in_quotes = False
            else:
                cell += ch
        elif ch == '"':
            in_quotes, quoted = True, True
        elif ch == ",":
            row.append((cell, quoted))
            cell, quoted = "", False
        elif ch == "\n":
            row.append((cell, quoted))
            rows.append(row)
            row, cell, quoted = [], "", False
        elif ch != "\r":
            cell += ch
        i += 1
    if row or cell:
        row.append((cell, quoted))
        rows.append(row)
    return rows


def libreoffice_csv(folder, source, infilter=None):
    profile = os.path.join(folder, "lo-profile")
    out_dir = os.path.join(folder, "csv-" + os.path.basename(source))
    # Separator ",", quote '"', UTF-8 (76), quote all text cells.
    args = ["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + profile,
            "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true",
            "--outdir", out_dir, source]
    if infilter:
        args[4:4] = ["--infilter=" + infilter]
    env = dict(os.environ, HOME=folder)
    subprocess.run(args, capture_output=True, timeout=240, env=env, check=True)
    name = os.path.splitext(os.path.basename(source))[0] + ".csv"
    return read_csv_cells(os.path.join(out_dir, name))


def compare_rows(what, got, expected):
    """Compares cell by cell; every non-empty cell must be text."""
    def trim(rows):
        while rows and all(text == "" for text, _ in rows[-1]):
            rows = rows[:-1]
        return rows
    got = trim(got)
    expected = [[(text, True) for text in row] for row in expected]
    expected = trim(expected)
    check(len(got) == len(expected), "%s: %d rows, expected %d" % (what, len(got), len(expected)))
    for r, (got_row, want_row) in enumerate(zip(got, expected), start=1):
        width = max(len(got_row), len(want_row))
        got_row = got_row + [("", False)] * (width - len(got_row))
        want_row = want_row + [("", False)] * (width - len(want_row))
        for c, ((text, quoted), (want, _)) in enumerate(zip(got_row, want_row), start=1):
            check(text == want, "%s row %d column %d: %r, expected %r" % (what, r, c, text, want))
            check(text == "" or quoted, "%s row %d column %d: %r is not text" % (what, r, c, text))


def check_libreoffice(program, folder):
    xlsx = extract(program, folder, page_text(), "xlsx")
    rows = libreoffice_csv(folder, xlsx)
    expected = [["昵称", "QQ号码", "邮箱"]] + [[n, number, number + SUFFIX] for n, number in FRIENDS]
    compare_rows("workbook", rows, expected)

    # Calc once kept only the rows before a nickname holding U+FFFE.
    group, _, _ = HOSTILE_GROUPS[0]
    friends = [(n, number) for n, number, _ in HOSTILE_FRIENDS]
    rows = libreoffice_csv(folder, extract(program, folder, page_text(group, friends), "xlsx"))
    check(len(rows) == len(friends) + 1, "hostile workbook: %d rows for %d friends"
          % (len(rows), len(friends)))
    for row, (_, number, cell) in zip(rows[1:], HOSTILE_FRIENDS):
        check([text for text, _ in row] == [cell, number, number + SUFFIX],
              "hostile workbook: row %r" % (row,))

    # The text file as Calc opens it: TAB-separated, code page 936 as GB18030
    # (85), every column text, as a user sets it in the import dialog.
    xls = extract(program, folder, page_text(), "xls")
    rows = libreoffice_csv(folder, xls, "Text - txt - csv (StarCalc):9,34,85,1,1/2/2/2")
    compare_rows(".xls text file", rows, [line.split("\t") for line in expected_xls_lines()])


def check_xls(program, folder):
    default = extract(program, folder, page_text())
    check(os.path.basename(default) == GROUP + ".xls", "file name %r" % default)
    with open(default, "rb") as f:
        written = f.read()
    explicit = extract(program, folder, page_text(), "xls")
    with open(explicit, "rb") as f:
        check(f.read() == written, "--format xls differs from the default")
    expected = b"".join(line.encode("gb18030") + b"\r\n" for line in expected_xls_lines())
    check(written == expected, "the .xls bytes differ:\n%r\n%r" % (written, expected))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("openpyxl", "vobject", "libreoffice", "xls"):
        sys.exit(__doc__)
    reader, program = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        globals()["check_" + reader](program, folder)
    for failure in failures:
        print("FAIL:", failure)
    print("%s: %s" % (reader, "FAILED" if failures else "all cells as the page showed them"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
