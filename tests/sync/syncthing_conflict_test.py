#!/usr/bin/env python3
"""One list shared by two Syncthing instances on 127.0.0.1.

A list written with `ruru` on one side reaches the other byte for byte. Then the two devices are
paused, each side edits the list, and after they are resumed Syncthing keeps the losing side as a
conflict copy; `ruru merge FILE COPY` folds it back in and every edit of both sides must be in the
result, which in turn reaches the other side.

Each instance has its own home, keys, ports and copy of the folder, all in one temporary folder;
discovery, relays, NAT, usage and crash reports and upgrades are off, so nothing leaves the
machine. Every wait polls for a state under one overall deadline, and both instances are stopped
however the test ends (they also die with this process).

Usage: syncthing_conflict_test.py --ruru PATH [--deadline SECONDS]
"""

import argparse
import copy
import ctypes
import glob
import json
import os
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "ruru-lists"
LIST_NAME = "shared.vlr"
CONFLICT_COPY = re.compile(r"^shared\.sync-conflict-\d{8}-\d{6}-[A-Z2-7]{7}\.vlr$")
POLL_SECONDS = 0.2
SCAN_EVERY_SECONDS = 1.0
START_ATTEMPTS = 3

# A new list as the program writes one: header, name, no categories, no tasks.
EMPTY_LIST = b"ruru v0.1\r\nShared\r\n0\r\n0\r\n"

# Localhost must never go through a proxy from the environment.
HTTP = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class Failure(Exception):
    pass


class StartFailure(Failure):
    pass


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return self.end - time.monotonic()


def wait_for(what, check, deadline, nudge=None):
    """Polls check() until it returns a true value; nudge() runs about once a second meanwhile."""
    last_nudge = -SCAN_EVERY_SECONDS
    while True:
        value = check()
        if value:
            return value
        if deadline.left() <= 0:
            raise Failure(f"timed out waiting for {what}")
        if nudge and time.monotonic() - last_nudge >= SCAN_EVERY_SECONDS:
            nudge()
            last_nudge = time.monotonic()
        time.sleep(POLL_SECONDS)


def die_with_parent():
    # PR_SET_PDEATHSIG: an instance must not outlive a test that was killed outright.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL, 0, 0, 0)


def free_ports(count):
    # Held open together so that the ports are distinct; an instance that loses a port to
    # another program in the gap fails to start and the pair is started again on new ones.
    sockets = [socket.socket() for _ in range(count)]
    try:
        for s in sockets:
            s.bind(("127.0.0.1", 0))
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


def set_text(parent, tag, text):
    element = parent.find(tag)
    if element is None:
        element = ET.SubElement(parent, tag)
    element.text = text


