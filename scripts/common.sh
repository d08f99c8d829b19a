# Sourced by the scripts for what they all need: Debian packages installed when missing, and the
# processes a script starts ended with it.
#
#   source scripts/common.sh
#   install_missing PACKAGE...   the packages of the list that are not installed yet
#   children+=("$pid")           a process started in the background, ended with the script
#   end_children_on_exit [COMMAND...]
#                                from here on, leaving the script ends $children, then runs
#                                COMMAND (its own clean-up, such as removing a scratch folder)
#   end_children                 ends $children at once, as leaving would
#   record_section FILE NAME BODY
#                                puts the text of the file BODY into FILE as its section NAME
#   record_figures FILE NAME TITLE COMMAND ABOUT FIGURES
#                                the same for a measuring script's printed FIGURES (a file)

# as_root COMMAND...: runs COMMAND as root, through sudo unless the script is root already.
as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        sudo "$@"
    fi
}

# apt_get ARGUMENTS...: apt-get as root without questions. Other users of the machine may be
# installing at the same time: their lock is waited for.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# install_missing PACKAGE...: installs those of the Debian packages that are not installed, and
# touches apt only when one is missing. A name with an architecture (wine32:i386) adds that
# architecture to dpkg's first.
install_missing() {
    local package missing=() architecture
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    for package in "${missing[@]}"; do
        [[ $package == *:* ]] || continue
        architecture=${package#*:}
        if [[ $architecture != "$(dpkg --print-architecture)" ]] &&
            ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
            as_root dpkg --add-architecture "$architecture"
        fi
    done
    apt_get update
    apt_get install -y --no-install-recommends "${missing[@]}"
}

children=()

# end_children: stops every process of $children, the last started first (a program before
# the X server it draws on), and waits until each has ended.
end_children() {
    local i
    for ((i = ${#children[@]} - 1; i >= 0; i--)); do
        kill "${children[i]}" 2>/dev/null || true
    done
    for ((i = ${#children[@]} - 1; i >= 0; i--)); do
        wait "${children[i]}" 2>/dev/null || true
    done
    children=()
}

# end_children_on_exit [COMMAND...]: see above. A TERM, INT or HUP leaves the script too, with
# the status a shell gives for that signal, so the children never outlive it.
end_children_on_exit() {
    _common_on_exit=("$@")
    trap _common_exit EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    trap 'exit 129' HUP
}

_common_exit() {
    end_children
    if ((${#_common_on_exit[@]})); then
        "${_common_on_exit[@]}"
    fi
}

# record_section FILE NAME BODY: writes the contents of the file BODY into FILE between the lines
# "<!-- NAME -->" and "<!-- /NAME -->", in place of what stood there, or at the end where the
# section is new. The measured figures live in one file that way, each section rewritten by the
# script that measures it and by nothing else.
record_section() {
    local file=$1 name=$2 body=$3 new
    new=$(mktemp)
    [[ -e $file ]] || : >"$file"
    awk -v first="<!-- $name -->" -v last="<!-- /$name -->" -v body="$body" '
        function put(  line) {
            print first
            while ((getline line < body) > 0) print line
            print last
            done = 1
        }
        $0 == first { put(); skip = 1; next }
        $0 == last { skip = 0; next }
        !skip { print }
        END { if (!done) { print ""; put() } }' "$file" >"$new"
    cat "$new" >"$file" && rm -f "$new"
}

# record_figures FILE NAME TITLE COMMAND ABOUT FIGURES: writes the section NAME of FILE with the
# heading TITLE, a line that names COMMAND, the date and the commit, then ABOUT (the machine,
# the tools), and the printed figures of the file FIGURES as they stand.
record_figures() {
    local file=$1 name=$2 title=$3 command=$4 about=$5 figures=$6 commit section
    commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
    git diff --quiet HEAD 2>/dev/null || commit="$commit with uncommitted changes"
    section=$(mktemp)
    {
        echo "## $title"
        echo
        echo "Written by \`$command\` on $(date -u +%Y-%m-%d) at commit $commit. $about"
        echo
        echo '```'
        cat "$figures"
        echo '```'
    } >"$section"
    record_section "$file" "$name" "$section"
    rm -f "$section"
    echo "recorded in $file"
}
