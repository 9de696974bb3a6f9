#!/usr/bin/env python3
"""scripts/macos-refused-names on a file that uses Linux-only names in every
place the check must tell apart: code a macOS build compiles, the __linux__
branches it does not, comments, and strings that only look like them."""
import pathlib
import subprocess
import sys
import tempfile

SOURCE = r'''#include <sys/epoll.h>
#include <sys/stat.h>
#include <linux/limits.h>
int a = pipe2(fds, O_CLOEXEC);
// pipe2(fds, O_CLOEXEC) in a comment
/* getrandom(buffer, size, 0)
   prctl(PR_SET_NAME) */
#if defined(__linux__)
int b = epoll_create1(0);
#else
auto exe = "/proc/self/exe";
#endif
#if defined(__APPLE__)
int c = getrandom(buffer, size, 0);
#endif
auto page = "http://example/"; int d = prctl(1);
auto process = "/process";
auto raw = R"js(// not a comment )js"; int e = accept4(s, 0, 0, 0);
std::ifstream status("/proc/" + pid);
'''

EXPECTED = [
    'file.cpp:1: <sys/epoll.h>: a header macOS lacks',
    'file.cpp:3: <linux/limits.h>: a header macOS lacks',
    'file.cpp:4: pipe2(): a call macOS lacks',
    'file.cpp:11: "/proc/self/exe": a path macOS lacks',
    'file.cpp:14: getrandom(): a call macOS lacks',
    'file.cpp:16: prctl(): a call macOS lacks',
    'file.cpp:18: accept4(): a call macOS lacks',
    'file.cpp:19: "/proc/": a path macOS lacks',
]


def main():
    tool = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "macos-refused-names"
    with tempfile.TemporaryDirectory() as root:
        (pathlib.Path(root) / "file.cpp").write_text(SOURCE)
        (pathlib.Path(root) / "clean.cpp").write_text('#include <unistd.h>\nint f[2]; int g = pipe(f);\n')
        faulty = subprocess.run([sys.executable, tool, root, "file.cpp"], capture_output=True, text=True)
        clean = subprocess.run([sys.executable, tool, root, "clean.cpp"], capture_output=True, text=True)
    found = [line for line in faulty.stdout.splitlines() if line.startswith("file.cpp:")]
    failures = []
    if found != EXPECTED:
        failures.append("reported:\n  " + "\n  ".join(found) + "\nexpected:\n  " + "\n  ".join(EXPECTED))
    if faulty.returncode != 1:
        failures.append(f"status {faulty.returncode} for Linux-only names, expected 1")
    if clean.returncode != 0 or clean.stdout:
        failures.append(f"status {clean.returncode} and output {clean.stdout!r} for a clean file")
    print("\n".join(failures) or "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
