# SPDX-License-Identifier: MIT
"""sway on its headless backend, started in one place for the Wayland test
desks (tests/harness/wayland/sway_desk.cpp runs this file as a program) and
for the benchmark (bench/run_bench imports it).

sway will not run as root, so as root the desktop and the programs run as
nobody, from copies in a folder that user may enter. Keys go through wtype,
with one virtual keyboard kept for the compositor's life (a keyboard that
comes and goes with each key makes clients drop theirs).

As a program:

    python3 sway_launcher.py --dir FOLDER [--mode 1280x1024] [--scale 1]
                             [--xwayland] [--focus-on-activation] [--attempts 1]

starts sway in FOLDER (its run/ and home/ made for the desktop's user if
they are not yet), waits until it answers and its keyboard is there, writes
FOLDER/desk.env (WAYLAND_DISPLAY, SWAYSOCK and, with --xwayland, the DISPLAY
of sway's XWayland, a NAME=value line each) and keeps the desktop up until
it is sent SIGTERM. It says why on stderr, and exits 1, when sway does not
come up in any of the attempts.
"""

import argparse
import ctypes
import glob
import os
import pwd
import shutil
import signal
import subprocess
import sys
import time

TOOLS = ("sway", "swaymsg", "wtype")


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


def _die_with_parent():
    # In the child between fork and exec: killed with the launcher, however
    # the launcher ends (as nobody, setpriv's --pdeathsig does the same).
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class SwaySession:
    is_wayland = True
    baseline_platform = "wayland"

    def __init__(self, workdir, folder=None, mode=(1280, 1024), scale=1, xwayland=False,
                 focus_on_activation=False):
        """A desktop in workdir/sway, or in folder when given."""
        self.workdir = folder or os.path.join(workdir, "sway")
        os.makedirs(self.workdir, exist_ok=True)
        if folder is None:
            os.chmod(workdir, 0o755)
        os.chmod(self.workdir, 0o755)
        self.mode, self.scale, self.xwayland = mode, scale, xwayland
        self.focus_on_activation = focus_on_activation
        self.log = open(os.path.join(self.workdir, "sway.log"), "w")
        self.sway = None
        self.keyboard = None
        self.display = None
        self.ipc = None
        self.x_display = None
        self.user = None
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            self.user = (nobody.pw_uid, nobody.pw_gid)
        self.runtime = self._folder("run", 0o700)
        self.home = self._folder("home", 0o755)
        self.config_home = self._folder(os.path.join("home", ".config"), 0o755)

    def _folder(self, name, mode):
        path = os.path.join(self.workdir, name)
        os.makedirs(path, exist_ok=True)
        if self.user:
            os.chown(path, *self.user)
        os.chmod(path, mode)
        return path

    def command(self, argv):
        if not self.user:
            return list(argv)
        return ["setpriv", f"--reuid={self.user[0]}", f"--regid={self.user[1]}", "--clear-groups",
                "--pdeathsig", "KILL", "--", *argv]

    def copy_programs(self, build_dir, names):
        """Copies of the probes (and the game's pictures beside them, as the
        build lays them out) that the desktop's user may run."""
        bin_dir = os.path.join(self.workdir, "programs", "bin")
        os.makedirs(bin_dir)
        share = os.path.join(build_dir, "share")
        if os.path.isdir(share):
            shutil.copytree(share, os.path.join(self.workdir, "programs", "share"))
        copies = {}
        for name in names:
            copies[name] = shutil.copy2(os.path.join(build_dir, "bin", name), bin_dir)
        for folder, dirs, files in os.walk(os.path.join(self.workdir, "programs")):
            os.chmod(folder, 0o755)
            for f in files:
                path = os.path.join(folder, f)
                os.chmod(path, 0o755 if os.access(path, os.X_OK) else 0o644)
        return copies

    def _start_child(self, argv, env, log):
        return subprocess.Popen(self.command(argv), env=env, stdout=log, stderr=log,
                                start_new_session=True, preexec_fn=_die_with_parent)

    def start(self, attempts=1):
        # Servers starting side by side can race for an X display number, and
        # the loser may go without its XWayland; a second start picks another.
        for attempt in range(1, attempts + 1):
            try:
                self._start_once(attempt)
                return
            except RuntimeError:
                self._stop_children()
                self.display = self.ipc = self.x_display = None
                if attempt == attempts:
                    raise

    def _start_once(self, attempt):
        # Nothing of an earlier attempt's sockets may be taken for this one's.
        for name in os.listdir(self.runtime):
            path = os.path.join(self.runtime, name)
            shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
        config = os.path.join(self.workdir, "sway.conf")
        # A bare desktop: one output, no bar, no wallpaper. Floating windows get
        # a plain border and no title bar: at scale 2 a title bar of a
        # fractional logical height makes sway report windows a pixel off.
        with open(config, "w") as out:
            out.write(f"output HEADLESS-1 mode {self.mode[0]}x{self.mode[1]} position 0 0 scale {self.scale}\n"
                      f"xwayland {'enable' if self.xwayland else 'disable'}\n"
                      "default_border pixel 2\n"
                      "default_floating_border pixel 2\n"
                      + ("focus_on_window_activation focus\n" if self.focus_on_activation else ""))
        os.chmod(config, 0o644)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_CONFIG_HOME": self.config_home, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        log = self.log
        if attempt > 1:
            log = open(os.path.join(self.workdir, f"sway-{attempt}.log"), "w")
        self.sway = self._start_child(["sway", "-c", config], env, log)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.sway.poll() is None:
            sockets = [s for s in glob.glob(os.path.join(self.runtime, "wayland-*"))
                       if not s.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            if sockets and ipc:
                self.display, self.ipc = os.path.basename(sockets[0]), ipc[0]
                if self._run(["swaymsg", "-t", "get_outputs"]).returncode == 0:
                    break
            time.sleep(0.05)
        else:
            raise RuntimeError(f"sway did not come up (see {os.path.basename(log.name)} in {self.workdir})")
        self.keyboard = self._start_child(["wtype", "-s", "86400000"], self.env(), log)
        deadline = time.monotonic() + 10
        while True:
            if time.monotonic() >= deadline or self.keyboard.poll() is not None:
                raise RuntimeError("the virtual keyboard did not come")
            if '"keyboard"' in self._run(["swaymsg", "-t", "get_inputs", "-r"]).stdout:
                break
            time.sleep(0.05)
        if self.xwayland:
            # sway hands its XWayland's display to what it starts; ask it.
            said = os.path.join(self.home, f"display-{attempt}")
            asked = self._run(["swaymsg", "exec", f"printenv DISPLAY > {said}"]).returncode == 0
            deadline = time.monotonic() + 10
            while asked and not self.x_display and time.monotonic() < deadline:
                try:
                    with open(said) as f:
                        self.x_display = f.read().strip() or None
                except OSError:
                    pass
                if not self.x_display:
                    time.sleep(0.05)
            if not self.x_display:
                raise RuntimeError("sway's XWayland gave no display")

    def _run(self, argv):
        return subprocess.run(self.command(argv), env=self.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=10)

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if not (k.startswith(("QT_", "XDG_", "WAYLAND_")) or k in ("DISPLAY", "XAUTHORITY"))}
        # No QT_QPA_PLATFORM: a program started here chooses its platform as
        # it would on a player's desktop (the runner tells the baseline).
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_SESSION_TYPE": "wayland"})
        if self.display:
            env["WAYLAND_DISPLAY"] = self.display
        if self.ipc:
            env["SWAYSOCK"] = self.ipc
        if self.x_display:
            env["DISPLAY"] = self.x_display
        return env

    def key_command(self, delay_ms, names):
        argv = ["wtype"]
        for i, name in enumerate(names):
            if i:
                argv += ["-s", str(delay_ms)]
            argv += ["-k", name]
        return self.command(argv)

    def describe(self):
        return f"sway headless {self.display} {self.mode[0]}x{self.mode[1]}, native Wayland"

    def _stop_children(self):
        for process in (self.keyboard, self.sway):
            if process is not None and process.poll() is None:
                os.killpg(process.pid, 15)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, 9)
                    process.wait()
        self.keyboard = self.sway = None

    def stop(self):
        self._stop_children()
        self.log.close()


