"""The bundle's linkage as the packaging step makes it and the checks see it,
on bundles made of the build's Info.plist and icon, with otool, lipo and
install_name_tool acting on stand-in Mach-O files as macOS's tools do:
check_bundle.py must accept a bundle whose names all lead to the system or
into the bundle and refuse, naming the culprit, one that needs anything else;
bundle_libraries.py must turn a bundle that loads Homebrew's libraries into
one that check_bundle.py accepts.

    bundle_linkage_test.py <packaging/macos folder> <built bundle>
"""
import json
import os
import pathlib
import plistlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

PACKAGING = pathlib.Path(sys.argv.pop(1))
BUILT_BUNDLE = pathlib.Path(sys.argv.pop(1))
PROGRAM = "quillmark-windows"
MAGIC = b"fake Mach-O\n"

# The tools as macOS prints them, for stand-in files that hold, as JSON after
# MAGIC, their architectures, run paths, minimum system and the names
# otool -L lists (a library's own install name first). install_name_tool
# edits that description as it would edit the load commands. On macOS, where
# check_bundle.py also runs plutil and codesign, those accept the stand-ins:
# the build's own bundle gets the real ones (nuvri_app_bundle_layout).
FAKE_TOOL = textwrap.dedent('''\
    #!/usr/bin/env python3
    import json, os, sys
    MAGIC = b"fake Mach-O\\n"
    tool, args = os.path.basename(sys.argv[0]), sys.argv[1:]
    if tool in ("plutil", "codesign"):
        sys.exit(0)  # on macOS: stand-ins are neither lists nor signed
    path = args[-1]
    data = open(path, "rb").read() if os.path.isfile(path) else b""
    if not data.startswith(MAGIC):
        sys.exit(f"{tool}: {path}: not a Mach-O file")
    entry = json.loads(data[len(MAGIC):])
    if tool == "install_name_tool":
        options = args[:-1]
        while options:
            option, value = options.pop(0), options.pop(0)
            if option == "-id":
                if not entry["id"]:
                    sys.exit("install_name_tool: -id on a file that is no library")
                entry["names"][0] = value
            elif option == "-change":
                new = options.pop(0)
                entry["names"] = [new if name == value else name for name in entry["names"]]
            elif option == "-add_rpath":
                if value in entry["rpaths"]:
                    sys.exit(f"install_name_tool: the file already has the run path {value}")
                entry["rpaths"].append(value)
            elif option == "-delete_rpath":
                if value not in entry["rpaths"]:
                    sys.exit(f"install_name_tool: no run path {value}")
                entry["rpaths"].remove(value)
            else:
                sys.exit(f"install_name_tool: unknown option {option}")
        open(path, "wb").write(MAGIC + json.dumps(entry).encode())
        sys.exit(0)
    if tool == "lipo":
        print(" ".join(entry["archs"]))
        sys.exit(0)
    for arch in entry["archs"]:
        print(f"{path} (architecture {arch}):" if len(entry["archs"]) > 1 else f"{path}:")
        if args[0] == "-D":
            if entry["id"]:
                print(entry["names"][0])
        elif args[0] == "-L":
            for name in entry["names"]:
                print(f"\\t{name} (compatibility version 1.0.0, current version 1.2.3)")
        else:
            print("Load command 0\\n      cmd LC_BUILD_VERSION\\n  cmdsize 32\\n platform 1")
            print(f"    minos {entry['minos']}\\n      sdk 14.2\\n   ntools 1\\n     tool 3\\n  version 1053.12")
            for number, run_path in enumerate(entry["rpaths"], start=1):
                print(f"Load command {number}\\n          cmd LC_RPATH\\n      cmdsize 48")
                print(f"         path {run_path} (offset 12)")
    ''')

UNIVERSAL = ["x86_64", "arm64"]
FRAMEWORKS = "@executable_path/../Frameworks"


def image(names, rpaths=(), archs=UNIVERSAL):
    """An executable: what otool -L lists is what it loads."""
    return {"id": False, "names": list(names), "rpaths": list(rpaths), "archs": list(archs), "minos": "10.15"}


def library(names, rpaths=(), archs=UNIVERSAL):
    """A library: the first name is its own install name."""
    return {**image(names, rpaths, archs), "id": True}