class Instance:
    def __init__(self, syncthing, root, name):
        self.syncthing = syncthing
        self.name = name
        base = os.path.join(root, name)
        self.home = os.path.join(base, "home")
        self.folder = os.path.join(base, "lists")
        self.log = os.path.join(base, "syncthing.log")
        self.process = None
        self.gui_port = self.listen_port = None
        self.apikey = secrets.token_hex(16)
        os.makedirs(self.folder)
        generated = subprocess.run(
            [syncthing, "generate", "--home=" + self.home, "--no-default-folder"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            timeout=60)
        if generated.returncode != 0:
            raise Failure(f"syncthing generate failed for {name}:\n"
                          + generated.stdout.decode(errors="replace"))
        with open(os.path.join(self.home, "config.xml"), "rb") as f:
            self.generated_config = f.read()
        self.id = ET.fromstring(self.generated_config).find("device").get("id")

    @property
    def list_path(self):
        return os.path.join(self.folder, LIST_NAME)

    def configure(self, peer):
        config = ET.fromstring(self.generated_config)

        gui = config.find("gui")
        gui.set("tls", "false")
        set_text(gui, "address", f"127.0.0.1:{self.gui_port}")
        set_text(gui, "apikey", self.apikey)

        options = config.find("options")
        for element in options.findall("listenAddress"):
            options.remove(element)
        ET.SubElement(options, "listenAddress").text = f"tcp://127.0.0.1:{self.listen_port}"
        for tag, value in {
            "globalAnnounceEnabled": "false",
            "localAnnounceEnabled": "false",
            "relaysEnabled": "false",
            "natEnabled": "false",
            "announceLANAddresses": "false",
            "urAccepted": "-1",
            "crashReportingEnabled": "false",
            "autoUpgradeIntervalH": "0",
            "startBrowser": "false",
            "restartOnWakeup": "false",
            # Both cores may be busy; a niced instance would only make the waits longer.
            "setLowPriority": "false",
            # A resumed device is dialled on this beat.
            "reconnectionIntervalS": "1",
        }.items():
            set_text(options, tag, value)

        own_device = config.find("device")
        peer_device = copy.deepcopy(own_device)
        peer_device.set("id", peer.id)
        peer_device.set("name", peer.name)
        # Only A dials: two dials crossing each other can stall the handshake for its 20 s
        # timeout. Without discovery "dynamic" gives B no address to dial.
        address = f"tcp://127.0.0.1:{peer.listen_port}" if self.name == "A" else "dynamic"
        set_text(peer_device, "address", address)
        config.insert(list(config).index(own_device) + 1, peer_device)

        # The folder is scanned only when the test asks, so each step knows what was sent.
        folder = copy.deepcopy(config.find("defaults/folder"))
        folder.set("id", FOLDER_ID)
        folder.set("label", "Lists")
        folder.set("path", self.folder)
        folder.set("rescanIntervalS", "0")
        folder.set("fsWatcherEnabled", "false")
        ET.SubElement(folder, "device", {"id": peer.id, "introducedBy": ""})
        config.insert(list(config).index(peer_device) + 1, folder)

        ET.ElementTree(config).write(os.path.join(self.home, "config.xml"), encoding="utf-8")

    def start(self):
        # STMONITORED: serve in this process, without Syncthing's monitor parent, so that the
        # death signal and the process group below reach the instance itself.
        env = dict(os.environ, STNODEFAULTFOLDER="1", STNOUPGRADE="1", STNORESTART="1",
                   STMONITORED="1", HOME=self.home)
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(
                [self.syncthing, "serve", "--home=" + self.home, "--no-browser", "--no-restart",
                 "--no-upgrade", "--logflags=3"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, env=env,
                start_new_session=True, preexec_fn=die_with_parent)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                self.request("POST", "/rest/system/shutdown")
            except (OSError, ValueError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.process = None

    def log_tail(self, lines=40):
        try:
            with open(self.log, "rb") as f:
                text = f.read().decode(errors="replace")
        except OSError:
            return ""
        return "\n".join(text.splitlines()[-lines:])

    def request(self, method, path, **params):
        url = f"http://127.0.0.1:{self.gui_port}{path}"
        if params:
            url += "?" + urllib.parse.urlencode(params)
        request = urllib.request.Request(url, method=method, headers={"X-API-Key": self.apikey})
        with HTTP.open(request, timeout=10) as response:
            body = response.read()
        return json.loads(body) if body.strip() else None

    def get(self, path, **params):
        """The answer, or None while the instance cannot answer."""
        if self.process is None or self.process.poll() is not None:
            raise StartFailure(f"syncthing {self.name} exited:\n{self.log_tail()}")
        try:
            return self.request("GET", path, **params)
        except (OSError, ValueError):
            return None

    def post(self, path, **params):
        try:
            self.request("POST", path, **params)
        except (OSError, ValueError) as error:
            raise Failure(f"syncthing {self.name}: POST {path} failed: {error}")

    def ready(self):
        status = self.get("/rest/system/status")
        return status is not None and status.get("myID") == self.id

    def connected_to(self, peer):
        """Whether a connection to peer is up; None while the instance cannot answer."""
        connections = self.get("/rest/system/connections")
        if connections is None:
            return None
        return bool(connections.get("connections", {}).get(peer.id, {}).get("connected"))

    def scan(self):
        try:
            self.request("POST", "/rest/db/scan", folder=FOLDER_ID)
        except (OSError, ValueError):
            pass  # a scan that comes too early is asked for again on the next beat

    def local_version(self, name):
        """The version vector this instance has recorded for its own copy of name."""
        answer = self.get("/rest/db/file", folder=FOLDER_ID, file=name)
        local = (answer or {}).get("local") or {}
        return local.get("version")

    def has_all_of(self, peer):
        """True when this instance knows that peer holds everything of the folder."""
        answer = self.get("/rest/db/completion", folder=FOLDER_ID, device=peer.id)
        return bool(answer) and answer.get("completion") == 100 and answer.get("needItems") == 0

    def files(self):
        """Every file of the folder copy but the folder marker, by name, with its bytes."""
        result = {}
        for name in os.listdir(self.folder):
            path = os.path.join(self.folder, name)
            if name == ".stfolder" or name.startswith(".syncthing.") or not os.path.isfile(path):
                continue
            try:
                with open(path, "rb") as f:
                    result[name] = f.read()
            except FileNotFoundError:
                pass  # replaced while listed; the next poll sees the new one
        return result


def start_pair(a, b, deadline):
    for attempt in range(1, START_ATTEMPTS + 1):
        a.gui_port, a.listen_port, b.gui_port, b.listen_port = free_ports(4)
        a.configure(b)
        b.configure(a)
        a.start()
        b.start()
        try:
            wait_for("both instances to answer", lambda: a.ready() and b.ready(), deadline)
            return
        except StartFailure as failure:
            a.stop()
            b.stop()
            if attempt == START_ATTEMPTS:
                raise
            print(f"start attempt {attempt} failed, trying new ports: {failure}", flush=True)


def wait_connected(a, b, deadline):
    wait_for("the instances to connect", lambda: a.connected_to(b) and b.connected_to(a), deadline)


def wait_in_sync(a, b, deadline, what, accept):
    """Waits until both folder copies hold the same files, accept(files) holds, and each
    instance knows the other is complete; returns the files."""

    def settled():
        files = a.files()
        if files != b.files() or not accept(files):
            return None
        return files if a.has_all_of(b) and b.has_all_of(a) else None

    return wait_for(what, settled, deadline, nudge=lambda: (a.scan(), b.scan()))


class Ruru:
    def __init__(self, path, root):
        self.path = path
        # Its own home, so that a conflict copy it moves to the trash stays in the test's folder.
        home = os.path.join(root, "ruru-home")
        os.makedirs(home)
        self.env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"))

    def __call__(self, *args, allowed=(0,)):
        done = subprocess.run([self.path, *args], stdin=subprocess.DEVNULL, env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if done.returncode not in allowed:
            raise Failure(f"ruru {' '.join(args)} exited {done.returncode}: "
                          + done.stderr.decode(errors="replace"))
        return done

    def export(self, path):
        return json.loads(self("export", path, "--format", "json").stdout)


def task_keys(listing):
    return [(t["text"], t["category"], t["priority"], t["completed"]) for t in listing["tasks"]]


def check_merged(listing):
    """Every edit of both sides, and every untouched task exactly once."""
    tasks = task_keys(listing)
    expected = {
        "A renamed a task": ("Write the annual report", "Work", "3", 0),
        "A added a task in a new category": ("Water the plants", "Garden", "1", 0),
        "B added a task": ("Pay the rent", "Home", "4", 0),
        "B completed a task": ("Call the plumber", "Home", "2", 1),
    }
    missing = [what for what, task in expected.items() if task not in tasks]
    for untouched in [("Buy bread", "Home", "1", 0), ("Book the train", "Work", "1", 0)]:
        if tasks.count(untouched) != 1:
            missing.append(f"{untouched[0]!r} once (found {tasks.count(untouched)})")
    categories = [c["name"] for c in listing["categories"]]
    if not {"Home", "Work", "Garden"} <= set(categories):
        missing.append(f"categories Home, Work, Garden (found {categories})")
    if missing:
        raise Failure("the merged list lacks: " + "; ".join(missing)
                      + "\n" + json.dumps(listing, indent=1))


def run(ruru, a, b, deadline):
    start_pair(a, b, deadline)
    wait_connected(a, b, deadline)

    # One side writes the list; the other gets the same bytes.
    with open(a.list_path, "wb") as f:
        f.write(EMPTY_LIST)
    for category in ["Home", "Work"]:
        ruru("category", "add", a.list_path, category)
    ruru("add", a.list_path, "Buy bread", "-c", "Home")
    ruru("add", a.list_path, "Write the report", "-c", "Work", "-p", "3")
    ruru("add", a.list_path, "Call the plumber", "-c", "Home", "-p", "2")
    ruru("add", a.list_path, "Book the train", "-c", "Work")
    with open(a.list_path, "rb") as f:
        written = f.read()
    wait_in_sync(a, b, deadline, "the list to reach the other side",
                 lambda files: files == {LIST_NAME: written})
    shared_version = a.local_version(LIST_NAME)
    if not shared_version or b.local_version(LIST_NAME) != shared_version:
        raise Failure(f"the sides disagree on the list's version: {shared_version} against "
                      f"{b.local_version(LIST_NAME)}")
    print("the list reached the other side", flush=True)

    # Apart, both sides edit the list.
    a.post("/rest/system/pause", device=b.id)
    b.post("/rest/system/pause", device=a.id)
    wait_for("the connection to pause",
             lambda: a.connected_to(b) is False and b.connected_to(a) is False, deadline)
    ruru("edit", a.list_path, "2", "-t", "Write the annual report")
    ruru("add", a.list_path, "Water the plants", "-c", "Garden", "--new-category")
    ruru("add", b.list_path, "Pay the rent", "-c", "Home", "-p", "4")
    ruru("done", b.list_path, "3")
    edited = {}
    for side in (a, b):
        with open(side.list_path, "rb") as f:
            edited[side.name] = f.read()

        def recorded(side=side):
            version = side.local_version(LIST_NAME)
            return version is not None and version != shared_version

        wait_for(f"{side.name} to record its own edit", recorded, deadline, nudge=side.scan)

    # Together again: Syncthing keeps one version under the list's name and the other as a
    # conflict copy beside it, on both sides. The side that is dialled resumes first, so that
    # the dial finds it ready.
    b.post("/rest/system/resume", device=a.id)
    a.post("/rest/system/resume", device=b.id)
    wait_connected(a, b, deadline)

    def list_and_copy(files):
        copies = [name for name in files if CONFLICT_COPY.match(name)]
        return len(files) == 2 and LIST_NAME in files and len(copies) == 1

    files = wait_in_sync(a, b, deadline, "both sides to hold the list and one conflict copy",
                         list_and_copy)
    conflict_copy = next(name for name in files if CONFLICT_COPY.match(name))
    if sorted(files.values()) != sorted(edited.values()):
        raise Failure("the list and its conflict copy are not the two sides' edited lists")
    winner = "A" if files[LIST_NAME] == edited["A"] else "B"
    print(f"conflict copy {conflict_copy} (the list kept {winner}'s version)", flush=True)

    # The merge holds both sides' edits, and it is what both sides end with.
    copy_path = os.path.join(a.folder, conflict_copy)
    merge = ruru("merge", a.list_path, copy_path, allowed=(0, 1))
    merged = ruru.export(a.list_path)
    check_merged(merged)
    print(f"ruru merge exited {merge.returncode}: {merge.stdout.decode(errors='replace').strip()}",
          flush=True)
    print(ruru("rows", a.list_path).stdout.decode(errors="replace"), end="", flush=True)
    # Merged, the copy has served, as when the program moves it to the trash; its deletion
    # reaches the other side too.
    if os.path.exists(copy_path):
        os.remove(copy_path)
    with open(a.list_path, "rb") as f:
        merged_bytes = f.read()
    wait_in_sync(a, b, deadline, "the merged list to reach the other side",
                 lambda files: files == {LIST_NAME: merged_bytes})
    print("the merged list reached the other side", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ruru", required=True, help="the ruru command to edit the list with")
    parser.add_argument("--deadline", type=float, default=150,
                        help="seconds the whole test may take")
    args = parser.parse_args()

    syncthing = shutil.which("syncthing")
    if syncthing is None:
        print("FAIL: syncthing is not installed (bash tools/install-deps.sh installs it)")
        return 1

    # ctest's timeout and Ctrl+C end the test through the cleanup below.
    def interrupted(signum, _frame):
        raise Failure(f"stopped by signal {signum}")

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, interrupted)

    started = time.monotonic()
    root = tempfile.mkdtemp(prefix="ruru-sync-")
    instances = []
    failure = None
    try:
        deadline = Deadline(args.deadline)
        instances = [Instance(syncthing, root, "A"), Instance(syncthing, root, "B")]
        run(Ruru(os.path.abspath(args.ruru), root), *instances, deadline)
    except Failure as error:
        failure = error
        for instance in instances:
            print(f"--- syncthing {instance.name} log ---\n{instance.log_tail()}", flush=True)
    finally:
        for instance in instances:
            instance.stop()
        shutil.rmtree(root, ignore_errors=True)
    elapsed = time.monotonic() - started
    if failure is not None:
        print(f"FAIL after {elapsed:.1f} s: {failure}", flush=True)
        return 1
    print(f"passed in {elapsed:.1f} s, both instances stopped", flush=True)
    return 0

if __name__ == "__main__":
    sys.exit(main())
