#!/bin/bash
# The records table's and the profile's work files are flushed to the disk
# while they still have their work names, that is before they are moved over
# the table or the profile: files_helper runs under strace, which names the
# file of every fsync (Wine's FlushFileBuffers) as it is named at that moment.
#   flush_test.sh FILES_HELPER_EXE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

traced() {
    strace -f -y -qq -e trace=fsync,fdatasync -o "$folder/trace" "$run" "$helper" "$@" >/dev/null 2>&1
    cat "$folder/trace"
}

failed=0
expect_flush() {  # what, trace, name pattern of the work file
    if grep -Eq "f(data)?sync\([0-9]+<$folder/$3>\)" <<<"$2"; then
        echo "ok: $1"
    else
        echo "FAILED: $1: no flush of $3 before its move; the trace:" >&2
        echo "$2" >&2
        failed=1
    fi
}

traced append "$winfolder" pupil 1 >/dev/null  # the first entry makes the table
expect_flush "an append to a table" "$(traced append "$winfolder" pupil 1)" "20record\.tmp"
expect_flush "a profile save" "$(traced profile "$winfolder" pupil)" "~vk[0-9A-Fa-f]{1,4}\.tmp"
[ -f "$folder/20record.config" ] && [ -f "$folder/pupil.vorkel" ] || { echo "FAILED: the files were not written" >&2; failed=1; }
exit $failed