def write_image(path, entry):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(MAGIC + json.dumps(entry).encode())
    path.chmod(0o755)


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
        "Frameworks/liburiparser.1.dylib": library(["@rpath/liburiparser.1.dylib", "/usr/lib/libSystem.B.dylib"]),
        "Frameworks/libbrotlidec.1.dylib": library([
            "@rpath/libbrotlidec.1.dylib", "@loader_path/libbrotlicommon.1.dylib", "/usr/lib/libSystem.B.dylib"]),
        "Frameworks/libbrotlicommon.1.dylib": library(["@rpath/libbrotlicommon.1.dylib", "/usr/lib/libSystem.B.dylib"]),
    }


def changed(path, **fields):
    table = self_contained()
    table[path] = {**table[path], **fields}
    return table


def renamed(path, old, new):
    names = [new if name == old else name for name in self_contained()[path]["names"]]
    return changed(path, names=names)


class Workspace:
    """A temporary folder with a bundle, the stand-in tools first on the PATH,
    and room for files outside the bundle."""

    def __init__(self, folder, files):
        self.root = pathlib.Path(folder)
        self.bundle = self.root / BUILT_BUNDLE.name
        contents = self.bundle / "Contents"
        (contents / "Resources").mkdir(parents=True)
        shutil.copy(BUILT_BUNDLE / "Contents" / "Info.plist", contents / "Info.plist")
        shutil.copy(BUILT_BUNDLE / "Contents" / "Resources" / "icon.icns", contents / "Resources")
        for relative, entry in files.items():
            write_image(contents / relative, entry)
        tools = self.root / "tools"
        tools.mkdir()
        for name in ("otool", "lipo", "install_name_tool", "plutil", "codesign"):
            (tools / name).write_text(FAKE_TOOL)
            (tools / name).chmod(0o755)
        self.environment = {**os.environ, "PATH": f"{tools}{os.pathsep}{os.environ['PATH']}"}

    def run(self, script, *arguments):
        """The script's exit status and standard error."""
        run = subprocess.run([sys.executable, str(PACKAGING / script), *arguments],
                             capture_output=True, text=True, env=self.environment)
        self.output = run.stdout
        return run.returncode, run.stderr


class CheckBundle(unittest.TestCase):
    def run_check(self, files, *options, outside_file=None):
        """check_bundle.py's exit status and standard error for a bundle
        holding the files of the table (paths under Contents/)."""
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder, files)
            if outside_file:
                write_image(workspace.root / outside_file, library([f"/{outside_file}"]))
            return workspace.run("check_bundle.py", *options, str(workspace.bundle))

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

    def test_refuses_a_file_built_for_a_later_system_than_the_bundle_claims(self):
        files = changed("Frameworks/liburiparser.1.dylib", minos="14.0")
        files[f"MacOS/{PROGRAM}"]["minos"] = "11.0"
        status, errors = self.run_check(files)
        self.assertEqual(status, 1, errors)
        # The arm64 half of the executable is built for the first system
        # Apple silicon runs, which is no later than the claim for arm64.
        self.assertNotIn(f"MacOS/{PROGRAM} (arm64)", errors)
        for culprit in (f"Contents/MacOS/{PROGRAM} (x86_64) is built for macOS 11.0, later than the macOS 10.15",
                        "Contents/Frameworks/liburiparser.1.dylib (arm64) is built for macOS 14.0, later than "
                        "the macOS 11.0 the bundle claims for arm64",
                        "Contents/Frameworks/liburiparser.1.dylib (x86_64) is built for macOS 14.0, later than "
                        "the macOS 10.15 the bundle claims for x86_64"):
            self.assertIn(culprit, errors)

    def test_the_claim_is_raised_to_what_the_bundle_holds(self):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder, self_contained())
            plist = workspace.bundle / "Contents" / "Info.plist"
            before = plist.read_bytes()
            self.assertEqual(workspace.run("claim_minimum_systems.py", str(workspace.bundle)), (0, ""))
            self.assertEqual(plist.read_bytes(), before, "a bundle that fits its claim is left alone")

        files = changed("Frameworks/libbrotlicommon.1.dylib", minos="14.0")
        files["Frameworks/liburiparser.1.dylib"]["minos"] = "12.0"
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder, files)
            self.assertEqual(workspace.run("claim_minimum_systems.py", str(workspace.bundle)), (0, ""))
            with open(workspace.bundle / "Contents" / "Info.plist", "rb") as file:
                info = plistlib.load(file)
            self.assertEqual(info["LSMinimumSystemVersionByArchitecture"], {"arm64": "14.0", "x86_64": "14.0"})
            self.assertEqual(info["LSMinimumSystemVersion"], "14.0")
            self.assertEqual(workspace.run("check_bundle.py", str(workspace.bundle))[0], 0)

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


