# The window as a new translator meets it, sourced by run_gui_tests.sh (uses
# the helpers of gui_lib.sh; its own are named ws_...): the window's class, the
# disabled start grid, Help on one click, F10, the focus after each modal
# window, the save's progress window, Tab in the filter bar, and the File menu
# of the program without machine translation (a copy named lexquillplus).
# Sourced after filter_scenario.sh, whose fb_rows_shown it uses.

ws_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# [SECTION] Pixels

# The darkest grey (0-255) in a rectangle (width, height, x, y of the main window) of a screenshot.
ws_darkest() {
    convert "$shots/$1.png" -crop "$2x$3+$((win_x + $4))+$((win_y + $5))" +repage -colorspace Gray \
        -format "%[fx:int(255*minima)]" info: 2>/dev/null || echo 0
}

# Groups of uniform line rows met from the top of a rectangle (WxH+X+Y of the
# screen) of a screenshot before the first row holding text: a menu's border
# and, above its first item, a separator.
ws_lines_above_text() {
    convert "$shots/$1.png" -crop "$2" +repage -colorspace Gray -depth 8 txt:- 2>/dev/null | awk -F'[,: ]+' '
        /^#/ { next }
        { v = $0; sub(/.*gray\(/, "", v); sub(/[)%].*/, "", v); v += 0
          n[$2]++; s[$2] += v; q[$2] += v * v; if ($2 > last) last = $2 }
        END {
            # The menu background: the most common row mean.
            for (y = 0; y <= last; y++) { m[y] = s[y] / n[y]; sd[y] = sqrt(q[y] / n[y] - m[y] * m[y]); count[int(m[y])]++ }
            for (k in count) if (count[k] > best) { best = count[k]; bg = k }
            groups = 0; inline = 0
            for (y = 0; y <= last; y++) {
                if (sd[y] > 12) break  # text
                isline = (bg - m[y] > 4 || m[y] - bg > 4)
                if (isline && !inline) groups++
                inline = isline
            }
            print groups
        }'
}

# [SECTION] The scenario

ws_xdg_called() { grep -q "help.pdf" "$tmp/xdg-open.log" 2>/dev/null; }

