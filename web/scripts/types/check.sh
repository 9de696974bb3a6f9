#!/bin/sh
# Type-checks the page API declarations with tsc, fetched through npm. Not
# part of the build: without npm it says so and succeeds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v npx >/dev/null 2>&1; then
  echo "npx not found: the page API declarations were not type-checked"
  exit 0
fi
exec npx --yes --package typescript@5 -- tsc --noEmit --strict --lib es2022,dom "$here/shell.d.ts"
