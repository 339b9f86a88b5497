#!/usr/bin/env bash
# An installed game runs away from the source and build trees.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cd "$work"
"$work/prefix/bin/dovecroft" --version
"$work/prefix/bin/dovecroft" --help | grep -q -- --data-dir
