#!/bin/bash
# A rewrite copy whose write fails midway is deleted and told, and the entry
# is stored all the same: files_helper appends under strace, which makes the
# second write to "20record.new" fail as on a full disk.
#   failed_copy_test.sh FILES_HELPER_EXE
set -euo pipefail
helper=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
winfolder="Z:${folder//\//\\}"
run="$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-run"
entry=780
earlier=2000  # the copy is written in blocks of 1024 entries, so it takes three writes

head -c $((earlier * entry)) /dev/zero >"$folder/20record.config"
status=0
told=$(strace -f -qq -o /dev/null -P "$folder/20record.new" -e trace=write -e inject=write:error=ENOSPC:when=2 \
    "$run" "$helper" append "$winfolder" pupil 1 2>&1 >/dev/null) || status=$?

failed=0
fail() { echo "FAILED: $1" >&2; failed=1; }
[ "$status" -eq 1 ] || fail "the append ended with $status, not with the failure told (1)"
grep -q '20record\.new' <<<"$told" && ! grep -q '20record\.config' <<<"$told" ||
    fail "not told that only the copy failed: $told"
[ "$(stat -c %s "$folder/20record.config")" -eq $(((earlier + 1) * entry)) ] || fail "the entry is not in the table"
[ ! -e "$folder/20record.new" ] || fail "the partial copy is left ($(stat -c %s "$folder/20record.new") bytes)"
[ "$failed" -eq 0 ] && echo "ok: a copy whose write fails midway is deleted and told"
exit $failed
