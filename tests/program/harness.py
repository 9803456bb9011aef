"""Runs the built program as a user would, for the whole-program tests.

Every run is isolated: the native program gets an empty settings folder of
its own (XDG_CONFIG_HOME), the Windows program runs as a copy in a scratch
folder (its settings file lives beside it) under Wine with the build's prefix.
Runs have their own time limit and kill their whole process group.

The Windows program's window is driven from outside: Program.start() runs it
in the background, and the Running object reads the window and sends it
messages through the probe program (tests/program/probe/WindowProbe.cpp),
presses keys with xdotool and takes screenshots of the display. Every wait
polls with a deadline."""
import argparse
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

ROOT = pathlib.Path(__file__).resolve().parents[2]


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--build-dir", required=True)
    p.add_argument("--fixtures", required=True)
    p.add_argument("--platform", required=True, choices=["posix", "win32"])
    p.add_argument("--probe", help="the window probe (Windows build only)")
    return p.parse_args()


class Program:
    def __init__(self, args):
        self.platform = args.platform
        self.build_dir = pathlib.Path(args.build_dir)
        self.fixtures = pathlib.Path(args.fixtures)
        self.probe_exe = pathlib.Path(args.probe) if args.probe else None
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="drovemark-program-", dir=self.build_dir))
        self.config = self.work / "config"
        self.config.mkdir()
        if self.platform == "win32":
            self.exe = self.config / "drovemark.exe"
            shutil.copyfile(args.program, self.exe)
        else:
            self.exe = pathlib.Path(args.program)

    @property
    def windows(self):
        return self.platform == "win32"

    def settings_file(self):
        return self.config / ("drovemark.cfg" if self.windows else "drovemark/drovemark.cfg")

    def path_arg(self, path):
        """A path as the program under test takes it."""
        path = pathlib.Path(path).resolve()
        return "Z:" + str(path).replace("/", "\\") if self.windows else str(path)

    def _environment(self, env=None):
        environment = dict(os.environ)
        environment.update({"LC_ALL": "C", "TZ": "UTC", "XDG_CONFIG_HOME": str(self.config)})
        if self.windows:
            environment["LC_ALL"] = "en_US.UTF-8"
        if env:
            environment.update(env)
        return environment

    def _command(self, exe):
        if self.windows:
            return [str(ROOT / "cmake" / "wine-run.sh"), str(self.build_dir / "wineprefix"), str(exe)]
        return [str(exe)]

    def start(self, *args, env=None):
        """Starts the Windows program with `args` in the background; returns a Running."""
        assert self.windows, "only the Windows program has a window"
        log = open(self.work / "program-output.txt", "wb")
        proc = subprocess.Popen(self._command(self.exe) + [str(a) for a in args], stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT, env=self._environment(env),
                                cwd=self.work, start_new_session=True)
        log.close()
        return Running(self, proc)

    def run(self, *args, timeout=120, env=None):
        """Runs the program with `args`; returns (exit code, stdout bytes, stderr bytes)."""
        environment = self._environment(env)
        command = self._command(self.exe)
        proc = subprocess.Popen(command + [str(a) for a in args], stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
                                cwd=self.work, start_new_session=True)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            raise AssertionError("the program did not end within %d s: %s" % (timeout, args))
        return proc.returncode, out, err

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)


