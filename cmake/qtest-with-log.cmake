# Runs a Qt test program through the cross build's emulator (Wine) with its
# log written to a file, then prints the log: under Wine, Qt's test library
# sends what it would print to the debugger's output, not to the standard
# output that CTest reads.
#   cmake -DEMULATOR=wine -DPROGRAM=tst_x.exe -DLOG=tst_x.txt -P qtest-with-log.cmake
file(REMOVE ${LOG})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${LOG},txt RESULT_VARIABLE status)
if(EXISTS ${LOG})
    file(READ ${LOG} text)
    message("${text}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
