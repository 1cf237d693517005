#!/usr/bin/env bash
# RARAD in scripts: a catalogue written by catalogue_writer (byte by byte, without the
# store), then every list option with standard output to a file, compared line by line
# with what the catalogue holds; --format tsv, csv and json read back with Python's csv
# and json readers, field by field; --export read back as one JSON document; --duplicates
# finding the one program stored on three disks; and the exit statuses of errors.
set -u
bin=$(cd "${1:?usage: rarad_scripts.sh <bindir>}" && pwd)
source "$(dirname "$0")/config.bash"
command -v python3 >/dev/null || { echo "SKIP: no python3 to read the records back"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL: $*"
  exit 1
}

# Without settings a written list is an error of its own, on standard error.
"$bin/rarad" /LP >out.txt 2>err.txt
rc=$?
[[ $rc == 3 ]] || fail "no settings: exit status $rc"
[[ ! -s out.txt ]] || fail "no settings: output $(cat out.txt)"
grep -qx 'Startaj ZAVI.EXE za setiranje parametara...' err.txt || fail "no settings: $(cat err.txt)"

write_config DORVEX.CFG PATH_KATALOGA=.
exec python3 - "$bin" <<'EOF'
import csv, io, json, os, subprocess, sys

bin_dir = sys.argv[1]

def stamp(y, m, d, hh=0, mm=0):
    return ((y - 1980) << 9 | m << 5 | d) << 16 | hh << 11 | mm << 5

# The catalogue, as texts of PC bytes (latin-1 strings stand for the bytes).
categories = [(0, 0, "<ROOT>"), (0, 1, "IGRE"), (1, 3, "AKCIJA"), (0, 2, "ALATI")]
paths = {1: "IGRE", 3: "IGRE/AKCIJA", 2: "ALATI"}
disks = [  # index, name, capacity, free, medium, serial
    (1, "IGRE 1", 1457664, 0, 2, 0x1A2B3C4D),
    (2, 'ALATI, "NOVI"', 1457664, 457664, 2, 0x00FF00FF),
    (3, "CD-ROM \x81BER", 681574400, 0, 4, 0xDEADBEEF),
    (4, "TAB\tDISK", 1000, 1000, 3, 0),
]
programs = [  # number, name, file, ext, first disk, count, description, category, stamp, length, archive, further
    (1, "DOOM", "DOOM", "ZIP", 1, 1, 'Igra, "pucacina"', 3, stamp(1996, 3, 5, 10), 2345678, 0, []),
    (2, "DOOM", "DOOM", "ZIP", 2, 1, "Kopija", 3, stamp(1996, 3, 5), 2345678, 0, []),
    (3, "doom", "doom", "zip", 3, 1, "Treca kopija", 1, stamp(1997, 1, 2), 2345678, 0, []),
    (4, "LIST", "LIST", "COM", 1, 1, "Lister\tdatoteka", 2, stamp(1995, 12, 31), 12345, 0, []),
    (5, "LIST", "LIST", "COM", 1, 1, "Opet na istom disku", 2, stamp(1995, 12, 31), 12345, 0, []),
    (6, "WIN311", "", "", 2, 3, "Windows 3.11 na\ntri diska", 0, stamp(1994, 6, 1), 7000000, 0, [3, 1]),
    (7, "A\x01B \x84", "AB", "TXT", 9, 1, "Back\\slash", 99, 0, 100, 4, []),
    (8, "EDITOR", "EDIT", "EXE", 2, 1, "", 2, stamp(2001, 9, 9), 50000, 0, []),
    (9, "EDITOR", "EDIT", "EXE", 3, 1, "", 2, stamp(2001, 9, 9), 50001, 0, []),
]

def esc(text):
    return "".join(c if 32 <= ord(c) < 127 and c != "\\" else "\\x%02X" % ord(c) for c in text)

catalogue_lines = ["category\t%d\t%d\t0\t0\t%s" % (lvl, cid, esc(name)) for lvl, cid, name in categories]
catalogue_lines += ["disk\t%d\t%s\t%d\t%d\t%d\t%d" % (i, esc(n), t, f, m, s) for i, n, t, f, m, s in disks]
for p in programs:
    fields = ["program"] + [str(p[0]), esc(p[1]), esc(p[2]), esc(p[3])] + [str(v) for v in p[4:6]]
    fields += [esc(p[6])] + [str(v) for v in p[7:11]] + [str(d) for d in p[11]]
    catalogue_lines.append("\t".join(fields))