# The text line of the progress window titled "Working..." shows its long
# "Saving '...'" text on a painted background: sets ws_progress to its id.
ws_progress=
ws_progress_painted() {
    ws_progress=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Working\.\.\.$' 2>/dev/null | head -n1)
    [ -n "$ws_progress" ] || return 1
    shot progress
    local geometry x y w h
    geometry=$(xdotool getwindowgeometry "$ws_progress") || return 1
    x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    w=$(sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' <<<"$geometry")
    h=$(sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p' <<<"$geometry")
    # A blank (unpainted) window has no light background at its corner.
    local corner text
    corner=$(convert "$shots/progress.png" -crop "6x6+$((x + 1))+$((y + 1))" +repage -colorspace Gray \
        -format "%[fx:int(255*mean)]" info: 2>/dev/null || echo 0)
    # The text's extent in the upper strip: "Working..." is some 70 pixels wide.
    text=$(convert "$shots/progress.png" -crop "$((w - 16))x34+$((x + 8))+$((y + 6))" +repage -colorspace Gray \
        -threshold 60% -format "%@" info: 2>/dev/null | sed -n 's/^\([0-9]*\)x.*/\1/p')
    echo "# progress window ${w}x$h: corner grey $corner, text ${text:-0} pixels wide"
    ((corner > 180 && ${text:-0} > 120 && ${text:-0} < w - 20))
}

scenario_window() {
    mkdir -p "$tmp/bin"
    printf '#!/bin/sh\necho "$@" >>"%s"\n' "$tmp/xdg-open.log" >"$tmp/bin/xdg-open"
    chmod +x "$tmp/bin/xdg-open"
    mkdir -p "$tmp/window"
    cp "$(dirname "$binary")/help.pdf" "$tmp/window/" 2>/dev/null
    if ! PATH="$tmp/bin:$PATH" start_copy "$tmp/window" "$ws_fixtures/filter-rows.tr"; then
        not_ok "window: the main window appears"
        return 1
    fi

    # The class desktops group the window by.
    local class
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
    check "window: its class names the program (is ${class#*= })" \
        bash -c '[[ ${1,,} == *mylexquillplus* && $1 != *FLTK* ]]' _ "$class"

    # Before a file is open, the grid's header text is greyed.
    focus_main
    wait_for 5 main_settled
    shot window-start
    local grey
    grey=$(ws_darkest window-start 60 14 8 31)
    check "window: the disabled grid's header text is greyed (darkest $grey, $shots/window-start.png)" test "$grey" -gt 80

    # One click on Help runs the viewer on the help document.
    click_at 170 10
    if wait_for 5 ws_xdg_called; then
        ok "window: one click on Help opens help.pdf"
    else
        shot window-help
        not_ok "window: one click on Help opens help.pdf ($shots/window-help.png)"
    fi

    # F10 opens the File menu; Down reaches its first item and Return runs it
    # ("Merge txt file of google translation"): its chooser appears.
    focus_main
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    xdotool key F10
    if wait_for 5 menu_opened 18; then
        shot window-f10
        ok "window: F10 opens the File menu ($shots/window-f10.png)"
        xdotool key Down Return
        if focus_dialog "Select google translation File"; then
            ok "window: F10, Down and Return run the first item of the File menu"
            xdotool key Escape
            wait_for 10 window_gone "Select google translation File"
            if wait_for 5 has_focus; then ok "window: the main window has the focus after a chooser is cancelled"
            else shot window-focus-chooser; not_ok "window: the main window has the focus after a chooser is cancelled ($shots/window-focus-chooser.png)"; fi
        else
            shot window-f10-return
            not_ok "window: F10, Down and Return run the first item of the File menu ($shots/window-f10-return.png)"
            xdotool key Escape
        fi
    else
        shot window-f10
        not_ok "window: F10 opens the File menu ($shots/window-f10.png)"
    fi

    # File > Open language file (.tr): fourth item from the end.
    menu_pick 18 Up Up Up Up Return
    if ! focus_dialog "Open" || ! choose_file "Open" 0 "filter-rows.tr"; then
        not_ok "window: the fixture opens"
        return 1
    fi
    if wait_for 5 has_focus; then ok "window: the main window has the focus after the Open chooser"
    else shot window-focus-open; not_ok "window: the main window has the focus after the Open chooser ($shots/window-focus-open.png)"; fi
    wait_for 5 main_settled
    shot window-opened
    grey=$(ws_darkest window-opened 60 14 8 31)
    check "window: the enabled grid's header text is black (darkest $grey)" test "$grey" -lt 60

    # File > Save language file (.tr) under a new name: the progress window
    # shows its text during the second's pause, then the focus comes back.
    menu_pick 18 Up Up Up Return
    if focus_dialog "Save Language file .*" && choose_file "Save Language file .*" 3 "-saved.tr"; then
        if wait_for 3 ws_progress_painted; then
            ok "window: the progress window shows \"Saving '...'\" while it is open ($shots/progress.png)"
        else
            not_ok "window: the progress window shows \"Saving '...'\" while it is open ($shots/progress.png)"
        fi
        wait_for 5 window_gone 'Working\.\.\.'
        if wait_for 5 has_focus; then ok "window: the main window has the focus after the progress window"
        else shot window-focus-progress; not_ok "window: the main window has the focus after the progress window ($shots/window-focus-progress.png)"; fi
    else
        not_ok "window: the Save chooser saves"
    fi

    # The filter bar: open, "keep" and Enter, then Tab to the close button and
    # the space bar close it: every row shows again.
    focus_main
    click_at $((win_w - 5 - 13)) $((win_h - 1 - 13))
    xdotool type --delay 20 "keep"
    xdotool key Return
    if wait_for 10 fb_rows_shown 2 window-filter-run; then
        xdotool key Tab space
        check "window: Tab reaches the filter's close button, whose space bar closes the bar ($shots/window-filter-tab.png)" \
            wait_for 10 fb_rows_shown 6 window-filter-tab
    else
        not_ok "window: the filter runs ($shots/window-filter-run.png)"
    fi

    # The File menu of this program starts with an item; remembered for the copy below.
    focus_main
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    click_at 18 10
    wait_for 5 menu_opened 18
    shot menu-window-file
    local plain_lines
    plain_lines=$(ws_lines_above_text menu-window-file "100x40+$((win_x + 30))+$((win_y + 21))")
    xdotool key Escape
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=

    # The program without machine translation: its File menu begins with a
    # separator, one line more above the first text than in the menu above.
    mkdir -p "$tmp/plus"
    cp "$binary" "$tmp/plus/lexquillplus"
    pushd "$tmp/plus" >/dev/null && binary=$tmp/plus/lexquillplus start_app && popd >/dev/null
    if ! wait_app_window "$title" || ! read_geometry; then
        not_ok "window: lexquillplus starts"
        return 1
    fi
    focus_main
    wait_for 5 main_settled
    click_at 18 10
    wait_for 5 menu_opened 18
    shot menu-plus-file
    local plus_lines
    plus_lines=$(ws_lines_above_text menu-plus-file "100x40+$((win_x + 30))+$((win_y + 21))")
    check "window: lexquillplus's File menu begins with a separator (lines above the text: $plus_lines, with an item first: $plain_lines; $shots/menu-plus-file.png)" \
        test "$plus_lines" -gt "$plain_lines"
    xdotool key Escape

    # With Advanced switched off (the first Options item) and no file open,
    # the Edit menu is empty: no blank box opens below its title.
    menu_pick 110 Down Return
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    wait_for 5 main_settled
    shot plus-start
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    click_at 58 10
    wait_for 2 menu_opened 58
    shot plus-edit
    local changed
    changed=$(pixels_changed plus-start plus-edit "200x60+$((win_x + 40))+$((win_y + 26))")
    check "window: the empty Edit menu shows no blank box ($changed pixels changed, $shots/plus-edit.png)" test "$changed" -lt 200
    xdotool key Escape
    wait_for 5 main_settled

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
