# cmake -DENGINE=<engine folder> -DBINARY=<scratch folder> -DGENERATOR=<generator> -P Check.cmake
# Configures the embedding project, then compiles its one source against the engine's headers
# (the engine itself is not built: its targets, packages and include root are what is checked).
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${BINARY} -G ${GENERATOR}
                        -DSKY_ENGINE_DIR=${ENGINE} RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the engine did not configure as a subproject")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target embedded_headers
                RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "a source of the embedding project does not compile against the engine's headers")
endif()
