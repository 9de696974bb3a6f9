#!/usr/bin/env bash
# Joins two builds of "<product name>.app", each for one architecture, into
# one universal bundle: every file under Contents/MacOS and
# Contents/Frameworks is the two builds' files joined with lipo, the property
# list claims the systems each build claims for its architecture, and
# everything else is the first's. The two must hold the same files, the same
# property list but for those claims, and different architectures. The result carries no signature yet
# (sign_bundle.sh).
#   merge_universal.sh <bundle> <bundle> <universal bundle>
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <bundle> <bundle> <universal bundle>" >&2
  exit 2
fi
first=${1%/}
second=${2%/}
output=${3%/}
fail() { echo "merge_universal: $*" >&2; exit 1; }

# The files of a bundle, one relative path a line, its signature left out.
listing() { (cd "$1" && find . \( -type f -o -type l \) ! -path './Contents/_CodeSignature/*' | LC_ALL=C sort); }
[ "$(listing "$first")" = "$(listing "$second")" ] ||
  fail "$first and $second hold different files: $(diff <(listing "$first") <(listing "$second") | grep '^[<>]' | tr '\n' ' ')"
here=$(cd "$(dirname "$0")" && pwd)
plist=$(mktemp)
trap 'rm -f "$plist"' EXIT
# The same property list but for the systems each claims, which are joined.
python3 "$here/claim_minimum_systems.py" --merge "$first" "$second" "$plist" ||
  fail "$first and $second have different property lists"

rm -rf "$output"
mkdir -p "$(dirname "$output")"
ditto "$first" "$output"
rm -rf "$output/Contents/_CodeSignature"
cp "$plist" "$output/Contents/Info.plist"
files=$(mktemp)
trap 'rm -f "$files" "$plist"' EXIT
folders=(Contents/MacOS)
if [ -d "$first/Contents/Frameworks" ]; then folders+=(Contents/Frameworks); fi
(cd "$first" && find "${folders[@]}" -type f | LC_ALL=C sort) >"$files"
while IFS= read -r file; do
  first_archs=$(lipo -archs "$first/$file")
  second_archs=$(lipo -archs "$second/$file")
  for arch in $first_archs; do
    case " $second_archs " in
      *" $arch "*) fail "$file is $arch in both builds" ;;
    esac
  done
  lipo -create "$first/$file" "$second/$file" -output "$output/$file"
  echo "merge_universal: $file: $(lipo -archs "$output/$file")"
done <"$files"
