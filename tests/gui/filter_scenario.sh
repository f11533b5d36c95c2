# The search filter bar end to end, sourced by run_gui_tests.sh (uses its
# helpers; its own are named fb_...): a file of six rows is opened, the bar is
# opened with its button, "keep" typed and Enter pressed: only the two rows
# holding it show. Closing the bar shows all six again.

fb_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# Unique colours in a rectangle (width, height, x, y in the main window) of a
# screenshot: 1 for an area without text.
fb_colours_in() {
    convert "$shots/$1.png" -crop "$2x$3+$((win_x + $4))+$((win_y + $5))" +repage -format %k info: 2>/dev/null ||
        echo 0
}

# The text area of data row r (0 = first below the 26-pixel header) in the master column.
fb_row_colours() { fb_colours_in "$1" 200 14 12 $((25 + 26 + 26 * $2 + 6)); }

# True when, in a new screenshot $2, the first $1 rows show text and rows $1 to 7 none.
fb_rows_shown() {
    shot "$2"
    local r
    for r in $(seq 0 7); do
        if ((r < $1)); then
            (($(fb_row_colours "$2" "$r") > 1)) || return 1
        else
            (($(fb_row_colours "$2" "$r") == 1)) || return 1
        fi
    done
}

scenario_filter() {
    # The program runs from a copy beside the fixture, where the Open chooser starts.
    if ! start_copy "$tmp/filter" "$fb_fixtures/filter-rows.tr"; then
        not_ok "filter: the main window appears"
        return 1
    fi

    # File > Open language file (.tr): Merge txt, Save as txt, (separator), Create, Open.
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Down Down Down Down Return
    if ! wait_for 10 find_chooser Open; then
        not_ok "filter: the Open chooser appears"
        return 1
    fi
    wait_for 5 focus_is "$chooser"
    choose_name filter-rows.tr Open
    if ! wait_for 10 chooser_gone Open || ! wait_for 10 fb_rows_shown 6 filter-loaded; then
        not_ok "filter: the file's six rows show ($shots/filter-loaded.png)"
        return 1
    fi
    ok "filter: the file's six rows show"

    # The open button takes the bottom right corner; the field gets the focus.
    focus_main
    click_at $((win_w - 5 - 13)) $((win_h - 1 - 13))
    xdotool type --delay 20 "keep"
    xdotool key Return
    check "filter: \"keep\" and Enter leave the two matching rows ($shots/filter-run.png)" \
        wait_for 10 fb_rows_shown 2 filter-run

    # The close button sits left of the 498-pixel field.
    click_at $((win_w - 530 - 13)) $((win_h - 1 - 13))
    check "filter: closing the bar shows every row again ($shots/filter-closed.png)" \
        wait_for 10 fb_rows_shown 6 filter-closed

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
