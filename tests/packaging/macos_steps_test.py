#!/usr/bin/env python3
"""The macOS packaging steps the workflow runs (packaging/macos/*.sh), run
here with stand-ins for Apple's tools (codesign, hdiutil, lipo, ditto) that
log every call and answer as the real ones do: what each step asks of the
tools, in which order, and what it does with their failures.

    macos_steps_test.py <packaging/macos folder> <built bundle>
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
LIBRARIES = ["libbrotlicommon.1.dylib", "liburiparser.1.dylib"]

# One stand-in for every tool, by the name it is called by. Each call is
# logged as a JSON line. hdiutil answers in turn from STANDIN_HDIUTIL
# ("ok" makes the image, anything else is its error text); lipo reads and
# writes the architectures a stand-in Mach-O file holds as its text.
STANDIN = textwrap.dedent('''\
    #!/usr/bin/env python3
    import json, os, pathlib, shutil, sys
    tool, args = os.path.basename(sys.argv[0]), sys.argv[1:]
    with open(os.environ["STANDIN_LOG"], "a") as log:
        log.write(json.dumps([tool, *args]) + "\\n")
    if tool == "ditto":
        shutil.copytree(args[0], args[1], symlinks=True)
    elif tool == "hdiutil":
        counter = pathlib.Path(os.environ["STANDIN_LOG"] + ".hdiutil")
        turn = int(counter.read_text()) if counter.exists() else 0
        counter.write_text(str(turn + 1))
        answer = os.environ["STANDIN_HDIUTIL"].split(",")[turn]
        if answer != "ok":
            sys.exit(f"hdiutil: create failed - {answer}")
        source = args[args.index("-srcfolder") + 1]
        listing = sorted(f"{entry} -> {os.readlink(os.path.join(source, entry))}"
                         if os.path.islink(os.path.join(source, entry)) else entry
                         for entry in os.listdir(source))
        pathlib.Path(args[-1]).write_text(json.dumps(listing))
        print(f"created: {args[-1]}")
    elif tool == "lipo":
        if args[0] == "-archs":
            print(pathlib.Path(args[1]).read_text())
        else:  # -create <file> <file> -output <file>
            archs = [pathlib.Path(file).read_text() for file in args[1:3]]
            pathlib.Path(args[4]).write_text(" ".join(archs))
    ''')


class Workspace:
    def __init__(self, folder):
        self.root = pathlib.Path(folder)
        self.log = self.root / "calls.log"
        tools = self.root / "tools"
        tools.mkdir()
        for name in ("codesign", "hdiutil", "lipo", "ditto", "sleep"):
            (tools / name).write_text(STANDIN)
            (tools / name).chmod(0o755)
        self.environment = {**os.environ, "STANDIN_LOG": str(self.log),
                            "PATH": f"{tools}{os.pathsep}{os.environ['PATH']}"}

    def bundle(self, folder, arch="arm64", frameworks=LIBRARIES, **extra_keys):
        """A bundle with the build's property list (and extra keys) and
        stand-in Mach-O files for one architecture."""
        bundle = self.root / folder / BUILT_BUNDLE.name
        contents = bundle / "Contents"
        (contents / "Resources").mkdir(parents=True)
        shutil.copy(BUILT_BUNDLE / "Contents" / "Resources" / "icon.icns", contents / "Resources")
        with open(BUILT_BUNDLE / "Contents" / "Info.plist", "rb") as file:
            info = plistlib.load(file)
        with open(contents / "Info.plist", "wb") as file:
            plistlib.dump({**info, **extra_keys}, file)
        for relative in [f"MacOS/{PROGRAM}"] + [f"Frameworks/{name}" for name in frameworks]:
            (contents / relative).parent.mkdir(parents=True, exist_ok=True)
            (contents / relative).write_text(arch)
        (contents / "_CodeSignature").mkdir()
        (contents / "_CodeSignature" / "CodeResources").write_text(arch)
        return bundle

    def run(self, script, *arguments, **environment):
        run = subprocess.run(["bash", str(PACKAGING / script), *map(str, arguments)], capture_output=True,
                             text=True, env={**self.environment, **environment})
        return run.returncode, run.stdout, run.stderr

    def calls(self, tool=None):
        if not self.log.exists():
            return []
        calls = [json.loads(line) for line in self.log.read_text().splitlines()]
        return [call[1:] for call in calls if call[0] == tool] if tool else calls


class SignBundle(unittest.TestCase):
    def test_signs_the_libraries_then_the_bundle(self):
        entitlements = str((PACKAGING / "entitlements.plist").resolve())
        for identity, signing, bundle_extra in [
            ("-", ["--force", "--sign", "-"], []),
            ("0123ABCD", ["--force", "--sign", "0123ABCD", "--options", "runtime", "--timestamp"],
             ["--entitlements", entitlements]),
        ]:
            with self.subTest(identity=identity), tempfile.TemporaryDirectory() as folder:
                workspace = Workspace(folder)
                bundle = workspace.bundle("app")
                status, _, errors = workspace.run("sign_bundle.sh", bundle, identity)
                self.assertEqual(status, 0, errors)
                calls = workspace.calls("codesign")
                libraries = sorted(calls[:2], key=lambda call: call[-1])
                self.assertEqual(libraries, [[*signing, f"{bundle}/Contents/Frameworks/{name}"] for name in LIBRARIES])
                self.assertEqual(calls[2:], [
                    [*signing, *bundle_extra, str(bundle)],
                    ["--verify", "--strict", "--verbose=1", str(bundle)]])

    def test_entitlements_are_the_camera_and_the_microphone(self):
        with open(PACKAGING / "entitlements.plist", "rb") as file:
            self.assertEqual(plistlib.load(file), {
                "com.apple.security.device.camera": True, "com.apple.security.device.audio-input": True})


class MakeDmg(unittest.TestCase):
    def make(self, answers, *identity):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder)
            bundle = workspace.bundle("app")
            status, output, errors = workspace.run("make_dmg.sh", bundle, workspace.root / "packages", *identity,
                                                   STANDIN_HDIUTIL=answers)
            image = workspace.root / "packages" / f"{PROGRAM}-0.1.0-Darwin.dmg"
            contents = json.loads(image.read_text()) if image.exists() else None
            return status, output.strip(), errors, workspace.calls("hdiutil"), workspace.calls("sleep"), \
                workspace.calls("codesign"), contents, str(image)

    def test_packs_the_bundle_beside_a_link_to_applications(self):
        status, output, errors, hdiutil, _, codesign, contents, image = self.make("ok")
        self.assertEqual(status, 0, errors)
        self.assertEqual(output, image)
        self.assertEqual(contents, ["Applications -> /Applications", BUILT_BUNDLE.name])
        self.assertEqual(len(hdiutil), 1)
        self.assertEqual(hdiutil[0][:3], ["create", "-volname", "Quillmark Nuvri"])
        self.assertEqual(codesign, [])

    def test_tries_once_more_only_when_hdiutil_finds_the_resource_busy(self):
        cases = [
            ("Resource busy,ok", 0, 2, 1),
            ("Resource busy,Resource busy,ok", 1, 2, 1),
            ("No space left on device,ok", 1, 1, 0),
        ]
        for answers, status_wanted, attempts, pauses in cases:
            with self.subTest(answers=answers):
                status, _, errors, hdiutil, sleep, _, contents, _ = self.make(answers)
                self.assertEqual(status, status_wanted, errors)
                self.assertEqual((len(hdiutil), len(sleep)), (attempts, pauses))
                self.assertEqual(contents is not None, status_wanted == 0)

    def test_signs_the_image_with_an_identity(self):
        status, _, errors, _, _, codesign, _, image = self.make("ok", "0123ABCD")
        self.assertEqual(status, 0, errors)
        self.assertEqual(codesign, [["--force", "--sign", "0123ABCD", "--timestamp", image]])


class MergeUniversal(unittest.TestCase):
    def test_joins_every_program_and_library_and_drops_the_old_signature(self):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder)
            arm, intel = workspace.bundle("arm64"), workspace.bundle("x86_64", arch="x86_64")
            output = workspace.root / "universal" / BUILT_BUNDLE.name
            status, _, errors = workspace.run("merge_universal.sh", arm, intel, output)
            self.assertEqual(status, 0, errors)
            for relative in [f"MacOS/{PROGRAM}"] + [f"Frameworks/{name}" for name in LIBRARIES]:
                self.assertEqual((output / "Contents" / relative).read_text(), "arm64 x86_64", relative)
            self.assertFalse((output / "Contents" / "_CodeSignature").exists())
            self.assertEqual((output / "Contents" / "Info.plist").read_bytes(),
                             (arm / "Contents" / "Info.plist").read_bytes())

    def test_claims_for_each_architecture_what_its_build_claims(self):
        with tempfile.TemporaryDirectory() as folder:
            workspace = Workspace(folder)
            arm = workspace.bundle("arm64", LSMinimumSystemVersion="14.0",
                                   LSMinimumSystemVersionByArchitecture={"arm64": "14.0"})
            intel = workspace.bundle("x86_64", arch="x86_64")
            output = workspace.root / "universal" / BUILT_BUNDLE.name
            status, _, errors = workspace.run("merge_universal.sh", arm, intel, output)
            self.assertEqual(status, 0, errors)
            with open(output / "Contents" / "Info.plist", "rb") as file:
                merged = plistlib.load(file)
            with open(intel / "Contents" / "Info.plist", "rb") as file:
                plain = plistlib.load(file)
            self.assertEqual(merged["LSMinimumSystemVersionByArchitecture"], {"arm64": "14.0", "x86_64": "10.15"})
            self.assertEqual(merged["LSMinimumSystemVersion"], "14.0")
            del merged["LSMinimumSystemVersionByArchitecture"], merged["LSMinimumSystemVersion"]
            del plain["LSMinimumSystemVersion"]
            self.assertEqual(merged, plain)

    def test_refuses_builds_that_do_not_match(self):
        cases = [
            ({"frameworks": LIBRARIES[:1]}, "hold different files"),
            ({"arch": "arm64"}, "is arm64 in both builds"),
            ({"CFBundleVersion": "0.1.1"}, "have different property lists"),
        ]
        for second, message in cases:
            with self.subTest(message=message), tempfile.TemporaryDirectory() as folder:
                workspace = Workspace(folder)
                arm = workspace.bundle("arm64")
                other = workspace.bundle("other", **{"arch": "x86_64", **second})
                status, _, errors = workspace.run("merge_universal.sh", arm, other, workspace.root / "out" / "x.app")
                self.assertEqual(status, 1, errors)
                self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main()