def main():
    parser = argparse.ArgumentParser(description="sway headless for one test desk, up until SIGTERM")
    parser.add_argument("--dir", required=True, help="the desk's folder")
    parser.add_argument("--mode", default="1280x1024", help="the output in device pixels, WIDTHxHEIGHT")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--xwayland", action="store_true")
    parser.add_argument("--focus-on-activation", action="store_true",
                        help="a window asking to be activated gets the focus")
    parser.add_argument("--attempts", type=int, default=1)
    args = parser.parse_args()
    width, height = (int(n) for n in args.mode.split("x"))
    ended = False

    def end(*_):
        nonlocal ended
        ended = True

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    desk = SwaySession(None, folder=args.dir, mode=(width, height), scale=args.scale, xwayland=args.xwayland,
                       focus_on_activation=args.focus_on_activation)
    try:
        desk.start(args.attempts)
    except (RuntimeError, OSError, subprocess.SubprocessError) as error:
        print(f"sway_launcher: {error}", file=sys.stderr)
        desk.stop()
        return 1
    said = {"WAYLAND_DISPLAY": desk.display, "SWAYSOCK": desk.ipc}
    if desk.x_display:
        said["DISPLAY"] = desk.x_display
    ready = os.path.join(args.dir, "desk.env")
    with open(ready + ".new", "w") as out:
        out.write("".join(f"{name}={value}\n" for name, value in said.items()))
    os.rename(ready + ".new", ready)  # whole, or not there at all
    while not ended and desk.sway.poll() is None:
        time.sleep(0.05)
    desk.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
