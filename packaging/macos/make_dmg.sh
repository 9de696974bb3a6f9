#!/usr/bin/env bash
# Packs "<product name>.app" into <folder>/<program>-<version>-Darwin.dmg, a
# compressed disk image named after the product that holds the bundle and a
# link to /Applications to drag it onto, and prints the image's path. With a
# signing identity the image itself is signed too (notarisation wants it).
#   make_dmg.sh <bundle> <folder> [-|<identity>]
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 <bundle> <folder> [-|<identity>]" >&2
  exit 2
fi
bundle=${1%/}
folder=$2
identity=${3:--}

read_key() {
  python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb"))[sys.argv[2]])' \
    "$bundle/Contents/Info.plist" "$1"
}
product=$(read_key CFBundleName)
image="$folder/$(read_key CFBundleExecutable)-$(read_key CFBundleShortVersionString)-Darwin.dmg"

stage=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$stage" "$errors"' EXIT
# ditto copies a bundle as the system does: modes, links, extended attributes.
ditto "$bundle" "$stage/$(basename "$bundle")"
ln -s /Applications "$stage/Applications"
mkdir -p "$folder"

# hdiutil at times finds the disk images' device still busy from an earlier
# image ("Resource busy"), a passing state: that once, it tries again.
for attempt in 1 2; do
  if hdiutil create -volname "$product" -srcfolder "$stage" -fs HFS+ -format UDZO -ov "$image" 2>"$errors" >/dev/null; then
    cat "$errors" >&2
    break
  fi
  cat "$errors" >&2
  if [ "$attempt" = 1 ] && grep -qi 'resource busy' "$errors"; then
    echo "make_dmg: hdiutil found the resource busy; trying once more in 15 s" >&2
    sleep 15
  else
    echo "make_dmg: hdiutil could not make $image" >&2
    exit 1
  fi
done

if [ "$identity" != - ]; then
  codesign --force --sign "$identity" --timestamp "$image"
fi
echo "$image"
