# Helpers for driving a real program under a private Xvfb with xdotool,
# sourced by the GUI test scripts. The sourcing script sets:
#   binary   the program to run
#   shots    the folder for screenshots
# and gets: $tmp (a private folder removed at exit), $DISPLAY, $app_pid,
# $window (the main window, with win_x, win_y, win_w, win_h), $dialog.
# Waits poll every 50 ms up to a deadline; there are no fixed sleeps. With
# GUI_DEBUG set, every wait that reaches its deadline says so.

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
        (($(date +%s%N) >= end)) && { [ -n "${GUI_DEBUG:-}" ] && echo "# timed out: $*"; return 1; }
        sleep 0.05
    done
}

# [SECTION] The display, a private home and the program

xvfb_pid=
app_pid=
tmp=$(mktemp -d)
# The server is waited for: one still closing down when the next script's
# server takes the same display number would remove that server's socket.
gui_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap gui_cleanup EXIT

# Starts Xvfb on a display it finds free itself (-displayfd), so that scripts
# started at the same time never share one, and exports DISPLAY.
# Two servers started at the same moment can race for one display number, and
# the loser exits: a server that does not answer is started again.
start_xvfb() {
    local try
    for try in 1 2 3; do
        Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 10 grep -q '[0-9]' "$tmp/display"; then
            export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
            wait_for 5 xdpyinfo >/dev/null 2>&1 && return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    done
    return 1
}

# A private home and settings, so that GTK writes nothing into the real ones.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

start_app() {
    app_folder=$PWD app_binary=$binary
    "$binary" >"$tmp/app.out" 2>"$tmp/app.err" &
    app_pid=$!
}
app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }

# Waits for the started program's window titled $1 (a regular expression). A
# program that could not reach the display server, which happens rarely on a
# loaded machine, is started once more; otherwise its messages are shown.
wait_app_window() {
    wait_for 20 find_window "$1" && return 0
    if app_exited && grep -q "cannot open display" "$tmp/app.err"; then
        echo "# the program could not reach the display server; started again"
        pushd "$app_folder" >/dev/null && binary=$app_binary start_app && popd >/dev/null
        wait_for 20 find_window "$1" && return 0
    fi
    sed 's/^/# /' "$tmp/app.err"
    return 1
}

# Starts a copy of the program in the folder $1 (made when missing), with the
# fixture $2 (if given) copied beside it, from the working folder $3 (default
# $1); waits for its main window and reads its geometry. The Open chooser starts
# in the program's folder, so the fixture is chosen by its name alone.
start_copy() {
    mkdir -p "$1"
    [ -z "$2" ] || cp "$2" "$1/" || return 1
    cp "$binary" "$1/mylexquillplus" || return 1
    local binary=$1/mylexquillplus
    pushd "${3:-$1}" >/dev/null && start_app && popd >/dev/null
    wait_app_window "$title" && read_geometry
}

# [SECTION] Windows

# Sets $window to the program's visible window titled $1 (a regular expression, anchored).
find_window() {
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$window" ]
}
window_gone() { ! xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" >/dev/null 2>&1; }

# Presses the close box of window $1 as a window manager would, by sending it
# WM_DELETE_WINDOW (under Xvfb there is no window manager to do it).
close_box() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):  # an XClientMessageEvent inside the 24 longs of an XEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = ClientMessage(type=33, window=int(sys.argv[1]), format=32,
                      message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, event.window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}

# Window geometry: sets win_x, win_y, win_w, win_h.
read_geometry() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$window") || return 1
    win_x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    win_y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    win_w=$(sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' <<<"$geometry")
    win_h=$(sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p' <<<"$geometry")
}

# There is no window manager: the program gives its windows the keyboard focus
# itself (as they open, when clicked, and back to the main window when a dialog
# closes). Nothing here hands it over, so that a fault in that shows.
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
has_focus() { focus_is "$window"; }
focus_main() { wait_for 5 has_focus; }

# Waits for a window of the program titled $1 and for it to have the focus; sets $dialog.
focus_dialog() {
    local main=$window
    if ! wait_for 10 find_window "$1"; then
        window=$main
        return 1
    fi
    dialog=$window
    window=$main
    wait_for 5 focus_is "$dialog"
}

# Clicks at (x, y) in the main window, or in the window $dialog. No --sync: it
# waits some 15 s when the pointer is already there; XTest keeps the order anyway.
click_at() { xdotool mousemove $((win_x + $1)) $((win_y + $2)) click 1; }
click_in_dialog() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry "$dialog") || return 1
    x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    xdotool mousemove $((x + $1)) $((y + $2)) click 1
}

# [SECTION] Screenshots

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

# True when the screen's region $1 (WxH+X+Y) looks as at the previous call
# ($tmp/settled.png).
region_settled() {
    import -window root "$tmp/settle.png"
    local same=1
    [ -f "$tmp/settled.png" ] &&
        (($(pixels_changed "$tmp/settle" "$tmp/settled" "$1") == 0)) && same=0
    mv "$tmp/settle.png" "$tmp/settled.png"
    return $same
}

# True when the main window looks as at the previous call.
main_settled() { region_settled "${win_w}x${win_h}+$win_x+$win_y"; }

# [SECTION] Menus and file choosers

# True when something opened below the menu title at x (since main_settled).
menu_opened() {
    import -window root "$tmp/menu.png"
    (($(pixels_changed "$tmp/settled" "$tmp/menu" "60x40+$((win_x + $1 - 10))+$((win_y + 24))") > 0))
}

# Opens the menu at x of the strip (File 18, Edit 58, Options 110) and picks an
# item with keys ("Up Up Return"): Down from the title reaches the first item,
# Up the last.
menu_pick() {
    local x=$1
    shift
    focus_main
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    click_at "$x" 10
    wait_for 5 menu_opened "$x" || return 1
    xdotool key "$@"
}

# In the focused file chooser titled $1: removes $2 characters from the end of
# its name field, types $3 and presses Return until the chooser goes (GTK's
# first Return may only take the completion it offers).
choose_file() {
    xdotool key End
    (($2 > 0)) && xdotool key --repeat "$2" --delay 30 BackSpace
    xdotool type --delay 30 -- "$3"
    return_until_gone "$1"
}

# In the focused file chooser titled $1: selects the whole name field with
# Ctrl+A, types $2 over it and presses Return until the chooser goes.
choose_file_over() {
    xdotool key ctrl+a
    xdotool type --delay 30 -- "$2"
    return_until_gone "$1"
}

# Presses Return until the window titled $1 goes, three times at most.
return_until_gone() {
    local try
    for try in 1 2 3; do
        xdotool key Return
        wait_for 3 window_gone "$1" && return 0
    done
    return 1
}
