# The save chooser's name field end to end, sourced by run_gui_tests.sh after
# find_replace_scenario.sh (uses the helpers of gui_lib.sh; its own are named fc_...):
# a file is opened, File > Save language file (.tr) shows the chooser, the
# proposed name is selected with Ctrl+A and a new name typed over it, and the
# file is saved under exactly that name in the chooser's folder (the program
# itself runs from another folder). Then the name field is cleared and a name
# in a sub-folder typed. Last, a name that does not exist is typed in the Open
# chooser: the program asks whether to continue; No returns to the chooser, Yes
# opens an empty grid named after the file, which saves as an empty file.

fc_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# In the focused chooser titled $1: selects the whole name field, types $2 over
# it (or clears the field when $2 is empty and types $3) and presses Return
# until the chooser goes.
fc_type_name() {
    xdotool key ctrl+a
    if [ -z "$2" ]; then
        xdotool key BackSpace
        xdotool type --delay 30 -- "$3"
    else
        xdotool type --delay 30 -- "$2"
    fi
    return_until_gone "$1"
}

# True when the saved file $1 holds the fixture's entries under the language
# named after the file (the first line of a saved file).
fc_saved_as_expected() {
    local name=$(basename "$1" .tr)
    cmp -s "$1" <(echo "LANGUAGE \"$name\";"; tail -n +2 "$fc_fixtures/find-replace-saved.tr")
}

# Saves through File > Save language file (.tr), typing the name as fc_type_name does.
fc_save_as() {
    local chooser_title="Save Language file .*"
    menu_pick 18 Up Up Up Return
    if ! focus_dialog "$chooser_title"; then
        not_ok "chooser: the Save chooser appears"
        return 1
    fi
    shot "chooser-$3"
    fc_type_name "$chooser_title" "$1" "$2"
}

# True when the header strip of the grid differs from the screenshot $1.
fc_header_changed() {
    import -window root "$tmp/header.png"
    (($(pixels_changed "$1" "$tmp/header" "${win_w}x22+$win_x+$((win_y + 27))") > 0))
}

# True when $1 is a saved language file without entries, named after the file.
fc_saved_empty() {
    [ "$(head -n1 "$1" 2>/dev/null)" = "LANGUAGE \"$(basename "$1" .tr)\";" ] && ! grep -q '^"' "$1"
}

# In the focused Open chooser holding a missing name, Return asks; $1 answers
# the question (Escape: No, Return: Yes). False when no question came.
fc_answer_missing() {
    xdotool key Return
    if ! focus_dialog mylexquillplus; then
        shot "chooser-missing-no-question"
        return 1
    fi
    shot "chooser-missing-question-$1"
    xdotool key "$1"
    wait_for 5 window_gone mylexquillplus
}

fc_open_missing() {
    menu_pick 18 Up Up Up Up Return
    cp "$tmp/settled.png" "$tmp/before-missing.png"  # the main window before the menu opened
    if ! focus_dialog "Open"; then
        not_ok "chooser: the Open chooser appears for a missing name"
        return 1
    fi
    # A path, as GTK's chooser takes a typed name only in its location field.
    xdotool type --delay 30 -- "$work/sub/missing.tr"
    check "chooser: a missing name asks whether to continue; No answers it" fc_answer_missing Escape
    check "chooser: after No the Open chooser is still open" focus_dialog "Open"
    shot chooser-missing-after-no
    check "chooser: Yes to the missing name closes the chooser" fc_answer_missing Return
    check "chooser: Yes leaves only the main window" wait_for 10 window_gone "Open"
    check "chooser: the header names the missing file" wait_for 5 fc_header_changed "$tmp/before-missing"
    shot chooser-missing-opened
    # The save proposes the missing file's name; the grid it writes holds no entries.
    menu_pick 18 Up Up Up Return
    if focus_dialog "Save Language file .*"; then
        shot chooser-missing-save
        return_until_gone "Save Language file .*"
    fi
    if wait_for 10 fc_saved_empty "$work/sub/missing.tr"; then
        ok "chooser: the empty grid saves as an empty missing.tr"
    else
        shot chooser-missing-not-saved
        not_ok "chooser: the empty grid saves as an empty missing.tr"
        find "$work" -name '*.tr' | sed 's/^/# /'
    fi

    # Saved again under the proposed name, the file now exists: the chooser asks first.
    menu_pick 18 Up Up Up Return
    focus_dialog "Save Language file .*" && xdotool key Return
    if focus_dialog mylexquillplus; then
        ok "chooser: saving over an existing file asks first"
        shot chooser-replace-question
        xdotool key Return  # Yes
    else
        shot chooser-replace-no-question
        not_ok "chooser: saving over an existing file asks first"
    fi
    check "chooser: Yes to replacing ends the chooser" wait_for 10 window_gone "Save Language file .*"
}

scenario_chooser() {
    local work=$tmp/chooser
    mkdir -p "$work/sub"
    cp "$fc_fixtures/find-replace-saved.tr" "$work/source.tr"
    # The working folder differs from the chooser's, so a name resolved against it goes astray.
    if ! start_copy "$work" "" "$tmp"; then
        not_ok "chooser: the main window appears"
        return 1
    fi

    # File > Open language file (.tr): fourth item from the end.
    menu_pick 18 Up Up Up Up Return
    if ! focus_dialog "Open"; then
        not_ok "chooser: the Open chooser appears"
        return 1
    fi
    check "chooser: the fixture is opened" choose_file "Open" 0 "source.tr"

    fc_save_as "typed-name.tr" "" select-all
    check "chooser: a name typed over the selected one is saved as typed, beside the opened file" \
        wait_for 10 fc_saved_as_expected "$work/typed-name.tr"

    fc_save_as "" "sub/cleared.tr" cleared
    check "chooser: a name typed into the cleared field is saved in the sub-folder" \
        wait_for 10 fc_saved_as_expected "$work/sub/cleared.tr"
    check "chooser: nothing else was written" test "$(find "$work" "$tmp" -maxdepth 1 -name '*.tr' | wc -l)" = 2

    fc_open_missing

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
