#!/bin/sh
# names_no_folder.sh PROGRAM FOLDER...
# Fails if PROGRAM holds the path of any FOLDER, and prints the strings that hold it: what is built
# from the same source must not depend on where the source, the build or its tools lay.
program=$1
shift
found=0
for folder in "$@"; do
    if strings -a "$program" | grep -F -- "$folder"; then
        found=1
    fi
done
if [ "$found" = 1 ]; then
    echo "$program names the folders it was built from, in the strings above" >&2
    exit 1
fi
echo "$program names none of: $*"
