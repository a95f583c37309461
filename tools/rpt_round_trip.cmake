# Dumps FORM with TOOL, builds the dump again and compares the two files
# byte for byte. Run as: cmake -DTOOL=… -DFORM=… -DWORK=… -P this file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} rpt dump ${FORM} -o ${WORK}/dump.rps RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rpt dump ${FORM} failed: ${result}")
endif()
execute_process(COMMAND ${TOOL} rpt build ${WORK}/dump.rps -o ${WORK}/rebuilt.lst
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rpt build of the dump failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FORM} ${WORK}/rebuilt.lst
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FORM}: dump and build do not reproduce the form")
endif()
