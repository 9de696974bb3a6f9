#!/usr/bin/env python3
"""Makes a bundle's property list claim only the systems it can start on.

The executable is built for the deployment target, but the libraries copied
into Contents/Frameworks are built for whatever system their builder ran
(Homebrew builds for the runner's own): a Mac older than one of them would
start the program and then fail in it. After the copying step, the bundle's
claim is raised to what every file of each architecture was built for:
LSMinimumSystemVersionByArchitecture names each architecture's system, and
LSMinimumSystemVersion the latest of them, so that no system that reads
only the one key starts a program it cannot run. A bundle whose files all
fit its claim is left as it is.

    claim_minimum_systems.py "<path>/Quillmark Nuvri.app"
    claim_minimum_systems.py --merge <bundle> <bundle> <merged Info.plist>

--merge joins the property lists of two bundles of different architectures
(the universal merge): they must be the same but for these two keys. Each
architecture keeps what its own build claims for it.
"""
import pathlib
import plistlib
import sys

import linkage

MINIMUM = "LSMinimumSystemVersion"
BY_ARCHITECTURE = "LSMinimumSystemVersionByArchitecture"


def load(path):
    with open(path, "rb") as file:
        return plistlib.load(file)


def save(info, path):
    with open(path, "wb") as file:
        plistlib.dump(info, file, sort_keys=False)


def claim(bundle):
    contents = bundle / "Contents"
    info = load(contents / "Info.plist")
    executable = contents / "MacOS" / str(info.get("CFBundleExecutable"))
    required = linkage.required_systems(contents, executable, info)
    if all(system == linkage.claimed_system(info, arch) for arch, system in required.items()):
        return
    info[BY_ARCHITECTURE] = dict(sorted(required.items()))
    info[MINIMUM] = linkage.latest(info.get(MINIMUM), *required.values())
    save(info, contents / "Info.plist")
    print(f"claim_minimum_systems: {bundle.name} now claims macOS {info[MINIMUM]} "
          f"({', '.join(f'{arch} {system}' for arch, system in info[BY_ARCHITECTURE].items())})")


def merge(first, second, output):
    infos = [load(bundle / "Contents" / "Info.plist") for bundle in (first, second)]
    rest = lambda info: {key: value for key, value in info.items() if key not in (MINIMUM, BY_ARCHITECTURE)}
    if rest(infos[0]) != rest(infos[1]):
        raise ValueError(f"{first} and {second} differ in more than the systems they claim")
    merged = dict(infos[0])
    if any(BY_ARCHITECTURE in info for info in infos):
        # A build that raised nothing claims its own architecture's system
        # all the same, or the other build's raised minimum would stand for it.
        by_architecture = {}
        for bundle, info in zip((first, second), infos):
            executable = bundle / "Contents" / "MacOS" / str(info.get("CFBundleExecutable"))
            for arch in linkage.architectures(executable):
                by_architecture[arch] = linkage.claimed_system(info, arch)
        merged[BY_ARCHITECTURE] = dict(sorted(by_architecture.items()))
    merged[MINIMUM] = linkage.latest(*(info.get(MINIMUM) for info in infos))
    save(merged, output)


def main():
    try:
        if len(sys.argv) == 5 and sys.argv[1] == "--merge":
            merge(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]), sys.argv[4])
        elif len(sys.argv) == 2:
            claim(pathlib.Path(sys.argv[1]))
        else:
            sys.exit(__doc__)
    except (linkage.LinkageError, OSError, ValueError) as error:
        sys.exit(f"claim_minimum_systems: {error}")


if __name__ == "__main__":
    main()
