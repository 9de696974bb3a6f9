#!/usr/bin/env python3
"""check_bundle.py run as the build and the disk-image check run it, on a
bundle made of the build's Info.plist and icon, with otool and lipo answering
for its files as macOS's do: it must accept a bundle whose names all lead to
the system or into the bundle, and refuse, naming the culprit, one that
needs anything else.

    check_bundle_test.py <check_bundle.py> <built bundle>
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK_BUNDLE = pathlib.Path(sys.argv.pop(1))
BUILT_BUNDLE = pathlib.Path(sys.argv.pop(1))
PROGRAM = "quillmark-windows"

# otool and lipo as macOS prints them, for the files a JSON table describes:
# per file its architectures, run paths, minimum system and the names
# otool -L lists (a library's own install name first).
FAKE_TOOL = textwrap.dedent('''\
    #!/usr/bin/env python3
    import json, os, sys
    table = json.load(open(os.environ["FAKE_MACHO_TABLE"]))
    tool, args = os.path.basename(sys.argv[0]), sys.argv[1:]
    entry = table.get(os.path.realpath(args[-1]))
    if entry is None:
        sys.exit(f"{tool}: {args[-1]}: not a Mach-O file")
    if tool == "lipo":
        print(" ".join(entry["archs"]))
        sys.exit(0)
    for arch in entry["archs"]:
        print(f"{args[-1]} (architecture {arch}):" if len(entry["archs"]) > 1 else f"{args[-1]}:")
        if args[0] == "-L":
            for name in entry["names"]:
                print(f"\\t{name} (compatibility version 1.0.0, current version 1.2.3)")
        else:
            number = 0
            print(f"Load command {number}\\n      cmd LC_BUILD_VERSION\\n  cmdsize 32\\n platform 1")
            print(f"    minos {entry['minos']}\\n      sdk 14.2\\n   ntools 1\\n     tool 3\\n  version 1053.12")
            for path in entry["rpaths"]:
                number += 1
                print(f"Load command {number}\\n          cmd LC_RPATH\\n      cmdsize 48")
                print(f"         path {path} (offset 12)")
    ''')

UNIVERSAL = ["x86_64", "arm64"]
FRAMEWORKS = "@executable_path/../Frameworks"


def image(names, rpaths=(), archs=UNIVERSAL):
    return {"names": list(names), "rpaths": list(rpaths), "archs": list(archs), "minos": "10.15"}


def self_contained():
    """A bundle as the packaging step leaves it: the executable finds the
    copied libraries through its one run path, each names itself by @rpath."""
    return {
        f"MacOS/{PROGRAM}": image([
            "/System/Library/Frameworks/AppKit.framework/Versions/C/AppKit",
            "/System/Library/Frameworks/WebKit.framework/Versions/A/WebKit",
            "@rpath/liburiparser.1.dylib",
            "@rpath/libbrotlidec.1.dylib",
            "/usr/lib/libc++.1.dylib",
            "/usr/lib/libSystem.B.dylib",
        ], rpaths=[FRAMEWORKS]),
        "Frameworks/liburiparser.1.dylib": image(["@rpath/liburiparser.1.dylib", "/usr/lib/libSystem.B.dylib"]),
        "Frameworks/libbrotlidec.1.dylib": image([
            "@rpath/libbrotlidec.1.dylib", "@loader_path/libbrotlicommon.1.dylib", "/usr/lib/libSystem.B.dylib"]),
        "Frameworks/libbrotlicommon.1.dylib": image(["@rpath/libbrotlicommon.1.dylib", "/usr/lib/libSystem.B.dylib"]),
    }


def changed(path, **fields):
    table = self_contained()
    table[path] = {**table[path], **fields}
    return table


def renamed(path, old, new):
    names = [new if name == old else name for name in self_contained()[path]["names"]]
    return changed(path, names=names)


class CheckBundle(unittest.TestCase):
    def run_check(self, files, *options, outside_file=None):
        """check_bundle.py's exit status and standard error for a bundle
        holding the files of the table (paths under Contents/)."""
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            bundle = work / BUILT_BUNDLE.name
            contents = bundle / "Contents"
            (contents / "Resources").mkdir(parents=True)
            shutil.copy(BUILT_BUNDLE / "Contents" / "Info.plist", contents / "Info.plist")
            shutil.copy(BUILT_BUNDLE / "Contents" / "Resources" / "icon.icns", contents / "Resources")
            table = {}
            for relative, entry in files.items():
                path = contents / relative
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(b"\xcf\xfa\xed\xfe")
                path.chmod(0o755)
                table[os.path.realpath(path)] = entry
            if outside_file:
                (work / outside_file).write_bytes(b"\xcf\xfa\xed\xfe")
            tools = work / "tools"
            tools.mkdir()
            for name in ("otool", "lipo"):
                (tools / name).write_text(FAKE_TOOL)
                (tools / name).chmod(0o755)
            (work / "table.json").write_text(json.dumps(table))
            environment = {**os.environ, "FAKE_MACHO_TABLE": str(work / "table.json"),
                           "PATH": f"{tools}{os.pathsep}{os.environ['PATH']}"}
            run = subprocess.run([sys.executable, str(CHECK_BUNDLE), *options, str(bundle)],
                                 capture_output=True, text=True, env=environment)
            return run.returncode, run.stderr

    def test_accepts_a_bundle_that_needs_only_the_system_and_itself(self):
        for options in ([], ["--architectures", "arm64,x86_64"]):
            with self.subTest(options=options):
                status, errors = self.run_check(self_contained(), *options)
                self.assertEqual((status, errors), (0, ""))

    def test_refuses_a_name_outside_the_system_and_the_bundle(self):
        executable, uriparser = f"MacOS/{PROGRAM}", "Frameworks/liburiparser.1.dylib"
        brotli = "Frameworks/libbrotlidec.1.dylib"
        cases = [
            # The libraries where the build found them: Homebrew's prefixes.
            (renamed(executable, "@rpath/liburiparser.1.dylib",
                     "/opt/homebrew/opt/uriparser/lib/liburiparser.1.dylib"),
             "names /opt/homebrew/opt/uriparser/lib/liburiparser.1.dylib"),
            (renamed(brotli, "@loader_path/libbrotlicommon.1.dylib",
                     "/usr/local/opt/brotli/lib/libbrotlicommon.1.dylib"),
             "names /usr/local/opt/brotli/lib/libbrotlicommon.1.dylib"),
            # Close to the system's folders is not in them.
            (renamed(brotli, "@loader_path/libbrotlicommon.1.dylib", "/usr/local/lib/libbrotlicommon.1.dylib"),
             "names /usr/local/lib/libbrotlicommon.1.dylib"),
            (renamed(brotli, "@loader_path/libbrotlicommon.1.dylib", "/Library/Frameworks/Brotli.framework/Brotli"),
             "names /Library/Frameworks/Brotli.framework/Brotli"),
            # A copied library that kept the install name it had in its keg.
            (renamed(uriparser, "@rpath/liburiparser.1.dylib", "/opt/homebrew/opt/uriparser/lib/liburiparser.1.dylib"),
             "Frameworks/liburiparser.1.dylib names /opt/homebrew/opt/uriparser/lib/liburiparser.1.dylib"),
            # A name that resolves to nothing in the bundle.
            (renamed(executable, "@rpath/libbrotlidec.1.dylib", "@rpath/libbrotlienc.1.dylib"),
             "names @rpath/libbrotlienc.1.dylib, which is not in the bundle"),
            (renamed(executable, "@rpath/libbrotlidec.1.dylib", "libbrotlidec.1.dylib"),
             "names libbrotlidec.1.dylib, which is not in the bundle"),
            # A run path the loader would search before the bundle's own.
            (changed(executable, rpaths=["/opt/homebrew/lib", FRAMEWORKS]),
             "searches the run path /opt/homebrew/lib, outside the bundle"),
            (changed(uriparser, rpaths=["@loader_path/../../../lib"]),
             "searches the run path @loader_path/../../../lib, outside the bundle"),
        ]
        for files, message in cases:
            with self.subTest(message=message):
                status, errors = self.run_check(files)
                self.assertEqual(status, 1, errors)
                self.assertIn(message, errors)

    def test_refuses_a_relative_name_that_climbs_out_of_the_bundle(self):
        files = renamed(f"MacOS/{PROGRAM}", "@rpath/libbrotlidec.1.dylib", "@executable_path/../../../libbrotlidec.dylib")
        status, errors = self.run_check(files, outside_file="libbrotlidec.dylib")
        self.assertEqual(status, 1, errors)
        self.assertIn("names @executable_path/../../../libbrotlidec.dylib, outside the system and the bundle", errors)

    def test_refuses_a_library_or_executable_short_of_an_architecture(self):
        cases = [
            (changed("Frameworks/libbrotlicommon.1.dylib", archs=["arm64"]), [],
             "Frameworks/libbrotlicommon.1.dylib lacks the executable's architectures ['x86_64']"),
            (changed(f"MacOS/{PROGRAM}", archs=["arm64"]), ["--architectures", "arm64,x86_64"],
             f"{PROGRAM} lacks the architectures ['x86_64']"),
        ]
        for files, options, message in cases:
            with self.subTest(message=message):
                status, errors = self.run_check(files, *options)
                self.assertEqual(status, 1, errors)
                self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main()
