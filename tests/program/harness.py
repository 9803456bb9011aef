"""Runs the built program as a user would, for the whole-program tests.

Every run is isolated: the native program gets an empty settings folder of
its own (XDG_CONFIG_HOME), the Windows program runs as a copy in a scratch
folder (its settings file lives beside it) under Wine with the build's prefix.
Runs have their own time limit and kill their whole process group."""
import argparse
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import traceback

ROOT = pathlib.Path(__file__).resolve().parents[2]


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--build-dir", required=True)
    p.add_argument("--fixtures", required=True)
    p.add_argument("--platform", required=True, choices=["posix", "win32"])
    return p.parse_args()


class Program:
    def __init__(self, args):
        self.platform = args.platform
        self.build_dir = pathlib.Path(args.build_dir)
        self.fixtures = pathlib.Path(args.fixtures)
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

    def run(self, *args, timeout=120, env=None):
        """Runs the program with `args`; returns (exit code, stdout bytes, stderr bytes)."""
        environment = dict(os.environ)
        environment.update({"LC_ALL": "C", "TZ": "UTC", "XDG_CONFIG_HOME": str(self.config)})
        if self.windows:
            environment["LC_ALL"] = "en_US.UTF-8"
            command = [str(ROOT / "cmake" / "wine-run.sh"), str(self.build_dir / "wineprefix"), str(self.exe)]
        else:
            command = [str(self.exe)]
        if env:
            environment.update(env)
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


def main(tests):
    """Runs each test function with a fresh Program; prints 'N passed, N failed'."""
    args = parse_args()
    passed = failed = 0
    for test in tests:
        program = Program(args)
        try:
            test(program)
            passed += 1
            print("PASS", test.__name__)
        except Exception:
            failed += 1
            print("FAIL", test.__name__)
            traceback.print_exc(file=sys.stdout)
        finally:
            program.close()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0
