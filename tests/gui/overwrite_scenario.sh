# Saving over a file the chooser did not name, sourced by run_gui_tests.sh after
# chooser_scenario.sh (uses its fc_ helpers and gui_lib.sh; its own are named
# ow_...): DE-DE.tr is opened, and DE-DE.UTF-8 (the form the status bar shows)
# typed in the save chooser. The program writes the name with .tr forced,
# DE-DE.tr, which exists: it asks first, and No leaves the file's bytes as they
# were and writes nothing else.

# Presses No in the focused question: Escape answers No in both programs.
ow_answer_no() { xdotool key Escape; }

# The files in folder $1, by name, on one line.
ow_files() { (cd "$1" && ls -A | tr '\n' ' '); }

scenario_overwrite() {
    local work=$tmp/overwrite
    mkdir -p "$work"
    cp "$fc_fixtures/find-replace-saved.tr" "$work/DE-DE.tr"
    if ! start_copy "$work" ""; then
        not_ok "overwrite: the main window appears"
        return 1
    fi
    menu_pick 18 Up Up Up Up Return  # File > Open language file (.tr)
    if ! focus_dialog "Open"; then
        not_ok "overwrite: the Open chooser appears"
        return 1
    fi
    check "overwrite: DE-DE.tr is opened" choose_file "Open" 0 "DE-DE.tr"

    fc_save_as "DE-DE.UTF-8" "" overwrite-typed
    if focus_dialog mylexquillplus; then
        shot overwrite-question
        ok "overwrite: saving DE-DE.UTF-8 as DE-DE.tr asks first ($shots/overwrite-question.png)"
        ow_answer_no
        check "overwrite: No closes the question" wait_for 10 window_gone mylexquillplus
    else
        shot overwrite-question
        not_ok "overwrite: saving DE-DE.UTF-8 as DE-DE.tr asks first ($shots/overwrite-question.png)"
    fi
    wait_for 5 main_settled
    shot overwrite-after-no
    check "overwrite: after No, DE-DE.tr holds its old bytes" \
        cmp -s "$work/DE-DE.tr" "$fc_fixtures/find-replace-saved.tr"
    check "overwrite: after No, nothing else was written (is: $(ow_files "$work"))" \
        test "$(ow_files "$work")" = "DE-DE.tr mylexquillplus "

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
