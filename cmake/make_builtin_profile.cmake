# Writes builtin.cfg, every key of the engine profile at its built-in value, with the engine's own
# SAVE PROFILE (run by the build as `cmake -P`), so the file cannot drift from the program's
# table of keys. Arguments: ENGINE, OUTPUT, WORK.
#
# The work folder holds an empty start-up profile: the engine then reads no value of the tuned
# start-up profile beside the executable, and every value stays the built-in one.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/Ravenmoor.cfg" "")
file(WRITE "${WORK}/builtin.cfg"
     "; Ravenmoor engine profile: the built-in value of every key (load profile builtin.cfg)\n")
file(WRITE "${WORK}/input.txt" "")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env RAVENMOOR_HOME=${WORK} ${ENGINE} "save profile builtin.cfg" quit
  INPUT_FILE "${WORK}/input.txt"
  OUTPUT_FILE "${WORK}/save.log"
  RESULT_VARIABLE ran)
file(READ "${WORK}/builtin.cfg" written)
if(NOT ran EQUAL 0 OR NOT written MATCHES "\n\\[VERSION\\]\n")
  message(FATAL_ERROR "SAVE PROFILE did not write builtin.cfg; see ${WORK}/save.log")
endif()
file(COPY_FILE "${WORK}/builtin.cfg" "${OUTPUT}")
file(REMOVE_RECURSE "${WORK}")
