# The desktop entry with the game's full path in Exec, so a launcher starts it from a prefix
# that is not on PATH (~/.local, /opt/...). Written for the prefix the game is installed
# to, which `cmake --install --prefix` may change after configuring; the path is quoted
# and escaped as the desktop entry rules ask (a prefix may hold spaces).
#   carservice_desktop_entry(TEMPLATE OUT PROGRAM APP_ID)
function(carservice_desktop_entry template out program app_id)
  set(exec "${program}")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" exec "${exec}")
  endforeach()
  string(REPLACE "%" "%%" exec "${exec}")
  set(CARSERVICE_EXEC "\"${exec}\"")
  set(CARSERVICE_APP_ID "${app_id}")
  configure_file("${template}" "${out}" @ONLY)
endfunction()
