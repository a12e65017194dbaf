#!/usr/bin/python3
# Measures the program as a person meets it: the real window under Xvfb, timed from the outside
# by what the screen shows, with the accessibility bus off and on (at-spi2-core's bus, Qt's
# bridge forced on, and a listener that follows the window as a screen reader does), against
# `ruru completion` on the same file in the same run. With --terminal it also sets `ruru rows`
# beside Taskwarrior's `task list` and todo.txt-cli's `ls` on the same tasks, each in its own
# format. Needs the packages of tools/install-deps.sh and a build with the benchmarks.
#
#   tools/measure_window.py [--build build] [--runs 3] [--terminal] TASKS [TASKS...]
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 1024)
WINDOW = (800, 600)  # the main window's inner size at start
POLL = 0.002  # seconds between two looks at the screen
DEADLINE = 120.0  # seconds any single wait may take before the run is called failed

# Goals, as ratios: start and Mark All against one `ruru completion`, memory against the file.
GOAL_START = 3.0
GOAL_MEMORY = 5.0
GOAL_MARK_ALL = 1.0
GOAL_ANSWER = 0.2  # seconds for scrolling, a filter change and each key typed into the find field
# Typed into the find field key by key; on the benchmarks' synthetic list every key changes
# the count of shown rows, which is what the measurement waits for.
FIND_WORD = "ead th"  # as in "read the", from its second letter
GOAL_ROWS = 1.2  # `ruru rows` against `ruru completion`
GOAL_TERMINAL = 30.0  # how many times faster than the other tools


class Failure(Exception):
    pass


def best_of(count, run):
    return min(run() for _ in range(count))


def timed_command(args, env=None):
    start = time.perf_counter()
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start


# ---- The screen ------------------------------------------------------------------------


class Screen:
    """Looks at the X server's pixels and types and clicks through XTest, as a person would."""

    def __init__(self, name):
        from Xlib import X, XK, display
        from Xlib.ext import xtest

        self.X, self.XK, self.xtest = X, XK, xtest
        self.display = display.Display(name)
        self.root = self.display.screen().root

    def pixels(self, box):
        x, y, width, height = box
        return self.root.get_image(x, y, width, height, self.X.ZPixmap, 0xFFFFFFFF).data

    def blank(self, box):
        data = self.pixels(box)
        return data.count(data[:4]) * 4 == len(data)

    def wait(self, what, condition, timeout=DEADLINE):
        end = time.perf_counter() + timeout
        while not condition():
            if time.perf_counter() > end:
                raise Failure("gave up waiting for " + what)
            time.sleep(POLL)
        return time.perf_counter()

    def wait_changed(self, what, box, before, timeout=DEADLINE):
        return self.wait(what, lambda: self.pixels(box) != before, timeout)

    def settle(self, box, quiet=0.4):
        """Waits until `box` has not changed for `quiet` seconds; returns its pixels."""
        last, since = self.pixels(box), time.perf_counter()
        while time.perf_counter() - since < quiet:
            time.sleep(0.02)
            now = self.pixels(box)
            if now != last:
                last, since = now, time.perf_counter()
        return last

    def key(self, *names):
        for name in names:
            modifiers, _, key = name.rpartition("+")
            keys = (modifiers.split("+") if modifiers else []) + [key]
            codes = [self.display.keysym_to_keycode(self.XK.string_to_keysym(k)) for k in keys]
            if 0 in codes:
                raise Failure("no key for " + name)
            for code in codes:
                self.xtest.fake_input(self.display, self.X.KeyPress, code)
            for code in reversed(codes):
                self.xtest.fake_input(self.display, self.X.KeyRelease, code)
            self.display.sync()
            time.sleep(0.05)

    def click(self, x, y):
        self.xtest.fake_input(self.display, self.X.MotionNotify, x=x, y=y)
        self.xtest.fake_input(self.display, self.X.ButtonPress, 1)
        self.xtest.fake_input(self.display, self.X.ButtonRelease, 1)
        self.display.sync()

    def top_level(self, title_prefix):
        for child in self.root.query_tree().children:
            try:
                name = child.get_wm_name()
                attributes = child.get_attributes()
            except Exception:  # the window went away while we looked
                continue
            if name and name.startswith(title_prefix) and attributes.map_state == self.X.IsViewable:
                geometry = child.get_geometry()
                return geometry.x, geometry.y, geometry.width, geometry.height
        return None


