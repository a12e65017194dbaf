#!/usr/bin/env python3
"""`ruru export --format ics` read by another program's parser: python3-icalendar.

A list with awkward texts (commas, semicolons, backslashes, a long UTF-8 line, bytes that are
no UTF-8, a control byte), every priority and an attached file with a space and a '%' is
exported; icalendar must parse it without complaint and find each field where the mapping puts
it, the exact bytes of each lossy text in its base64 property.

Usage: ics_python_test.py --ruru PATH
"""

import argparse
import base64
import datetime
import subprocess
import sys
import tempfile
import urllib.parse
from pathlib import Path

import icalendar

REPLACEMENT = "\ufffd"
LONG = "\u00e9t\u00e9 " * 40 + "\U0001f989"


def task(text, category=b"", notes=b"", priority=b"1", completed=b"0", attached=b""):
    return {"text": text, "category": category, "notes": notes, "priority": priority,
            "completed": completed, "attached": attached}


TASKS = [
    task(b"Put the bins out, now; then \\ rest", b"Home", b"before seven", b"5", b"1", b"/tmp/scan 50%.pdf"),
    task(b"four", priority=b"4"),
    task(b"three", priority=b"3"),
    task(b"two", priority=b"2"),
    task(b"none", priority=b""),
    task(b"high", priority=b"high"),
    task(b"listy", priority=b"a,b;c"),
    task(b"menu \xff", b"Caf\xe9", b"bell \x07 rings"),
    task(b"comma category", b"Work, urgent; soon"),
    task(LONG.encode(), notes=("\u20ac" * 100).encode()),
]


def list_bytes(tasks):
    categories = []
    for t in tasks:
        if t["category"] and t["category"] not in categories:
            categories.append(t["category"])
    lines = [b"ruru v0.1", b"Calendar check", str(len(categories)).encode(), *categories, str(len(tasks)).encode()]
    for number, t in enumerate(tasks, 1):
        lines += [t["text"], t["category"], t["notes"], t["priority"], t["completed"], t["attached"],
                  str(number).encode()]
    return b"".join(line + b"\r\n" for line in lines)


def lossy(data, plain_only=False):
    text = data.decode("utf-8", errors="replace")
    return "".join(REPLACEMENT if (ord(c) < 0x20 and c != "\t") or ord(c) == 0x7F
                   or (plain_only and c in ",;") else c for c in text)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_text(todo, name, data, plain_only=False):
    """Beside a text written with replacements, and only there, its exact bytes in base64."""
    carried = todo.get(f"X-VELORIN-RURU-{name}-BASE64")
    if lossy(data, plain_only).encode() == data:
        check(carried is None, f"{name} {data!r} needs no base64 beside it")
    else:
        check(carried is not None and base64.b64decode(str(carried)) == data,
              f"{name} {data!r}: the exact bytes, got {carried!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ruru", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="ruru-ics-") as folder:
        list_path = Path(folder) / "calendar.vlr"
        list_path.write_bytes(list_bytes(TASKS))
        run = subprocess.run([args.ruru, "export", str(list_path), "--format", "ics"],
                             capture_output=True, check=False)
    check(run.returncode == 0, f"export failed: {run.stderr!r}")
    raw = run.stdout
    for line in raw.split(b"\r\n")[:-1]:
        check(b"\n" not in line and b"\r" not in line, f"a line without CR LF: {line!r}")
        check(len(line) <= 75, f"a line longer than 75 bytes: {line!r}")
    check(raw.endswith(b"END:VCALENDAR\r\n"), "the calendar's end")

    calendar = icalendar.Calendar.from_ical(raw)
    check(str(calendar["VERSION"]) == "2.0", "VERSION")
    check("Velorin Ruru" in str(calendar["PRODID"]), "PRODID")
    todos = calendar.walk("VTODO")
    check(len(todos) == len(TASKS), f"{len(todos)} VTODOs for {len(TASKS)} tasks")
    for component in calendar.walk():
        check(not component.errors, f"icalendar found errors: {component.errors}")
    check(len({str(todo["UID"]) for todo in todos}) == len(TASKS), "one UID per task")

    priorities = {b"5": 1, b"4": 3, b"3": 5, b"2": 7, b"1": 9}
    for t, todo in zip(TASKS, todos):
        label = repr(t["text"])
        check(isinstance(todo.decoded("DTSTAMP"), datetime.datetime), label + ": DTSTAMP")
        check(str(todo["SUMMARY"]) == lossy(t["text"]), label + f": SUMMARY {str(todo['SUMMARY'])!r}")
        check_text(todo, "SUMMARY", t["text"])
        if t["notes"]:
            check(str(todo["DESCRIPTION"]) == lossy(t["notes"]), label + ": DESCRIPTION")
            check_text(todo, "DESCRIPTION", t["notes"])
        if t["category"]:
            categories = [str(c) for c in todo["CATEGORIES"].cats]
            check(categories == [lossy(t["category"], True)], label + f": CATEGORIES {categories!r}")
            check_text(todo, "CATEGORIES", t["category"], True)
        else:
            check("CATEGORIES" not in todo, label + ": no CATEGORIES")
        if t["priority"] in priorities:
            check(int(todo["PRIORITY"]) == priorities[t["priority"]], label + ": PRIORITY")
        elif t["priority"]:
            check("PRIORITY" not in todo, label + ": no PRIORITY")
            check(str(todo["X-VELORIN-RURU-PRIORITY"]) == lossy(t["priority"], True), label + ": priority text")
            check_text(todo, "PRIORITY", t["priority"], True)
        else:
            check("PRIORITY" not in todo and "X-VELORIN-RURU-PRIORITY" not in todo, label + ": no priority")
        if t["completed"] == b"1":
            check(str(todo["STATUS"]) == "COMPLETED", label + ": STATUS")
            check(int(todo["PERCENT-COMPLETE"]) == 100, label + ": PERCENT-COMPLETE")
            completed = todo.decoded("COMPLETED")
            check(completed.tzinfo is not None and completed.utcoffset() == datetime.timedelta(0),
                  label + ": COMPLETED in UTC")
        else:
            check(str(todo["STATUS"]) == "NEEDS-ACTION", label + ": STATUS")
        if t["attached"]:
            uri = str(todo["ATTACH"])
            check(uri.startswith("file:///"), label + f": ATTACH {uri!r}")
            check(urllib.parse.unquote_to_bytes(uri[len("file://"):]) == t["attached"], label + ": the file")
    print(f"icalendar {icalendar.__version__} read {len(todos)} VTODOs as exported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