class Running:
    """The Windows program running in the background, with its main window."""

    WAIT = 60   # seconds any single wait may take

    def __init__(self, program, proc):
        self.program = program
        self.proc = proc

    def probe(self, *args, check=True):
        """Runs the window probe; returns its output as text."""
        proc = subprocess.run(self.program._command(self.program.probe_exe) + [str(a) for a in args],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=self.program._environment(), cwd=self.program.work, timeout=self.WAIT)
        text = proc.stdout.decode("utf-8")
        if check:
            assert proc.returncode == 0, ("probe", args, proc.returncode, text, proc.stderr)
        return text

    def succeeds(self, *args):
        """Whether the probe succeeds (a question it answers by its exit code)."""
        return subprocess.run(self.program._command(self.program.probe_exe) + [str(a) for a in args],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=self.program._environment(), cwd=self.program.work,
                              timeout=self.WAIT).returncode == 0

    def wait_for(self, condition, what, timeout=WAIT):
        """Polls condition() every 0.2 s until it holds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.2)
        raise AssertionError("waited %d s for %s" % (timeout, what))

    def state(self):
        """The window's title, rows, selected, status, loading, enabled and arrows (a dict of texts);
        empty when there is no window."""
        text = self.probe("state", check=False)
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def column(self, n):
        return self.probe("column", n).split("\n")[:-1]

    def wait_until(self, predicate, what, timeout=WAIT):
        """Polls the window's state every 0.2 s until predicate(state) holds; returns that state."""
        deadline = time.monotonic() + timeout
        state = {}
        while time.monotonic() < deadline:
            assert self.proc.poll() is None, "the program ended while waiting for: " + what
            state = self.state()
            if state and predicate(state):
                return state
            time.sleep(0.2)
        raise AssertionError("waited %d s for %s; last state %r" % (timeout, what, state))

    def wait_loaded(self, database_arg):
        """Waits until a load of `database_arg` has ended: the title names it, the list is enabled
        and its row count has held still for a second."""
        title = "Drovemark  -  " + database_arg
        rows, since = None, time.monotonic()
        while True:
            state = self.wait_until(lambda s: s.get("title") == title and s.get("loading") == "0"
                                    and s.get("enabled") == "1", "the load of " + database_arg)
            if state["rows"] != rows:
                rows, since = state["rows"], time.monotonic()
            elif time.monotonic() - since >= 1.0:
                return state
            time.sleep(0.2)

    def window_id(self):
        """The X window of the main window, for xdotool."""
        deadline = time.monotonic() + self.WAIT
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Drovemark"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
            if found:
                return found[0].decode()
            time.sleep(0.2)
        raise AssertionError("no visible Drovemark window")

    def key(self, *keys):
        """Presses keys in the main window (a synthetic X event, as a user's key press arrives)."""
        subprocess.run(["xdotool", "key", "--window", self.window_id()] + list(keys), check=True,
                       stderr=subprocess.DEVNULL)

    def screenshot(self, name):
        """Saves the whole display as build/screenshots/<name>.png, a test artefact to look at."""
        folder = self.program.build_dir / "screenshots"
        folder.mkdir(exist_ok=True)
        subprocess.run(["import", "-window", "root", str(folder / (name + ".png"))], check=True)
        return folder / (name + ".png")

    def wait_exit(self, timeout=WAIT):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("the program did not end within %d s" % timeout)

    def close(self):
        """Closes the window as the system menu's Close does; returns the exit code."""
        self.probe("message", "0x10")   # WM_CLOSE
        return self.wait_exit()

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


def main(tests):
    """Runs each test function with a fresh Program; prints 'N passed, N failed'.
    A test marked windows_only (see below) is skipped for the POSIX build."""
    args = parse_args()
    passed = failed = 0
    for test in tests:
        if getattr(test, "windows_only", False) and args.platform != "win32":
            print("SKIP", test.__name__, "(the POSIX build has no window)")
            continue
        program = Program(args)
        running = []
        original_start = program.start

        def tracked_start(*a, **k):
            r = original_start(*a, **k)
            running.append(r)
            return r
        program.start = tracked_start
        try:
            test(program)
            passed += 1
            print("PASS", test.__name__)
        except Exception:
            failed += 1
            print("FAIL", test.__name__)
            traceback.print_exc(file=sys.stdout)
        finally:
            for r in running:
                r.kill()
            program.close()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def windows_only(test):
    """Marks a test of the window: it runs only against the Windows program."""
    test.windows_only = True
    return test