class MainWindow:
    """Places on the main window, in screen coordinates, from its top-left corner."""

    def __init__(self, left, top, width, height):
        self.left, self.top, self.width, self.height = left, top, width, height
        self.status_fields = [self.box(4, height - 17, 392, 13), self.box(404, height - 17, 142, 13)]
        self.rows = self.box(4, 100, 700, height - 160)
        self.menus = self.box(20, 22, 240, 120)

    def box(self, x, y, width, height):
        return (self.left + x, self.top + y, width, height)

    def at(self, x, y):
        return self.left + x, self.top + y


# ---- One window run --------------------------------------------------------------------


def start_program(build, path, env):
    return subprocess.Popen([os.path.join(build, "bin", "velorin-ruru"), path], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def peak_memory(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise Failure("no VmHWM for the program")


def window_run(screen, build, path, env, verify=None):
    """Start until the task count shows, Mark All until "[*] ", scrolling, filter changes, a word
    typed into the find field;
    then verify(), when given, looks at the program that is still running."""
    figures = {}
    begin = time.perf_counter()
    program = start_program(build, path, env)
    try:
        placed = []
        screen.wait("the main window", lambda: placed.append(screen.top_level("Velorin Ruru")) or placed[-1])
        window = MainWindow(*placed[-1])
        shown = screen.wait("the task count", lambda: not screen.blank(window.status_fields[1]))
        figures["start"] = shown - begin

        # Focus without touching a row: a click on the status bar.
        screen.click(*window.at(300, window.height - 10))
        path_before = screen.settle(window.status_fields[0])
        menus = screen.settle(window.menus)
        screen.click(*window.at(100, 10))  # the Project menu, after File and Edit
        screen.key("Down", "Down", "Down")  # Tasks, Sort Tasks, Mark All Tasks Completed
        screen.wait_changed("the Project menu", window.menus, menus, 10)
        screen.settle(window.menus, 0.2)
        start = time.perf_counter()
        screen.key("Return")
        figures["mark_all"] = screen.wait_changed("the [*] mark", window.status_fields[0], path_before) - start

        screen.click(*window.at(60, 100))  # the first row
        top = screen.settle(window.rows)
        start = time.perf_counter()
        screen.key("Control_L+End")
        figures["scroll_end"] = screen.wait_changed("the last row", window.rows, top) - start
        bottom = screen.settle(window.rows)
        start = time.perf_counter()
        screen.key("Control_L+Home")
        figures["scroll_back"] = screen.wait_changed("the first row", window.rows, bottom) - start

        for name, step in (("filter", "Down"), ("filter_back", "Up")):
            count = screen.settle(window.status_fields[1])
            screen.click(*window.at(250, 57))  # opens the category box
            screen.settle(window.rows, 0.3)
            screen.key(step)
            screen.settle(window.rows, 0.2)
            start = time.perf_counter()
            screen.key("Return")
            figures[name] = screen.wait_changed("the filtered count", window.status_fields[1], count) - start
        screen.settle(window.rows, 0.3)
        screen.key("Control_L+f")
        figures["find"] = []
        for letter in FIND_WORD:
            count = screen.settle(window.status_fields[1])
            start = time.perf_counter()
            screen.key(letter if letter != " " else "space")
            figures["find"].append(screen.wait_changed("the found count", window.status_fields[1], count) - start)
        count = screen.settle(window.status_fields[1])
        screen.key("Escape")  # the whole list again, as the screen reader's check expects
        screen.wait_changed("the whole list", window.status_fields[1], count)
        figures["peak"] = peak_memory(program.pid)
        if verify is not None:
            figures["tree"] = verify()
    except Failure as failure:
        shot = os.path.abspath("measure_window-failure.png")
        subprocess.run(["import", "-display", env["DISPLAY"], "-window", "root", shot])
        raise Failure("%s (the screen then: %s)" % (failure, shot)) from None
    finally:
        program.kill()
        program.wait()
    return figures


# ---- The accessibility bus -------------------------------------------------------------


def start_session(workdir):
    """A session bus with at-spi2-core's bus launcher; returns (environment, processes)."""
    env = dict(os.environ)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    env["XDG_RUNTIME_DIR"] = workdir
    # The measured lists go to this run's own recently-used list, not the person's.
    env["XDG_DATA_HOME"] = os.path.join(workdir, "data")
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    reader = subprocess.Popen([sys.executable, __file__, "--screen-reader"], env=env,
                              stdout=subprocess.PIPE, text=True)
    if reader.stdout.readline().strip() != "listening":
        raise Failure("the screen-reader stand-in did not start")
    return env, [reader, launcher, bus]


def stop_all(processes):
    for process in processes:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def screen_reader():
    """Listens as a screen reader does and reads what each event names, until terminated."""
    import pyatspi

    def heard(event):
        try:
            source = event.source
            (source.name, source.getRoleName(), source.getState())
        except Exception:
            pass

    for kind in ("focus:", "window:activate", "object:state-changed", "object:children-changed",
                 "object:property-change", "object:selection-changed", "object:active-descendant-changed",
                 "object:text-changed", "object:visible-data-changed"):
        pyatspi.Registry.registerEventListener(heard, kind)
    print("listening", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
    pyatspi.Registry.start()


def read_tree():
    """Prints what a screen reader finds in the window: status texts, the table, a cell."""
    import pyatspi

    found = {"labels": []}

    def visit(node, depth):
        role = node.getRoleName()
        if role == "label":
            found["labels"].append(node.name)
        if role == "table":
            table = node.queryTable()
            found["rows"] = table.nRows
            found["columns"] = table.nColumns
            found["first_row"] = [table.getAccessibleAt(0, column).name for column in range(table.nColumns)]
            found["selected_rows"] = list(table.getSelectedRows())
            return
        if depth < 6:
            for index in range(node.childCount):
                visit(node.getChildAtIndex(index), depth + 1)

    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velorin-ruru":
            visit(app, 0)
    print(json.dumps(found))


# ---- The runs ---------------------------------------------------------------------------


def make_list(build, tasks, folder):
    path = os.path.join(folder, "list-%d.vlr" % tasks)
    if not os.path.exists(path):
        subprocess.run([os.path.join(build, "bin", "ruru_make_list"), str(tasks), path], check=True)
    return path


def cli_times(build, path):
    ruru = os.path.join(build, "bin", "ruru")
    completion = best_of(3, lambda: timed_command([ruru, "completion", path]))
    rows = best_of(3, lambda: timed_command([ruru, "rows", path]))
    return completion, rows


def check_tree(env, tasks, first_row):
    """What a screen reader reads once the steps are done: every row (the filter is back on
    "All"), the first row as `ruru rows` prints it but completed, the count and the mark."""
    out = subprocess.run([sys.executable, __file__, "--read-tree"], env=env, capture_output=True,
                         text=True).stdout
    tree = json.loads(out or "{}")
    first_row = first_row[:4] + ["Yes"] + first_row[5:]
    count = "Tasks : %d / %d" % (tasks, tasks)
    marked = [label for label in tree.get("labels", []) if label.startswith("[*] ")]
    if (tree.get("rows") != tasks or tree.get("first_row") != first_row or count not in tree["labels"] or
            not marked or tree.get("selected_rows") != [0]):
        raise Failure("the accessibility tree shows %r" % tree)
    return tree


# The window's goals are set for a million tasks; smaller lists are shown for the trend only.
JUDGED_FROM = 1000000


def verdict(met, judged=True):
    return ("ok" if met else "MISSED") if judged else "(goal set for 1M tasks)"


def ratio_line(name, value, base, goal, judged, unit="s"):
    ratio = value / base
    mark = verdict(ratio <= goal, judged)
    shown = "%.3f s" % value if unit == "s" else "%.0f MB" % (value / 1e6)
    return "  %-34s %10s  %6.2fx   (goal <= %.1fx) %s" % (name, shown, ratio, goal, mark)


def answer_line(name, value, judged):
    mark = verdict(value <= GOAL_ANSWER, judged)
    return "  %-34s %10.3f s            (goal <= %.1f s) %s" % (name, value, GOAL_ANSWER, mark)


def report_window(label, figures, completion, size, judged):
    print(" %s" % label)
    print(ratio_line("start until \"Tasks : N / N\"", figures["start"], completion, GOAL_START, judged))
    print(ratio_line("peak memory (against the file)", figures["peak"], size, GOAL_MEMORY, judged, "MB"))
    print(ratio_line("Mark All until \"[*] \"", figures["mark_all"], completion, GOAL_MARK_ALL, judged))
    for name, key in (("Ctrl+End to the last row", "scroll_end"), ("Ctrl+Home back to the first",
                      "scroll_back"), ("filter to the next category", "filter"),
                      ("filter back to \"All\"", "filter_back")):
        print(answer_line(name, figures[key], judged))
    keys = figures["find"]
    print(answer_line("find, average of %d keys" % len(keys), sum(keys) / len(keys), judged))
    print(answer_line("find, slowest key", max(keys), judged))


def run_size(args, screen, display_name, tasks, folder):
    path = make_list(args.build, tasks, folder)
    size = os.path.getsize(path)
    first_row = subprocess.run([os.path.join(args.build, "bin", "ruru"), "rows", path], capture_output=True,
                               check=True, text=True, errors="replace").stdout.split("\n", 1)[0].split("\t")
    print("== %d tasks, %s (%.1f MB)" % (tasks, os.path.basename(path), size / 1e6))
    for run in range(1, args.runs + 1):
        completion, rows = cli_times(args.build, path)
        judged = tasks >= JUDGED_FROM
        print("run %d (load average %.1f): ruru completion %.3f s, ruru rows %.3f s = %.2fx (goal <= %.1fx) %s" % (
            run, os.getloadavg()[0], completion, rows, rows / completion, GOAL_ROWS,
            verdict(rows / completion <= GOAL_ROWS, judged)))
        plain = dict(os.environ, DISPLAY=display_name)
        plain.pop("DBUS_SESSION_BUS_ADDRESS", None)
        plain.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        report_window("accessibility off", window_run(screen, args.build, path, plain), completion, size, judged)
        session_dir = tempfile.mkdtemp(dir=folder)
        env, processes = start_session(session_dir)
        try:
            env.update(DISPLAY=display_name, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            figures = window_run(screen, args.build, path, env, lambda: check_tree(env, tasks, first_row))
            report_window("accessibility on (at-spi2-core bus, listening screen reader)", figures,
                          completion, size, judged)
            tree = figures["tree"]
            print("  tree after the steps: %d rows, row 0 %r, selected %r, status %r" % (
                tree["rows"], tree["first_row"], tree["selected_rows"], tree["labels"][:2]))
        finally:
            stop_all(processes)


# ---- Terminal comparison ----------------------------------------------------------------

PRIORITY_LETTERS = {"1": "A", "2": "B", "3": "C", "4": "D", "5": "E"}
TASKWARRIOR_PRIORITY = {"1": "H", "2": "H", "3": "M", "4": "L", "5": "L"}


def quoted(text):
    return text.replace("\\", "\\\\").replace('"', '&dquot;')


def write_other_formats(rows, folder):
    """The same tasks as Taskwarrior data files and a todo.txt file."""
    warrior = os.path.join(folder, "task")
    os.makedirs(warrior, exist_ok=True)
    entry = 1700000000
    with open(os.path.join(warrior, "pending.data"), "w") as pending, \
            open(os.path.join(warrior, "completed.data"), "w") as completed, \
            open(os.path.join(folder, "todo.txt"), "w") as todo:
        for number, line in enumerate(rows.decode("utf-8", "replace").splitlines(), 1):
            text, category, priority, notes, done, attached = (line.split("\t") + [""] * 6)[:6]
            fields = ['description:"%s"' % quoted(text), 'entry:"%d"' % entry,
                      'uuid:"00000000-0000-4000-8000-%012d"' % number]
            if category:
                fields.append('project:"%s"' % quoted(category.replace(" ", "_")))
            if priority in TASKWARRIOR_PRIORITY:
                fields.append('priority:"%s"' % TASKWARRIOR_PRIORITY[priority])
            if notes:
                fields.append('annotation_%d:"%s"' % (entry, quoted(notes)))
            if done == "Yes":
                fields += ['status:"completed"', 'end:"%d"' % (entry + 60)]
                completed.write("[%s]\n" % " ".join(sorted(fields)))
            else:
                fields.append('status:"pending"')
                pending.write("[%s]\n" % " ".join(sorted(fields)))
            item = ("x " if done == "Yes" else "") + (
                "(%s) " % PRIORITY_LETTERS[priority] if priority in PRIORITY_LETTERS and done != "Yes" else "")
            item += text
            if category:
                item += " +" + category.replace(" ", "_")
            if notes:
                item += " note:" + notes.replace(" ", "_")
            if attached:
                item += " file:" + attached.replace(" ", "_")
            todo.write(item + "\n")
    with open(os.path.join(folder, "taskrc"), "w") as rc:
        rc.write("data.location=%s\nconfirmation=off\ngc=off\nhooks=off\nverbose=nothing\n" % warrior)
    with open(os.path.join(folder, "todo.cfg"), "w") as cfg:
        cfg.write("export TODO_DIR=%s\nexport TODO_FILE=$TODO_DIR/todo.txt\n"
                  "export DONE_FILE=$TODO_DIR/done.txt\nexport REPORT_FILE=$TODO_DIR/report.txt\n" % folder)


def run_terminal(args, tasks, folder):
    path = make_list(args.build, tasks, folder)
    ruru = os.path.join(args.build, "bin", "ruru")
    rows = subprocess.run([ruru, "rows", path], capture_output=True, check=True).stdout
    others = os.path.join(folder, "others-%d" % tasks)
    os.makedirs(others, exist_ok=True)
    write_other_formats(rows, others)
    env = dict(os.environ, HOME=others, TASKRC=os.path.join(others, "taskrc"))
    print("== terminal, %d tasks: the same tasks in each tool's own format (best of 3)" % tasks)
    for run in range(1, args.runs + 1):
        ours = best_of(3, lambda: timed_command([ruru, "rows", path]))
        warrior = best_of(3, lambda: timed_command(["task", "list"], env))
        todo = best_of(3, lambda: timed_command(["todo-txt", "-p", "-d", os.path.join(others, "todo.cfg"),
                                                 "ls"], env))
        print("run %d (load average %.1f): ruru rows %.3f s; task list %.3f s = %.0fx; todo-txt ls %.3f s = %.0fx "
              "(goal >= %.0fx) %s" % (run, os.getloadavg()[0], ours, warrior, warrior / ours, todo, todo / ours, GOAL_TERMINAL,
                                      "ok" if min(warrior, todo) / ours >= GOAL_TERMINAL else "MISSED"))


def main():
    if sys.argv[1:] == ["--screen-reader"]:
        return screen_reader()
    if sys.argv[1:] == ["--read-tree"]:
        return read_tree()
    parser = argparse.ArgumentParser(description="Times the real window and the terminal tools.")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--terminal", action="store_true", help="also compare with Taskwarrior and todo.txt")
    parser.add_argument("tasks", type=int, nargs="+")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    folder = tempfile.mkdtemp(prefix="ruru-measure-")
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten",
                             "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display_name = ":" + xvfb.stdout.readline().strip()
    try:
        screen = Screen(display_name)
        for tasks in args.tasks:
            run_size(args, screen, display_name, tasks, folder)
        if args.terminal:
            run_terminal(args, 100000, folder)
    except Failure as failure:
        print("measure_window: %s" % failure, file=sys.stderr)
        return 1
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", folder])
    return 0


if __name__ == "__main__":
    sys.exit(main())
