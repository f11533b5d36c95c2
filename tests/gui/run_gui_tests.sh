#!/usr/bin/env bash
# GUI tests of one real program (either build) under a private Xvfb:
#   tests/gui/run_gui_tests.sh path/to/mylexquillplus
# Drives the program with xdotool only and checks what X shows (window
# geometry, pixels of screenshots), so it runs against both toolkits.
# Screenshots go to $GUI_SHOTS, else to <build>/gui-shots/<program folder>/.
# Prints "ok - ..." or "not ok - ..." per check; exits non-zero on any failure.
# Waits poll every 50 ms up to a deadline; there are no fixed sleeps.
set -uo pipefail

binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$(dirname "$binary")")
shots=${GUI_SHOTS:-$(dirname "$(dirname "$binary")")/gui-shots/$name}
title="Language Translation Editor 2.1.4"
screen_w=1920
screen_h=1080
failures=0
checks=0

# [SECTION] Reporting and waiting

ok() { checks=$((checks + 1)); echo "ok - $*"; }
not_ok() { checks=$((checks + 1)); failures=$((failures + 1)); echo "not ok - $*"; }
check() {  # check "description" command...
    local what=$1; shift
    if "$@"; then ok "$what"; else not_ok "$what"; fi
}

# Runs a command every 50 ms until it succeeds or the deadline (seconds) passes.
wait_for() {
    local deadline=$1; shift
    local end=$(($(date +%s%N) + deadline * 1000000000))
    until "$@"; do
        (($(date +%s%N) >= end)) && return 1
        sleep 0.05
    done
}

# [SECTION] The display and the program

xvfb_pid=
app_pid=
fixture=
tmp=$(mktemp -d)
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
    [ -n "$fixture" ] && rm -f "$fixture"
}
trap cleanup EXIT

start_xvfb() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 5 xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    return 1
}

# A private home and settings, so that GTK writes nothing into the real ones.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

window=
find_window() {
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$window" ]
}

start_app() {
    "$binary" >"$tmp/app.out" 2>"$tmp/app.err" &
    app_pid=$!
}

app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }

