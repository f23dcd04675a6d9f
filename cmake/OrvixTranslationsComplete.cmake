# Fails unless every translation in TRANSLATIONS has a finished translation (not missing, empty or
# fuzzy) of every text of the message template TEMPLATE, and passes msgfmt's checks (placeholders
# as in the original, plural forms as the header declares). Texts the template no longer has are
# allowed: they do no harm, and a translation may run ahead of the source.
if(NOT TRANSLATIONS)
  message(FATAL_ERROR "no translations found")
endif()
set(failed FALSE)
foreach(translation IN LISTS TRANSLATIONS)
  execute_process(COMMAND "${MSGCMP}" "${translation}" "${TEMPLATE}"
                  RESULT_VARIABLE status ERROR_VARIABLE missing)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${translation} lacks translations of the template:\n${missing}")
    set(failed TRUE)
  endif()
  execute_process(COMMAND "${MSGFMT}" --check --statistics -o /dev/null "${translation}"
                  RESULT_VARIABLE status ERROR_VARIABLE statistics)
  if(NOT status EQUAL 0 OR statistics MATCHES "fuzzy|untranslated")
    message(SEND_ERROR "${translation}: ${statistics}")
    set(failed TRUE)
  endif()
  message(STATUS "${translation}: ${statistics}")
endforeach()
if(failed)
  message(FATAL_ERROR "incomplete translations")
endif()
