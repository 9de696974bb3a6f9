#!/usr/bin/env bash
# CI only: puts the Developer ID certificate of the workflow's secrets into a
# keychain of its own for this run, and hands the signing identity's hash to
# the later steps (NUVRI_SIGN_IDENTITY in $GITHUB_ENV). Nothing secret is
# printed or left on disk: the certificate file is removed once imported, and
# the keychain's password is drawn afresh and forgotten.
#   MACOS_DEVELOPER_ID_P12           the certificate with its private key, a .p12 in base64
#   MACOS_DEVELOPER_ID_P12_PASSWORD  the .p12's password
set -euo pipefail
fail() { echo "import_developer_id: $*" >&2; exit 1; }
[ -n "${MACOS_DEVELOPER_ID_P12:-}" ] || fail "MACOS_DEVELOPER_ID_P12 is not set"
[ -n "${GITHUB_ENV:-}" ] || fail "GITHUB_ENV is not set (this runs in the workflow)"
work=${RUNNER_TEMP:-$(mktemp -d)}
keychain="$work/nuvri-signing.keychain-db"
certificate="$work/developer-id.p12"
trap 'rm -f "$certificate"' EXIT

password=$(openssl rand -base64 32)
security create-keychain -p "$password" "$keychain"
# Locked again only after six hours, longer than the job may run.
security set-keychain-settings -lut 21600 "$keychain"
security unlock-keychain -p "$password" "$keychain"
(umask 077 && printf '%s' "$MACOS_DEVELOPER_ID_P12" | base64 --decode >"$certificate")
security import "$certificate" -k "$keychain" -f pkcs12 -P "${MACOS_DEVELOPER_ID_P12_PASSWORD:-}" -T /usr/bin/codesign >/dev/null
rm -f "$certificate"
# codesign may use the key without asking.
security set-key-partition-list -S apple-tool:,apple:,codesign: -s -k "$password" "$keychain" >/dev/null
# The keychain joins the user's search list, where codesign looks.
keychains=("$keychain")
while IFS= read -r entry; do
  entry=${entry#"${entry%%[![:space:]]*}"}
  entry=${entry#\"}
  entry=${entry%\"}
  if [ -n "$entry" ] && [ "$entry" != "$keychain" ]; then keychains+=("$entry"); fi
done < <(security list-keychains -d user)
security list-keychains -d user -s "${keychains[@]}"

identity=$(security find-identity -v -p codesigning "$keychain" | awk '/"Developer ID Application: / { print $2; exit }')
[ -n "$identity" ] || fail "the certificate holds no valid Developer ID Application identity"
echo "NUVRI_SIGN_IDENTITY=$identity" >>"$GITHUB_ENV"
echo "NUVRI_SIGN_KEYCHAIN=$keychain" >>"$GITHUB_ENV"
echo "import_developer_id: signing as $identity"
