# cmake -DINPUT=... -DOUTPUT=... -P gzip_file.cmake: compresses one file the way Debian wants
# it (best compression, no name or time stamp inside, so the bytes are reproducible).
execute_process(COMMAND gzip -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${INPUT}")
endif()
