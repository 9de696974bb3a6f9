#!/usr/bin/env python3
"""Checks a macOS application bundle as the build assembles it or a disk
image carries it: the property list parses, the bundle is named after the
product, and the executable and the icon it names are where the system looks
for them. Where otool is (on macOS always), also that the executable and every
library in the bundle load nothing from outside the system and the bundle,
and that each library carries every architecture of the executable
(--architectures names the ones the executable must have). On macOS also the
system's own checks: plutil and the signature.

    check_bundle.py [--architectures arm64,x86_64] "<path>/Quillmark Nuvri.app"
"""
import argparse
import os
import pathlib
import plistlib
import shutil
import subprocess
import sys

import linkage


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


def check_linkage(bundle, executable, required_architectures, info):
    try:
        problems = linkage.foreign_names(bundle, executable)
        executable_architectures = linkage.architectures(executable)
        missing = required_architectures - executable_architectures
        if missing:
            problems.append(f"{executable.name} lacks the architectures {sorted(missing)}; "
                            f"it has {sorted(executable_architectures)}")
        # What each file was built for, and where that is later than the
        # system the bundle claims for its architecture: the loader does not
        # refuse such a file, but it may call what the older system lacks.
        for image, systems in linkage.images_by_system(bundle / "Contents", executable):
            shown = os.path.relpath(image, bundle)
            lacking = executable_architectures - systems.keys()
            if lacking:
                problems.append(f"{shown} lacks the executable's architectures {sorted(lacking)}")
            print(f"check_bundle: {shown}: " + ", ".join(
                f"{arch} built for macOS {system or '(not recorded)'}" for arch, system in systems.items()))
            for arch, system in systems.items():
                claimed = linkage.claimed_system(info, arch)
                if system and linkage.version_key(system) > linkage.version_key(claimed):
                    problems.append(f"{shown} ({arch}) is built for macOS {system}, later than the "
                                    f"macOS {claimed} the bundle claims for {arch}")
    except linkage.LinkageError as error:
        fail(str(error))
    if problems:
        fail("the bundle would not load on every Mac it claims:\n  " + "\n  ".join(problems))


def main():
    parser = argparse.ArgumentParser(description="Checks a macOS application bundle.")
    parser.add_argument("--architectures", default="",
                        help="comma-separated architectures the executable must carry")
    parser.add_argument("bundle")
    arguments = parser.parse_args()
    bundle = pathlib.Path(arguments.bundle)
    required_architectures = {arch for arch in arguments.architectures.split(",") if arch}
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

    if sys.platform == "darwin" or shutil.which("otool"):
        check_linkage(bundle, executable, required_architectures, info)
    elif required_architectures:
        fail("--architectures needs otool and lipo, which are macOS's")

    if sys.platform == "darwin":
        for command in (["plutil", "-lint", str(contents / "Info.plist")],
                        ["codesign", "--verify", "--strict", "--verbose=1", str(bundle)]):
            if subprocess.run(command).returncode != 0:
                fail(f"{' '.join(command)} failed")

    print(f"check_bundle: {bundle} is good")


if __name__ == "__main__":
    main()
