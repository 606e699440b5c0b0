# What the checks under strace share; sourced with the files_helper program as $1.
# helper: the program; folder: a fresh folder, removed at exit, and winfolder its
# Windows name; run: the Wine wrapper of the tests.
helper=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
winfolder="Z:${folder//\//\\}"
run="$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-run"
