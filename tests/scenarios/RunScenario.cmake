# Runs one scenario file through skyguard with a fresh folder for stored settings.
# -DSKYGUARD=program -DSCENARIO=file -DDATA_DIR=folder [-DRUNNER=program;arguments (node for the web build)]
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND ${RUNNER} "${SKYGUARD}" --headless --data-dir "${DATA_DIR}" --scenario "${SCENARIO}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCENARIO}: skyguard exited with ${rc}")
endif()
