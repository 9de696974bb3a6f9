"""What the Mach-O files of a bundle load, as the system's own tools report it
(otool -L, otool -l, lipo), and where the dynamic loader finds each name.

A bundle starts on a Mac that has nothing but the system when every name its
executable and its libraries carry is either the system's (/System/Library,
/usr/lib) or resolves to a file inside the bundle. Shared by check_bundle.py,
which refuses anything else, and bundle_libraries.py, which copies the
libraries in and rewrites the names so that the check passes.
"""
import functools
import os
import re
import subprocess

SYSTEM_PREFIXES = ("/System/Library/", "/usr/lib/")
# Where the bundle's own libraries live, as the executable's run path names it.
FRAMEWORKS_RPATH = "@executable_path/../Frameworks"


class LinkageError(Exception):
    pass


def tool(*command):
    """The standard output of one of the system's tools; a failure is an error.
    What otool and lipo say of a file is read once: a check asks it of the
    same file many times. install_name_tool changes files, so what was read
    before it is read again."""
    if command[0] == "install_name_tool":
        read_tool.cache_clear()
        return run_tool(*command)
    return read_tool(*command)


@functools.lru_cache(maxsize=None)
def read_tool(*command):
    return run_tool(*command)


def run_tool(*command):
    try:
        run = subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        raise LinkageError(f"cannot run {command[0]}: {error}") from error
    if run.returncode != 0:
        raise LinkageError(f"{' '.join(command)} failed: {run.stderr.strip()}")
    return run.stdout


def linked_names(path):
    """Every library name otool -L lists for the file, in order, once each: a
    library's own install name first, then what it loads. A universal file is
    listed once per architecture, under a header of its own."""
    names = []
    for line in tool("otool", "-L", str(path)).splitlines():
        if not line.startswith(("\t", " ")):
            continue  # "<path>:" or "<path> (architecture arm64):"
        name = re.sub(r"\s+\(compatibility version .*\)$", "", line.strip())
        if name and name not in names:
            names.append(name)
    return names


def install_name(path):
    """A library's own name (otool -D), which the loader matches against the
    names its users carry; None for a file that has none (an executable)."""
    for line in tool("otool", "-D", str(path)).splitlines():
        if line.strip() and not line.endswith(":"):
            return line.strip()
    return None


def load_commands(path):
    """The load commands otool -l prints, each as a dict of its fields; in a
    universal file "arch" names the architecture whose command it is."""
    commands, current, arch = [], None, None
    for line in tool("otool", "-l", str(path)).splitlines():
        line = line.strip()
        if line.endswith(":"):  # "<path>:" or "<path> (architecture arm64):"
            found = re.search(r"\(architecture (\S+)\):$", line)
            arch, current = (found.group(1) if found else None), None
            continue
        if line.startswith("Load command"):
            current = {"arch": arch}
            commands.append(current)
        elif current is not None and " " in line:
            key, value = line.split(None, 1)
            current.setdefault(key, value)
    return commands


def run_paths(path):
    """The file's LC_RPATH entries, in the order the loader tries them."""
    found = []
    for command in load_commands(path):
        if command.get("cmd") == "LC_RPATH":
            entry = re.sub(r"\s+\(offset \d+\)$", "", command.get("path", ""))
            if entry not in found:
                found.append(entry)
    return found


def minimum_systems(path):
    """The oldest macOS the file was built for, by architecture (None for
    the one of a file that is not universal), as the linker recorded it:
    LC_BUILD_VERSION, or LC_VERSION_MIN_MACOSX before it."""
    versions = {}
    for command in load_commands(path):
        if command.get("cmd") == "LC_BUILD_VERSION" and "minos" in command:
            versions[command["arch"]] = command["minos"]
        elif command.get("cmd") == "LC_VERSION_MIN_MACOSX" and "version" in command:
            versions[command["arch"]] = command["version"]
    return versions


def version_key(text):
    return tuple(int(part) if part.isdigit() else 0 for part in text.split("."))


# No Mac with Apple silicon runs a system before 11.
ARCHITECTURE_FLOORS = {"arm64": "11.0"}


def latest(*versions):
    return max((version for version in versions if version), key=version_key, default="0")