subprocess.run([bin_dir + "/catalogue_writer", "write"], input="\n".join(catalogue_lines) + "\n",
               text=True, check=True)

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def run(*args):
    with open("out.txt", "wb") as out, open("err.txt", "wb") as err:
        rc = subprocess.run([bin_dir + "/rarad", *args], stdout=out, stderr=err,
                            stdin=subprocess.DEVNULL).returncode
    return rc, open("out.txt", "rb").read().decode("utf-8"), open("err.txt").read()

# The PC's glyphs (what the printed layout shows of each byte) and the plain decoding
# (control codes as themselves) of the records.
LOW = " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
      "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
def high(b):
    return {0x7F: "\u2302", 0xFF: " "}.get(b) or bytes([b]).decode("cp437")
def glyphs(text):
    return "".join(LOW[ord(c)] if ord(c) < 32 else c if ord(c) < 127 else high(ord(c)) for c in text)
def decoded(text):
    return "".join(c if ord(c) < 127 else high(ord(c)) for c in text)

disk_of = {d[0]: d for d in disks}
MEDIUM = {1: '5.25"', 2: '3.5"', 3: "Hard disk", 4: "CD-ROM"}
def grouped(n):
    return f"{n:,}"
def short_date(s):
    d = s >> 16
    return "%02d-%02d-%02d." % (d & 31, d >> 5 & 15, (1980 + (d >> 9)) % 100)
def iso_date(s):
    d = s >> 16
    return None if not (1 <= (d >> 5 & 15) <= 12 and d & 31) else \
        "%04d-%02d-%02d" % (1980 + (d >> 9), d >> 5 & 15, d & 31)
def all_disks(p):
    return [p[4]] + (p[11] if p[5] > 1 else [])

def program_line(p):
    disk = disk_of.get(p[4])
    row = p[2].ljust(9) + p[3].ljust(3) + "|" + grouped(p[9]).rjust(11) + "|" + \
        str(p[5]).rjust(2) + "|" + short_date(p[8]) + "|" + p[6]
    return glyphs(row.ljust(78) + "|" + str(p[4]).rjust(6) + " " +
                  (disk[1] if disk else "<Nije upisana>"))
def disk_line(d):
    row = " " + d[1].ljust(20) + " |" + grouped(d[2]).rjust(12) + " | " + grouped(d[3]).rjust(12) + \
        " | " + grouped(d[2] - d[3]).rjust(12) + "| " + MEDIUM[d[4]]
    return glyphs(row.ljust(77) + "|" + str(d[0]).rjust(6))

def check_pages(option, lines, title, headings, rows, total):
    check(lines[0].startswith("POPIS  " + title) and "Strana 1" in lines[0], option + ": " + lines[0])
    check(lines[1] == headings, option + ": headings " + lines[1])
    check(lines[2] == "-" * 80 and lines[-2] == "-" * 80, option + ": rules")
    check(lines[3:-2] == rows, option + ": rows\n" + "\n".join(lines[3:-2]) + "\nnot\n" + "\n".join(rows))
    check(lines[-1] == total, option + ": total " + lines[-1])

program_options = {  # the option's parameters and the numbers it selects, in list order
    "/LP": ([], [7, 3, 2, 1, 9, 8, 5, 4, 6]),
    "/LPI": (["D*"], [3, 2, 1]),
    "/LPF": (["*.ZIP"], [3, 2, 1]),
    "/LPV": ([], [7, 3, 2, 1, 9, 8, 5, 4, 6]),  # no tree to choose in: every category
    "/LPO": (["*kopija"], [3, 2]),
    "/LPD": (["12345", "50000"], [8, 5, 4]),
    "/LPDA": (["01.01.1996", "31.12.1996"], [2, 1]),
}
by_number = {p[0]: p for p in programs}
for option, (args, numbers) in program_options.items():
    rc, out, err = run(option, *args)
    check(rc == 0 and err == "", f"{option}: exit status {rc}, {err}")
    chosen = [by_number[n] for n in numbers]
    check_pages(option, out.split("\n")[:-1], "Lista programa",
                "Ime datoteke      Duzina BRD Datum    Opis".ljust(78) + "|Indeks Ime diska",
                [program_line(p) for p in chosen],
                "BROJ PROGRAMA: %d, DUZINA: %s By" % (len(chosen), grouped(sum(p[9] for p in chosen))))

