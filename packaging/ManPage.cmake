# cmake -DPROGRAM=EXE -DNAME=name -DSUMMARY=text -DVERSION=v -DOUTPUT=file.1 -P ManPage.cmake
# A short man page made from the program's own --help text.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
# roff: backslashes doubled, a leading dot or quote escaped, hyphens kept as hyphens.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REPLACE "-" "\\-" summary "${SUMMARY}")
file(WRITE ${OUTPUT}
".TH \"${NAME}\" 1 \"\" \"zp51 ${VERSION}\" \"zp51\"\n"
".SH NAME\n${NAME} \\- ${summary}\n"
".SH DESCRIPTION\n.nf\n${help}.fi\n"
".SH SEE ALSO\nThe zp51 README and docs folder, installed in the package's documentation.\n")
