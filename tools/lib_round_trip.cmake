# Dumps LIBRARY with TOOL, builds the dump again and compares the two files
# byte for byte. Run as: cmake -DTOOL=… -DLIBRARY=… -DWORK=… -P this file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} lib dump ${LIBRARY} OUTPUT_FILE ${WORK}/dump.scr
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lib dump ${LIBRARY} failed: ${result}")
endif()
execute_process(COMMAND ${TOOL} lib build ${WORK}/dump.scr -o ${WORK}/rebuilt.lib
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lib build of the dump failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${LIBRARY} ${WORK}/rebuilt.lib
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${LIBRARY}: dump and build do not reproduce the library")
endif()
