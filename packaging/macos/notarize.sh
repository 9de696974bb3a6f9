#!/usr/bin/env bash
# CI only: has Apple's notary service check a signed disk image, waits for
# its verdict, and staples the ticket to the image, so that Gatekeeper lets
# it and the bundle in it open without asking the network. The key is the
# workflow's App Store Connect API key; its file lives only while this runs.
#   NOTARY_API_KEY        the key itself (the text of its AuthKey_<id>.p8)
#   NOTARY_API_KEY_ID     its key id
#   NOTARY_API_ISSUER_ID  the issuer id of its team
#   notarize.sh <image.dmg>
set -euo pipefail
fail() { echo "notarize: $*" >&2; exit 1; }
[ $# -eq 1 ] || fail "usage: $0 <image.dmg>"
image=$1
for name in NOTARY_API_KEY NOTARY_API_KEY_ID NOTARY_API_ISSUER_ID; do
  [ -n "${!name:-}" ] || fail "$name is not set"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
key="$work/AuthKey_$NOTARY_API_KEY_ID.p8"
(umask 077 && printf '%s\n' "$NOTARY_API_KEY" >"$key")
credentials=(--key "$key" --key-id "$NOTARY_API_KEY_ID" --issuer "$NOTARY_API_ISSUER_ID")

# notarytool's answer as JSON: the submission's id and its final status.
xcrun notarytool submit "$image" "${credentials[@]}" --wait --output-format json >"$work/submission.json" ||
  echo "notarize: notarytool submit ended with status $?" >&2
field() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' "$work/submission.json" "$1"; }
id=$(field id) || fail "notarytool gave no answer: $(cat "$work/submission.json")"
status=$(field status)
echo "notarize: submission $id: $status"
if [ "$status" != Accepted ]; then
  [ -z "$id" ] || xcrun notarytool log "$id" "${credentials[@]}" >&2 || true
  fail "the notary service did not accept $(basename "$image")"
fi

xcrun stapler staple "$image"
xcrun stapler validate "$image"
# Gatekeeper's own verdict on the image, as on a user's Mac.
spctl --assess --type open --context context:primary-signature --verbose=2 "$image"