disk_options = {
    "/LD": ([], [2, 3, 1, 4]),
    "/LDO": (["*A"], [2, 4]),
    "/LDF": (["1457664", "1457664"], [2, 1]),
    "/LDS": (["0", "0"], [3, 1]),
}
for option, (args, indexes) in disk_options.items():
    rc, out, err = run(option, *args)
    check(rc == 0 and err == "", f"{option}: exit status {rc}, {err}")
    chosen = [disk_of[i] for i in indexes]
    cap, free = sum(d[2] for d in chosen), sum(d[3] for d in chosen)
    check_pages(option, out.split("\n")[:-1], "Lista diskova",
                " Ime diska (opis)     | Kapacitet   | Slobodno     |   Zauzeto   | Medij".ljust(77)
                + "|Indeks", [disk_line(d) for d in chosen],
                " " + ("Ukupno: %d" % len(chosen)).ljust(20) + " |" + grouped(cap).rjust(12) + " | " +
                grouped(free).rjust(12) + " | " + grouped(cap - free).rjust(12) + "|")

# The records, as each format must give them back.
def program_record(p):
    disk = disk_of.get(p[4])
    return {"number": p[0], "name": decoded(p[1]), "file_name": p[2], "extension": p[3],
            "length": p[9], "date": iso_date(p[8]), "category": paths.get(p[7], ""),
            "disk_index": p[4], "disk_name": decoded(disk[1]) if disk else None,
            "disks": all_disks(p), "description": decoded(p[6]), "archive": p[10]}
def disk_record(d):
    return {"index": d[0], "name": decoded(d[1]), "serial": "%04X-%04X" % (d[5] >> 16, d[5] & 0xFFFF),
            "medium": MEDIUM[d[4]], "capacity": d[2], "free": d[3], "used": d[2] - d[3],
            "programs": sum(1 for p in programs if d[0] in all_disks(p))}
def as_text(record):  # what TSV and CSV hold: numbers as digits, lists parted by blanks
    def text(v):
        return "" if v is None else " ".join(map(str, v)) if isinstance(v, list) else str(v)
    return {k: text(v) for k, v in record.items()}

def tsv_rows(out):
    def unescaped(field):
        table = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r", "0": "\0"}
        result, i = "", 0
        while i < len(field):
            if field[i] == "\\":
                result += table[field[i + 1]]
                i += 2
            else:
                result += field[i]
                i += 1
        return result
    lines = out.split("\n")
    check(lines[-1] == "", "TSV: the last line is not ended")
    header = lines[0].split("\t")
    return [dict(zip(header, map(unescaped, line.split("\t")))) for line in lines[1:-1]]
def csv_rows(out):
    check(out.endswith("\r\n"), "CSV: lines not ended CR LF")
    return list(csv.DictReader(io.StringIO(out, newline="")))

lists = [("/LP", [], [by_number[n] for n in [7, 3, 2, 1, 9, 8, 5, 4, 6]], program_record),
         ("/LPF", ["*.ZIP"], [by_number[n] for n in [3, 2, 1]], program_record),
         ("/LD", [], [disk_of[i] for i in [2, 3, 1, 4]], disk_record)]
# Parameters are options and text, never paths: files named as the formats change nothing.
for name in ("tsv", "csv", "json"):
    open(name, "w").close()
for option, args, chosen, record in lists:
    expected = [record(r) for r in chosen]
    for form, read in (("tsv", tsv_rows), ("csv", csv_rows), ("json", json.loads)):
        rc, out, err = run(option, *args, "--format", form)
        check(rc == 0 and err == "", f"{option} --format {form}: exit status {rc}, {err}")
        got = read(out)
        want = expected if form == "json" else [as_text(r) for r in expected]
        check(len(got) == len(want), f"{option} --format {form}: {len(got)} records")
        for g, w in zip(got, want):
            check(list(g) == list(w), f"{option} --format {form}: fields {list(g)}")
            for key in w:
                check(g.get(key) == w[key], f"{option} --format {form}: {key} {g.get(key)!r} not {w[key]!r}")
    if option == "/LP":
        check(out.count("\n") == len(expected) + 2, "JSON: not one record a line")

