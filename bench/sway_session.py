# SPDX-License-Identifier: MIT
"""sway on its headless backend for the benchmark: the game and the baseline
run natively on Wayland there, beside the X11 runs.

sway will not run as root, so as root the desktop and the programs run as
nobody, from copies of the probes in a folder that user may enter. Keys go
through wtype, with one virtual keyboard kept for the compositor's life (a
keyboard that comes and goes with each key makes clients drop theirs).
"""

import glob
import os
import pwd
import shutil
import subprocess
import time

TOOLS = ("sway", "swaymsg", "wtype")


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


class SwaySession:
    is_wayland = True
    baseline_platform = "wayland"

    def __init__(self, workdir):
        self.workdir = os.path.join(workdir, "sway")
        os.makedirs(self.workdir)
        os.chmod(workdir, 0o755)
        os.chmod(self.workdir, 0o755)
        self.log = open(os.path.join(self.workdir, "sway.log"), "w")
        self.sway = None
        self.keyboard = None
        self.display = None
        self.ipc = None
        self.user = None
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            self.user = (nobody.pw_uid, nobody.pw_gid)
        self.runtime = self._folder("run", 0o700)
        self.home = self._folder("home", 0o755)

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

    def start(self):
        config = os.path.join(self.workdir, "sway.conf")
        with open(config, "w") as out:
            out.write("output HEADLESS-1 mode 1280x1024 position 0 0 scale 1\n"
                      "xwayland disable\n"
                      "default_border pixel 2\n"
                      "default_floating_border pixel 2\n")
        os.chmod(config, 0o644)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.sway = subprocess.Popen(self.command(["sway", "-c", config]), env=env,
                                     stdout=self.log, stderr=self.log, start_new_session=True)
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
            raise RuntimeError("sway did not come up (see sway/sway.log)")
        self.keyboard = subprocess.Popen(self.command(["wtype", "-s", "86400000"]), env=self.env(),
                                         stdout=self.log, stderr=self.log, start_new_session=True)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.keyboard.poll() is None:
            if '"keyboard"' in self._run(["swaymsg", "-t", "get_inputs", "-r"]).stdout:
                return
            time.sleep(0.05)
        raise RuntimeError("the virtual keyboard did not come")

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
        return env

    def key_command(self, delay_ms, names):
        argv = ["wtype"]
        for i, name in enumerate(names):
            if i:
                argv += ["-s", str(delay_ms)]
            argv += ["-k", name]
        return self.command(argv)

    def describe(self):
        return f"sway headless {self.display} 1280x1024, native Wayland"

    def stop(self):
        for process in (self.keyboard, self.sway):
            if process is not None and process.poll() is None:
                os.killpg(process.pid, 15)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, 9)
                    process.wait()
        self.log.close()