class BundleLibraries(unittest.TestCase):
    """The packaging step on a bundle built against Homebrew's kegs, laid out
    as Homebrew lays them out: versioned files, symbolic links to them, opt/
    links to the kegs, and brotli's libraries finding each other by run path."""

    def homebrew_bundle(self, workspace):
        brew = workspace.root / "homebrew"
        kegs = {"uriparser": ["liburiparser"], "brotli": ["libbrotlicommon", "libbrotlidec", "libbrotlienc"]}
        for formula, libraries in kegs.items():
            lib = brew / "Cellar" / formula / "1.0" / "lib"
            for name in libraries:
                uses = [] if name in ("liburiparser", "libbrotlicommon") else ["@rpath/libbrotlicommon.1.dylib"]
                rpaths = ["@loader_path/../lib"] if uses else []
                write_image(lib / f"{name}.1.0.9.dylib",
                            library([f"{brew}/opt/{formula}/lib/{name}.1.dylib", *uses, "/usr/lib/libSystem.B.dylib"],
                                    rpaths, archs=["arm64"]))
                (lib / f"{name}.1.dylib").symlink_to(f"{name}.1.0.9.dylib")
            (brew / "opt").mkdir(exist_ok=True)
            (brew / "opt" / formula).symlink_to(f"../Cellar/{formula}/1.0")
        write_image(workspace.bundle / "Contents" / "MacOS" / PROGRAM, image([
            "/System/Library/Frameworks/WebKit.framework/Versions/A/WebKit",
            f"{brew}/opt/uriparser/lib/liburiparser.1.dylib",
            f"{brew}/opt/brotli/lib/libbrotlidec.1.dylib",
            f"{brew}/opt/brotli/lib/libbrotlienc.1.dylib",
            "/usr/lib/libc++.1.dylib",
        ], rpaths=[f"{brew}/lib"], archs=["arm64"]))
        return brew

    def test_copies_homebrew_s_libraries_in_and_the_bundle_then_passes_the_check(self):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder, {})
            brew = self.homebrew_bundle(workspace)
            self.assertEqual(workspace.run("check_bundle.py", str(workspace.bundle))[0], 1)

            status, errors = workspace.run("bundle_libraries.py", str(workspace.bundle), PROGRAM)
            self.assertEqual((status, errors), (0, ""))
            frameworks = workspace.bundle / "Contents" / "Frameworks"
            self.assertEqual(sorted(os.listdir(frameworks)), [
                "libbrotlicommon.1.dylib", "libbrotlidec.1.dylib", "libbrotlienc.1.dylib", "liburiparser.1.dylib"])
            self.assertTrue(all(not (frameworks / file).is_symlink() for file in os.listdir(frameworks)))
            self.assertEqual(workspace.run("check_bundle.py", str(workspace.bundle)), (0, ""))
            # On a Mac without Homebrew.
            shutil.rmtree(brew)
            self.assertEqual(workspace.run("check_bundle.py", str(workspace.bundle)), (0, ""))

    def test_refuses_a_library_it_cannot_find(self):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder, {f"MacOS/{PROGRAM}": image(["@rpath/libgone.1.dylib"], archs=["arm64"])})
            status, errors = workspace.run("bundle_libraries.py", str(workspace.bundle), PROGRAM)
            self.assertEqual(status, 1)
            self.assertIn(f"{PROGRAM} names @rpath/libgone.1.dylib, which is nowhere to be found", errors)


if __name__ == "__main__":
    unittest.main()
