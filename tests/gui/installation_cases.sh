# The window during and after an installation, sourced by window_test.sh
# inside its display once the window is open with every offered row ticked
# (drive, main_log, fail, until_true, rows_count, class, shots and name come
# from there).
#
#   finish   the Ethernet driver (DONE) and the Bluetooth driver (meant to fail),
#            with the list scrolled away from them: the row being installed comes
#            into sight, the end statuses are drawn readably in their cells; the
#            restart question answered No ends the run
#   escape   the arrow button keeps the list's border; Escape while an item
#            installs ends the run at once, without a question
#   rescan   the Windows update, which asks for a rescan: afterwards the window
#            is idle again; Alt+F4 ends the run

row_of() { drive rows "$class" | awk -F '\t' -v title="$1" '$2 == title { print NR - 1; exit }'; }
status_of() { drive rows "$class" | awk -F '\t' -v row="$1" 'NR - 1 == row { print $4 }'; }
# Ticks exactly the given rows; the count then shows how many they are.
tick_only() {
  local row=0 line want
  while IFS= read -r line; do
    case " $* " in *" $row "*) want=x ;; *) want=- ;; esac
    [ "${line:0:1}" = "$want" ] || drive tick "$class" "$row"
    row=$((row + 1))
  done < <(drive rows "$class")
  [ "$(drive text "$class" 1023)" = "$#" ] || fail "$(drive text "$class" 1023) rows ticked, not $#"
}
# The main log holds the text (the program's state, not a time).
log_shows() { main_log | grep -qF -- "$1"; }
install_ticked() {
  drive click "$class" 1000
  local question
  question=$(drive answer 30 yes) || fail "INSTALL asked nothing"
  case "$question" in *"Start now?"*) ;; *) fail "INSTALL asked '$question'" ;; esac
}
quit_logged() {
  main_log | grep -qF '[MyPostQuitMessage] SetUAC on done!' || fail "the end of the run does not log UAC switched on"
}

case "$mode" in
  finish)
    ethernet=$(row_of "Gigabit Ethernet Driver")
    bluetooth=$(row_of "Bluetooth Driver")
    [ -n "$ethernet" ] && [ -n "$bluetooth" ] || fail "the Ethernet or the Bluetooth driver is not offered: $(drive rows "$class")"
    tick_only "$ethernet" "$bluetooth"
    # The user looks at the end of the list.
    drive scroll "$class" $(($(rows_count) - 1))
    ! drive insight "$class" "$ethernet" || fail "the list shows every row: none is out of sight"
    install_ticked
    until_true 300 log_shows "[FirstThreadProc] Item_3 - sSlientInstallCmd" || fail "the Ethernet driver was never installed"
    drive insight "$class" "$ethernet" || fail "the row being installed ($ethernet) is out of sight"
    question=$(drive box 600) || fail "no restart question after the installation"
    case "$question" in *"Restart"*) ;; *) fail "the installation ended with '$question'" ;; esac
    [ "$(status_of "$ethernet")" = DONE ] || fail "the Ethernet driver ended as '$(status_of "$ethernet")'"
    [ "$(status_of "$bluetooth")" = FAILED ] || fail "the Bluetooth driver ended as '$(status_of "$bluetooth")'"
    # The end statuses are drawn in a colour that stands out from the cell.
    for row in "$ethernet" "$bluetooth"; do
      drive scroll "$class" "$row"
      ink=$(drive ink "$class" "$row" 2) || fail "the status cell of row $row cannot be read"
      [ "$ink" -ge 20 ] || fail "the status '$(status_of "$row")' of row $row is not seen: $ink pixels stand out"
    done
    /usr/bin/import -window root "$shots/$name.png"
    # The window alone, as far as the screen shows it (the README's picture).
    read -r x y w h <<< "$rect"
    convert "$shots/$name.png" -crop "${w}x${h}+${x}+${y}" +repage "$shots/$name-window.png"
    drive answer 30 no >/dev/null || fail "the restart question could not be answered"
    drive gone "$class" 60 || fail "No to the restart question did not end the program"
    quit_logged
    echo "ok ($name): DONE and FAILED drawn readably, the running row brought into sight"
    ;;
  escape)
    # The arrow redraws the skin over the whole window; the list keeps its border.
    drive frame "$class" 1025 30 >/dev/null || fail "the list has no border to begin with"
    drive click "$class" 1008
    catalogs_hidden() { case "$(drive control "$class" 1009)" in *hidden*) return 0 ;; esac; return 1; }
    until_true 30 catalogs_hidden || fail "the arrow did not hide the catalog buttons"
    edge=$(drive frame "$class" 1025 30) || fail "the arrow's redraw of the skin wiped the list's border ($edge)"
    # The arrow showed the applications; SELECT ALL lists everything again.
    drive click "$class" 1003
    until_true 30 eval '[ "$(rows_count)" -eq "$offered" ]' || fail "SELECT ALL lists $(rows_count) of $offered"
    bluetooth=$(row_of "Bluetooth Driver")
    [ -n "$bluetooth" ] || fail "the Bluetooth driver is not offered: $(drive rows "$class")"
    tick_only "$bluetooth"
    install_ticked
    until_true 300 log_shows "[FirstThreadProc] Item_14 - sSlientInstallCmd" || fail "the Bluetooth driver was never installed"
    # The window is active, but no control has the focus: INSTALL had it.
    xdotool key Escape
    drive gone "$class" 60 || fail "Escape during the installation did not end the program"
    ! drive box 0 >/dev/null || fail "Escape asked a question"
    quit_logged
    echo "ok ($name): the list's border kept; Escape ended the installation at once"
    ;;
  rescan)
    update=$(row_of "Update for Windows 7 (KB2533623)")
    [ -n "$update" ] || fail "the Windows update is not offered"
    tick_only "$update"
    fills() { main_log | grep -c '\[PutCtrlListItemIntoList\] PutCtrlListItemIntoList function' || true; }
    before=$(fills)
    install_ticked
    until_true 600 log_shows "[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!" || fail "the installation did not complete"
    # INSTALL fills the list once; the rescan fills it again, and INSTALL
    # takes a choice again.
    install_usable() { [ "$(fills)" -ge $((before + 2)) ] && case "$(drive control "$class" 1000)" in *" visible enabled") ;; *) false ;; esac; }
    until_true 60 install_usable || fail "after the rescan INSTALL is $(drive control "$class" 1000) ($(($(fills) - before)) fills)"
    for id in 1000 1003 1004 1005 1008 1009; do
      case "$(drive control "$class" "$id")" in
        *" visible enabled") ;;
        *) fail "after the rescan control $id is $(drive control "$class" "$id")" ;;
      esac
    done
    case "$(drive control "$class" 1029)" in *hidden*) ;; *) fail "after the rescan the progress bar is still shown" ;; esac
    ! drive box 0 >/dev/null || fail "the rescan asked '$(drive box 0)'"
    # Alt+F4 ends the run as Escape does, and logs the same end.
    xdotool key alt+F4
    drive gone "$class" 60 || fail "Alt+F4 did not end the program"
    quit_logged
    echo "ok ($name): idle again after the rescan; Alt+F4 ended the run"
    ;;
esac
