# kestrunectl end to end: one CTest test per group of cli_e2e.sh, each on a
# scratch copy of tests/fixtures/cli, always on the simulated bus. The
# printer groups reach a pseudo-terminal or a loopback port held by
# kestrune_printer_peer.
set(KESTRUNECTL_E2E_GROUPS list show open_trace status add set usage command_line strict wait_close signal
    verify cycle json log cycle_signal codepage config_folder printer_sim printer_pty printer_tcp serial_sim serial_pty scan language locale)
foreach(group IN LISTS KESTRUNECTL_E2E_GROUPS)
  add_test(NAME cli_${group}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli_e2e.sh ${group}
            $<TARGET_FILE:kestrunectl> ${CMAKE_SOURCE_DIR}/tests/fixtures/cli
            $<TARGET_FILE:kestrune_printer_peer>)
  set_tests_properties(cli_${group} PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
endforeach()
# The drawer checks wait in real time and read JSON with python3, as the
# language group does: more room on a busy machine.
set_tests_properties(cli_signal cli_verify cli_cycle cli_json cli_log cli_cycle_signal cli_language PROPERTIES TIMEOUT 180)
# Two kestrunectl processes at once on one port bus (its lock file in the
# folder KESTRUNE_LOCK_DIR names): one waits, bounded, for the other; a user
# outside the folder's group is refused at once.
add_test(NAME cli_port_lock COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli_port_lock.sh $<TARGET_FILE:kestrunectl>)
set_tests_properties(cli_port_lock PROPERTIES TIMEOUT 120)
# Two kestrunectl processes adding (or renaming to) one name at once, round
# after round: exactly one succeeds each time.
add_test(NAME cli_one_name COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli_one_name.sh $<TARGET_FILE:kestrunectl>)
set_tests_properties(cli_one_name PROPERTIES TIMEOUT 120)