# The whole catalogue.
rc, out, err = run("--export", "Whole catalogue.json")
check(rc == 0 and out == "" and err == "", f"--export: exit status {rc}, {out}{err}")
doc = json.load(open("Whole catalogue.json", encoding="utf-8"))
check(list(doc) == ["catalogue", "categories", "disks", "programs", "files"],
      f"--export: sections {list(doc)}")
check(doc["files"] is None, f"--export: files without a file index {doc['files']}")
check(doc["catalogue"] == "POPIS", "--export: catalogue " + doc["catalogue"])
def tree(node):
    return (node["id"], node["name"], [tree(c) for c in node["children"]])
check(tree(doc["categories"]) == (0, "<ROOT>", [(1, "IGRE", [(3, "AKCIJA", [])]), (2, "ALATI", [])]),
      f"--export: tree {tree(doc['categories'])}")
check(doc["disks"] == [disk_record(d) for d in disks], f"--export: disks {doc['disks']}")
check(doc["programs"] == [dict(program_record(p), category_id=p[7]) for p in programs],
      f"--export: programs {doc['programs']}")

# What lies on more than one disk: DOOM.ZIP three times (letter case aside), not LIST.COM
# (twice on one disk) nor EDITOR (two lengths).
rc, out, err = run("--duplicates", "--format", "json")
check(rc == 0 and err == "", f"--duplicates: exit status {rc}, {err}")
groups = json.loads(out)
check(len(groups) == 1 and groups[0]["name"] == "DOOM.ZIP" and groups[0]["length"] == 2345678,
      f"--duplicates: {groups}")
check([(c["disk_index"], c["program"]) for c in groups[0]["copies"]] == [(1, 1), (2, 2), (3, 3)],
      f"--duplicates: copies {groups[0]['copies']}")
rc, out, err = run("--duplicates")
lines = out.split("\n")[:-1]
check(rc == 0 and lines[0].startswith("POPIS  Lista duplikata"), f"--duplicates: {out}")
check(lines[3].startswith("DOOM.ZIP ") and lines[3].endswith("| kopija: 3"), "--duplicates: " + lines[3])
check([l.split()[1] for l in lines[4:7]] == ["1", "2", "3"], "--duplicates: disks " + "/".join(lines[4:7]))
check(lines[-1] == "BROJ GRUPA: 1, BROJ KOPIJA: 3", "--duplicates: " + lines[-1])

# Wrong parameters: the message on standard error, exit status 2; nothing is written.
for args in (["/X"], ["/LP", "--format", "xml"], ["--format", "csv"], ["/INFO", "--format", "csv"],
             ["--export"], ["--duplicates", "/LD"], ["/LP", "--formats", "csv"], ["--find"],
             ["--find", " "], ["--find", "DOOM*", "/LD"]):
    rc, out, err = run(*args)
    check(rc == 2, f"{args}: exit status {rc}")
    check(err == "GRESKA!!!! Unjeli ste krivi parametar. (/H ili /? za help) \n", f"{args}: {err}")
    check("Upisi RARAD /? za komandne opcije.... " in out, f"{args}: no closing screen")
# An export that cannot be written: exit status 3 and the reason; nothing is left behind.
rc, out, err = run("--export", "no/such/dir/x.json")
check(rc == 3 and err.startswith("GRESKA!!! Katalog nije upisan u no/such/dir/x.json"), f"--export: {rc} {err}")
# --find on a catalogue without a file index: nothing found (exit status 1), and why.
rc, out, err = run("--find", "DOOM*")
check(rc == 1 and out == "" and err.startswith("OPREZ!!! Katalog jos nema popisa datoteka"),
      f"--find: {rc} {out}{err}")
# The option help and the statistics keep their exit status.
check(run("/H")[0] == 1 and run("/INFO")[0] == 1, "/H or /INFO: exit status")

if failures:
    print("FAIL:\n" + "\n".join(failures[:20]))
    sys.exit(1)
print("rarad_scripts: ok")
EOF
