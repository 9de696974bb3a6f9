#!/usr/bin/env bash
# Signs "<product name>.app": each library in Contents/Frameworks first, then
# the bundle, whose seal records their signatures with the property list and
# the resources.
#   sign_bundle.sh <bundle> -           ad hoc (what every macOS build does)
#   sign_bundle.sh <bundle> <identity>  with a Developer ID certificate of the
#                                       keychain: the hardened runtime, a secure
#                                       timestamp, and entitlements.plist for
#                                       the program (camera and microphone)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: $0 <bundle> -|<identity>" >&2; exit 2; }
bundle=$1
identity=$2

options=(--force --sign "$identity")
if [ "$identity" != - ]; then
  options+=(--options runtime --timestamp)
fi
if [ -d "$bundle/Contents/Frameworks" ]; then
  # Read from a file rather than a pipe, so that a failure ends the script.
  libraries=$(mktemp)
  trap 'rm -f "$libraries"' EXIT
  find "$bundle/Contents/Frameworks" -type f >"$libraries"
  while IFS= read -r library; do
    codesign "${options[@]}" "$library"
  done <"$libraries"
fi
if [ "$identity" != - ]; then
  options+=(--entitlements "$here/entitlements.plist")
fi
codesign "${options[@]}" "$bundle"
codesign --verify --strict --verbose=1 "$bundle"
