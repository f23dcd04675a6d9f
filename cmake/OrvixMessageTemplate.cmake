# Writes the message template OUTPUT from the marked texts of SOURCES (paths relative to the
# working folder), with xgettext XGETTEXT. The result depends on the sources alone: the creation
# date xgettext stamps is dropped, and an unchanged template is not rewritten, so nothing that
# depends on it rebuilds.
set(fresh "${OUTPUT}.new")
execute_process(
  COMMAND "${XGETTEXT}" --language=C++ --from-code=UTF-8 --keyword= --keyword=tr
          --keyword=trLater --keyword=localized --add-comments=TRANSLATORS: --add-location=file
          --sort-by-file --package-name=Orvix --msgid-bugs-address=${BUGS_ADDRESS} --output=${fresh} ${SOURCES}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${status})")
endif()
file(READ "${fresh}" text)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" text "${text}")
file(WRITE "${fresh}" "${text}")
file(COPY_FILE "${fresh}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${fresh}")
