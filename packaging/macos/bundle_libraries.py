#!/usr/bin/env python3
"""Makes a bundle need nothing but the system: every library its executable
loads from elsewhere (Homebrew's liburiparser and brotli libraries, say), and
every library those load in turn, is copied into Contents/Frameworks under
the name the loader asks for; each copy is renamed @rpath/<name>, every
reference to it rewritten to that name, and the executable's run path is the
bundle's Frameworks folder alone. install_name_tool's changes break the
files' signatures: the bundle is signed after this (sign_bundle.sh).

    bundle_libraries.py "<path>/Quillmark Nuvri.app" <executable name>

Run on a freshly copied executable: Contents/Frameworks is made anew.
"""
import os
import pathlib
import shutil
import sys

import linkage


def bundle(app, executable_name):
    contents = app / "Contents"
    frameworks = contents / "Frameworks"
    executable = contents / "MacOS" / executable_name
    shutil.rmtree(frameworks, ignore_errors=True)
    executable_dir = str(executable.parent)
    executable_paths = linkage.run_paths(executable)

    copies = {}  # the real file outside the bundle -> its file name in Contents/Frameworks
    # Each file in the bundle still to rewrite, with the folder and run paths
    # its names were made for (a copy's are those of the file it came from).
    pending = [(executable, executable_dir, executable_paths)]
    while pending:
        image, origin_dir, own_paths = pending.pop(0)
        is_executable = image == executable
        own_name = None if is_executable else linkage.install_name(image)
        search = own_paths + [entry for entry in executable_paths if entry not in own_paths]
        changes = []
        for name in linkage.linked_names(image):
            if name == own_name or linkage.is_system(name):
                continue
            source = linkage.resolve(name, origin_dir, executable_dir, search)
            if source is None:
                raise linkage.LinkageError(f"{image.name} names {name}, which is nowhere to be found")
            if linkage.inside(source, app):
                continue
            real = os.path.realpath(source)
            if real not in copies:
                file = os.path.basename(name)
                if file in copies.values():
                    raise linkage.LinkageError(f"two libraries are named {file}: {name} and another")
                copies[real] = file
                frameworks.mkdir(exist_ok=True)
                copy = frameworks / file
                shutil.copyfile(real, copy)
                copy.chmod(0o755)  # Homebrew's files are read-only
                pending.append((copy, os.path.dirname(real), linkage.run_paths(real)))
            changes += ["-change", name, f"@rpath/{copies[real]}"]
        if is_executable:
            for entry in own_paths:
                if entry != linkage.FRAMEWORKS_RPATH:
                    changes += ["-delete_rpath", entry]
            if linkage.FRAMEWORKS_RPATH not in own_paths:
                changes += ["-add_rpath", linkage.FRAMEWORKS_RPATH]
        else:
            # A copy finds what it loads through the executable's run path.
            changes = ["-id", f"@rpath/{image.name}"] + changes
            for entry in own_paths:
                changes += ["-delete_rpath", entry]
        if changes:
            linkage.tool("install_name_tool", *changes, str(image))
    for real, file in sorted(copies.items(), key=lambda item: item[1]):
        print(f"bundle_libraries: Contents/Frameworks/{file} from {real}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: bundle_libraries.py <bundle> <executable name>")
    try:
        bundle(pathlib.Path(sys.argv[1]), sys.argv[2])
    except (linkage.LinkageError, OSError) as error:
        sys.exit(f"bundle_libraries: {error}")


if __name__ == "__main__":
    main()