def images_by_system(contents, executable):
    """Each file the loader may open from the bundle with the system it was
    built for, by architecture: [(path, {arch: version})]."""
    found = []
    for image in bundle_images(contents, executable):
        archs = sorted(architectures(image))
        systems = minimum_systems(image)
        if None in systems and len(archs) == 1:
            systems = {archs[0]: systems[None]}
        found.append((image, {arch: systems.get(arch) for arch in archs}))
    return found


def claimed_system(info, arch):
    """The oldest macOS the property list lets the bundle start on, for one
    architecture: LSMinimumSystemVersionByArchitecture's entry, else
    LSMinimumSystemVersion, and never before what that architecture runs."""
    by_architecture = info.get("LSMinimumSystemVersionByArchitecture") or {}
    return latest(by_architecture.get(arch) or info.get("LSMinimumSystemVersion"), ARCHITECTURE_FLOORS.get(arch))


def required_systems(contents, executable, info):
    """The oldest macOS each of the executable's architectures can start on
    with what the bundle holds: the later of what the property list claims
    and what every file of that architecture was built for."""
    required = {arch: claimed_system(info, arch) for arch in architectures(executable)}
    for _, systems in images_by_system(contents, executable):
        for arch, system in systems.items():
            if arch in required:
                required[arch] = latest(required[arch], system)
    return required


def architectures(path):
    return set(tool("lipo", "-archs", str(path)).split())


def is_system(name):
    return name.startswith(SYSTEM_PREFIXES)


def expand(name, loader_dir, executable_dir):
    """The path a name beginning with @loader_path or @executable_path stands
    for; other names are returned as they are."""
    for token, directory in (("@loader_path", loader_dir), ("@executable_path", executable_dir)):
        if name == token or name.startswith(token + "/"):
            return os.path.normpath(directory + name[len(token):])
    return name


def resolve(name, loader_dir, executable_dir, search_paths):
    """The file the loader opens for a name that is not the system's, or None
    when it finds none: @rpath/ tries each run path in turn (the loading
    file's own, then the executable's), the first that holds the file wins."""
    if name.startswith("@rpath/"):
        rest = name[len("@rpath/"):]
        for entry in search_paths:
            candidate = os.path.join(expand(entry, loader_dir, executable_dir), rest)
            if os.path.isfile(candidate):
                return os.path.normpath(candidate)
        return None
    path = expand(name, loader_dir, executable_dir)
    if not os.path.isabs(path):
        return None  # a bare name is looked up relative to the working directory
    return os.path.normpath(path) if os.path.isfile(path) else None


def inside(path, bundle):
    root = os.path.realpath(bundle)
    return os.path.realpath(path).startswith(root + os.sep)


def bundle_images(contents, executable):
    """The executable and every other file under Contents/MacOS and
    Contents/Frameworks: whatever the loader may open from the bundle."""
    images = [str(executable)]
    for folder in ("MacOS", "Frameworks"):
        for directory, _, files in os.walk(contents / folder):
            for file in sorted(files):
                path = os.path.join(directory, file)
                if path != str(executable) and os.path.isfile(path) and not os.path.islink(path):
                    images.append(path)
    return images


def foreign_names(bundle, executable):
    """What stops the bundle from starting on a Mac with nothing but the
    system: one text per name or run path that leads outside the system and
    the bundle. Empty when there is nothing."""
    contents = bundle / "Contents"
    executable_dir = os.path.dirname(str(executable))
    executable_paths = run_paths(executable)
    problems = []
    for image in bundle_images(contents, executable):
        loader_dir = os.path.dirname(image)
        own_paths = run_paths(image)
        shown = os.path.relpath(image, bundle)
        for entry in own_paths:
            if not inside(expand(entry, loader_dir, executable_dir), bundle):
                problems.append(f"{shown} searches the run path {entry}, outside the bundle")
        search = own_paths + [entry for entry in executable_paths if entry not in own_paths]
        for name in linked_names(image):
            if is_system(name):
                continue
            target = resolve(name, loader_dir, executable_dir, search)
            if target is None:
                problems.append(f"{shown} names {name}, which is not in the bundle")
            elif not inside(target, bundle):
                problems.append(f"{shown} names {name}, outside the system and the bundle")
    return problems
