# Compiles the host's lifecycle and focus decisions on their own, with nothing
# of Android on the class path (they must stay plain Java), and plays them as
# a table (FocusAndLifecycleTable.java).
#
#   cmake -DJAVAC=... -DJAVA=... -DSOURCE=.../FocusAndLifecycle.java -DTABLE=... -DOUT=DIR -P FocusAndLifecycleTable.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${JAVAC}" --release 8 -Xlint:all -Xlint:-options -Werror -encoding UTF-8 -d "${OUT}"
                        "${SOURCE}" "${TABLE}"
                RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "the lifecycle and focus decisions do not compile as plain Java")
endif()
execute_process(COMMAND "${JAVA}" -cp "${OUT}" org.hiddenten.game.FocusAndLifecycleTable RESULT_VARIABLE ran)
file(REMOVE_RECURSE "${OUT}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "a row of the lifecycle and focus table fails")
endif()