# Window geometry: sets win_x, win_y, win_w, win_h.
read_geometry() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$window") || return 1
    win_x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    win_y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    win_w=$(sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' <<<"$geometry")
    win_h=$(sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p' <<<"$geometry")
}

shot() { import -window root "$shots/$1.png"; }

# Number of pixels that differ between the same rectangle (WxH+X+Y) of two
# screenshots (names in the shots folder, or paths without .png).
shot_file() { [[ $1 == /* ]] && echo "$1.png" || echo "$shots/$1.png"; }
pixels_changed() {
    convert "$(shot_file "$1")" -crop "$3" +repage "$tmp/a.png" &&
        convert "$(shot_file "$2")" -crop "$3" +repage "$tmp/b.png" || { echo 999999; return; }
    local count
    count=$(compare -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1 | cut -d' ' -f1)
    [[ $count =~ ^[0-9]+$ ]] && echo "$count" || echo 999999
}

# Clicks at (x, y) in the main window.
click_at() { xdotool mousemove $((win_x + $1)) $((win_y + $2)) click 1; }

# Gives the main window the keyboard focus (there is no window manager to do it).
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
focus_main() {
    has_focus && return 0
    xdotool windowfocus "$window" 2>/dev/null
    wait_for 5 has_focus
}

# [SECTION] Scenarios

scenario_start() {
    local started=$(date +%s%N)
    start_app
    if ! wait_for 20 find_window "$title"; then
        not_ok "the main window \"$title\" appears"
        sed 's/^/# /' "$tmp/app.err"
        return 1
    fi
    echo "# start-up to mapped window: $((($(date +%s%N) - started) / 1000000)) ms"
    ok "the main window \"$title\" appears"
    # The window takes the work area less 200 pixels each side and 40 above, 160 below.
    read_geometry
    check "window at 200,40 (is $win_x,$win_y)" test "$win_x,$win_y" = "200,40"
    check "window size $((screen_w - 400))x$((screen_h - 200)) (is ${win_w}x$win_h)" \
        test "${win_w}x$win_h" = "$((screen_w - 400))x$((screen_h - 200))"
    wait_for 5 xdotool search --all --onlyvisible --pid "$app_pid" --name "^$title\$" >/dev/null
    shot start
    ok "screenshot of the start screen ($shots/start.png)"
}

# Opens each sub-menu of the strip (216 pixels wide, top left) and checks that
# something appeared below the strip; Escape closes it again.
scenario_menus() {
    local entry x changed
    for entry in File:18 Edit:58 Options:110; do
        x=${entry#*:}
        entry=${entry%%:*}
        focus_main
        click_at "$x" 10
        # The open menu changes the pixels under its title.
        wait_for 5 menu_shows "$entry" "$x"
        shot "menu-$entry"
        changed=$(pixels_changed start "menu-$entry" "60x40+$((win_x + x - 10))+$((win_y + 24))")
        if [ "$entry" = Edit ] || ((changed > 0)); then
            # The Edit menu is empty before a file is loaded in a build without Advanced.
            ok "menu $entry opens ($shots/menu-$entry.png)"
        else
            not_ok "menu $entry opens: nothing appeared below the strip"
        fi
        xdotool key Escape
        wait_for 5 menu_gone "$entry"
    done
}

menu_shows() {
    shot "menu-$1"
    (($(pixels_changed start "menu-$1" "60x40+$((win_x + $2 - 10))+$((win_y + 24))") > 0))
}

menu_gone() {
    import -window root "$tmp/now.png"
    (($(pixels_changed start "$tmp/now" "${win_w}x$((win_h / 2))+$win_x+$((win_y + 22))") == 0))
}

scenario_escape_keeps_window() {
    focus_main
    xdotool key Escape
    # A menu opening afterwards shows that the program has handled the Escape.
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Escape
    wait_for 5 menu_gone File
    check "Escape does not close the main window" find_window "$title"
}

# File > Quit through the keyboard: the File menu opens by mouse, Up wraps to
# its last item, Quit. Nothing is modified, so nothing is asked.
scenario_quit() {
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Up Return
    if wait_for 10 app_exited; then
        wait "$app_pid"
        local status=$?
        app_pid=
        check "File > Quit ends the program with status 0 (is $status)" test "$status" = 0
    else
        not_ok "File > Quit ends the program"
    fi
}

scenario_no_display() {
    local status
    DISPLAY=:999 "$binary" >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err"
    status=$?
    check "without a display: exit status 1 (is $status)" test "$status" = 1
    check "without a display: the error names the display" grep -qi "display" "$tmp/nodisplay.err"
}

# [SECTION] Search filter bar

# Unique colours in a rectangle (WxH+X+Y, window coordinates) of a screenshot:
# 1 for an area without text.
colours_in() {
    convert "$shots/$1.png" -crop "$2x$3+$((win_x + $4))+$((win_y + $5))" +repage -format %k info: 2>/dev/null || echo 0
}

# The text area of data row r (0 = first row below the header) in the master column.
row_colours() { colours_in "$1" 200 14 12 $((25 + 26 + 26 * $2 + 6)); }

# Opens a language file through File > Open language file (.tr) and the file chooser.
open_language_file() {
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18 || return 1
    # Entries with the machine-translation items: two of those, then Create, then Open.
    xdotool key Down Down Down Down Return
    wait_for 10 find_chooser || return 1
    xdotool windowfocus --sync "$chooser" 2>/dev/null
    if [ "$name" = gtk3 ]; then
        xdotool key ctrl+l
        xdotool type --delay 5 "$1"
    else
        # FLTK's field holds the start folder (the program's own); typing a whole
        # path into it gets mangled by its completion, so only the name is appended.
        xdotool key End
        xdotool type --delay 20 "$(basename "$1")"
    fi
    # GTK's location entry may take the first Return for its completion pop-up.
    xdotool key Return
    wait_for 3 chooser_gone && return 0
    xdotool key Return
    wait_for 10 chooser_gone
}

scenario_filter() {
    # In the program's folder, where the chooser starts.
    local file=$(dirname "$binary")/gui-filter-fixture.tr
    fixture=$file
    {
        printf 'LANGUAGE "filter";\n'
        printf '"Keep this one",\n\t"erste";\n\n'
        printf '"keep that one too",\n\t"zweite";\n\n'
        for n in 3 4 5 6; do printf '"Other entry %s",\n\t"Eintrag %s";\n\n' "$n" "$n"; done
    } >"$file"
    if ! open_language_file "$file"; then
        not_ok "filter: the fixture opens"
        return
    fi
    wait_for 10 rows_shown 6 loaded || { not_ok "filter: the fixture's six rows show"; return; }
    ok "filter: the fixture's six rows show"

    # The open button sits in the bottom right corner.
    focus_main
    click_at $((win_w - 5 - 13)) $((win_h - 1 - 13))
    xdotool type --delay 5 "keep"
    xdotool key Return
    if wait_for 10 rows_shown 2 filtered; then
        ok "filter: \"keep\" leaves the two matching rows ($shots/filtered.png)"
    else
        not_ok "filter: \"keep\" leaves the two matching rows ($shots/filtered.png)"
    fi

    # The close button sits left of the 498-pixel field.
    click_at $((win_w - 530 - 13)) $((win_h - 1 - 13))
    if wait_for 10 rows_shown 6 closed; then
        ok "filter: closing the bar shows every row again ($shots/closed.png)"
    else
        not_ok "filter: closing the bar shows every row again ($shots/closed.png)"
    fi
}

# True when exactly the first n rows show text (rows n to 7 are blank) in a new screenshot.
rows_shown() {
    shot "$2"
    local r
    for r in $(seq 0 7); do
        if ((r < $1)); then
            (($(row_colours "$2" "$r") > 1)) || return 1
        else
            (($(row_colours "$2" "$r") == 1)) || return 1
        fi
    done
}

# A visible window of dialog size that is not the main window: the file
# chooser. (FLTK's own chooser does not name its process, so no --pid here;
# menus and tool tips are smaller.)
chooser=
find_chooser() {
    local w geometry size
    chooser=
    for w in $(xdotool search --all --onlyvisible --name '.*' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ] && continue
        geometry=$(xdotool getwindowgeometry "$w" 2>/dev/null) || continue
        size=$(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' <<<"$geometry")
        set -- $size
        if (($# == 2 && $1 >= 350 && $2 >= 250 && $1 < screen_w)); then
            chooser=$w
            return 0
        fi
    done
    return 1
}
chooser_gone() { ! find_chooser; }

# [SECTION] Main

if [ ! -x "$binary" ]; then
    echo "not ok - $binary is not an executable program"
    exit 1
fi
mkdir -p "$shots"
echo "# $binary; screenshots in $shots"
scenario_no_display
if ! start_xvfb; then
    echo "not ok - Xvfb starts"
    exit 1
fi
echo "# display $DISPLAY"
if scenario_start; then
    scenario_menus
    scenario_escape_keeps_window
    scenario_filter
    scenario_quit
fi
echo "# $checks checks, $failures failed"
((failures == 0))
