# The save chooser's name field end to end, sourced by run_gui_tests.sh after
# find_replace_scenario.sh (uses the helpers of gui_lib.sh; its own are named fc_...):
# a file is opened, File > Save language file (.tr) shows the chooser, the
# proposed name is selected with Ctrl+A and a new name typed over it, and the
# file is saved under exactly that name in the chooser's folder (the program
# itself runs from another folder). Then the name field is cleared and a name
# in a sub-folder typed.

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

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
