#!/usr/bin/env python3
"""Checks a macOS application bundle as the build assembles it or a disk
image carries it: the property list parses, the bundle is named after the
product, and the executable and the icon it names are where the system looks
for them. On macOS also the system's own checks: plutil and the signature.

    check_bundle.py "<path>/Quillmark Nuvri.app"
"""
import os
import pathlib
import plistlib
import subprocess
import sys


# The sizes the Finder, the Dock and the About panel draw, each by the
# element types that may carry it (the older bitmap kinds, or PNG / JPEG 2000).
ICON_SIDES = {
    16: {"is32", "icp4", "ic04"},
    32: {"il32", "icp5", "ic05", "ic11"},
    128: {"it32", "ic07"},
    256: {"ic08", "ic13"},
    512: {"ic09", "ic14"},
}


def fail(message):
    print(f"check_bundle: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        fail("usage: check_bundle.py <bundle>")
    bundle = pathlib.Path(sys.argv[1])
    contents = bundle / "Contents"
    try:
        with open(contents / "Info.plist", "rb") as file:
            info = plistlib.load(file, fmt=plistlib.FMT_XML)
    except Exception as error:  # unreadable, or expat's or plistlib's refusal
        fail(f"{contents / 'Info.plist'} is no XML property list: {error}")

    if bundle.name != f"{info.get('CFBundleName')}.app":
        fail(f"the bundle {bundle.name} is not named after CFBundleName {info.get('CFBundleName')!r}")
    if info.get("CFBundlePackageType") != "APPL":
        fail("CFBundlePackageType is not APPL")

    executable = contents / "MacOS" / str(info.get("CFBundleExecutable"))
    if not executable.is_file() or not os.access(executable, os.X_OK):
        fail(f"CFBundleExecutable names {executable}, which is no executable file")

    icon = contents / "Resources" / str(info.get("CFBundleIconFile"))
    if not icon.is_file():
        fail(f"CFBundleIconFile names {icon}, which is not there")
    data = icon.read_bytes()
    if data[:4] != b"icns" or int.from_bytes(data[4:8], "big") != len(data):
        fail(f"{icon} is no .icns file")
    elements, at = set(), 8
    while at + 8 <= len(data):
        elements.add(data[at:at + 4].decode("latin-1"))
        at += max(8, int.from_bytes(data[at + 4:at + 8], "big"))
    for side, kinds in ICON_SIDES.items():
        if not elements & kinds:
            fail(f"{icon} has no {side} x {side} picture (one of {sorted(kinds)}); it has {sorted(elements)}")

    if sys.platform == "darwin":
        for command in (["plutil", "-lint", str(contents / "Info.plist")],
                        ["codesign", "--verify", "--strict", "--verbose=1", str(bundle)]):
            if subprocess.run(command).returncode != 0:
                fail(f"{' '.join(command)} failed")

    print(f"check_bundle: {bundle} is good")


if __name__ == "__main__":
    main()
