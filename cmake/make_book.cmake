# Makes the default opening book with the engine's own CREATEBOOK (run by the build as
# `cmake -P`): the TCEC games are unpacked with xz into a temporary program folder, the engine
# reads them there, and the book is copied to OUTPUT. Arguments: ENGINE, GAMES, OUTPUT, WORK.
#
# The filters: the first 30 half-moves of every game; a move enters the book only when it was
# played in at least 4 games in its position and scored at least 51% for White or 40% for Black
# (the points of each game count: 2 a win, 1 a draw), so rare and losing moves of TCEC's forced
# opening lines stay out.
set(HALF_MOVES 30)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND xz -dc "${GAMES}" OUTPUT_FILE "${WORK}/tcec.pgn" RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${GAMES} with xz (scripts/install-deps.sh installs xz-utils)")
endif()
file(WRITE "${WORK}/Ravenmoor.cfg" "[CREATE BOOK]\nMinGames=4\nMinWPercent=51\nMinBPercent=40\n")
file(WRITE "${WORK}/commands.txt" "createbook tcec.pgn ${HALF_MOVES}\nquit\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env RAVENMOOR_HOME=${WORK} ${ENGINE}
  INPUT_FILE "${WORK}/commands.txt"
  OUTPUT_FILE "${WORK}/createbook.log"
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0 OR NOT EXISTS "${WORK}/tcec${HALF_MOVES}.hbk")
  message(FATAL_ERROR "CREATEBOOK did not make the default book; see ${WORK}/createbook.log")
endif()
file(READ "${WORK}/createbook.log" log)
string(REGEX MATCH "[0-9]+ total moves written to new book file" written "${log}")
message(STATUS "default opening book: ${written}")
file(COPY_FILE "${WORK}/tcec${HALF_MOVES}.hbk" "${OUTPUT}")
file(REMOVE_RECURSE "${WORK}")
