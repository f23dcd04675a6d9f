# Translations. Every interface text is marked in the source (platform/localization.h: `tr`,
# `trLater`, `localized`); the build extracts them into the message template
# <build>/po/orvix.pot, compiles each po/<language>.po into
# <language>/LC_MESSAGES/orvix.mo below the staged locale folder, and installs those catalogues
# below the prefix's locale folder (see OrvixRuntimeData.cmake). `orvix_po_update` merges the current template into every
# po/<language>.po; the test Translations.CompleteForTemplate fails while one lacks a text.
find_program(XGETTEXT xgettext)
find_program(MSGFMT msgfmt)
find_program(MSGMERGE msgmerge)
find_program(MSGCMP msgcmp)
if(NOT XGETTEXT OR NOT MSGFMT OR NOT MSGMERGE OR NOT MSGCMP)
  message(FATAL_ERROR "gettext (xgettext, msgfmt, msgmerge, msgcmp) is needed to build the "
                      "translations")
endif()

set(ORVIX_MESSAGE_TEMPLATE "${CMAKE_BINARY_DIR}/po/orvix.pot")
file(GLOB_RECURSE marked_sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
     "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
list(SORT marked_sources)
add_custom_command(OUTPUT "${ORVIX_MESSAGE_TEMPLATE}"
  COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DOUTPUT=${ORVIX_MESSAGE_TEMPLATE}
          "-DSOURCES=${marked_sources}" "-DBUGS_ADDRESS=${ORVIX_WEB_ORIGIN}/support" -P "${CMAKE_SOURCE_DIR}/cmake/OrvixMessageTemplate.cmake"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
  DEPENDS ${marked_sources} "${CMAKE_SOURCE_DIR}/cmake/OrvixMessageTemplate.cmake"
  COMMENT "Extracting the interface texts into the message template"
  VERBATIM)
add_custom_target(orvix_message_template ALL DEPENDS "${ORVIX_MESSAGE_TEMPLATE}")

file(GLOB translations CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
set(catalogues)
foreach(translation IN LISTS translations)
  get_filename_component(language "${translation}" NAME_WE)
  set(catalogue "${ORVIX_STAGED_LOCALEDIR}/${language}/LC_MESSAGES/orvix.mo")
  add_custom_command(OUTPUT "${catalogue}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVIX_STAGED_LOCALEDIR}/${language}/LC_MESSAGES"
    COMMAND ${MSGFMT} --check -o "${catalogue}" "${translation}"
    DEPENDS "${translation}" VERBATIM)
  install(FILES "${catalogue}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
  list(APPEND catalogues "${catalogue}")
endforeach()
add_custom_target(orvix_catalogues ALL DEPENDS ${catalogues})

# Brings every translation up to the template: new texts come in untranslated, changed ones fuzzy.
set(merges)
foreach(translation IN LISTS translations)
  list(APPEND merges COMMAND ${MSGMERGE} --quiet --update --backup=none --add-location=file
       --sort-by-file "${translation}" "${ORVIX_MESSAGE_TEMPLATE}")
endforeach()
add_custom_target(orvix_po_update ${merges} DEPENDS "${ORVIX_MESSAGE_TEMPLATE}" VERBATIM)

enable_testing()
add_test(NAME Translations.CompleteForTemplate
         COMMAND ${CMAKE_COMMAND} -DMSGCMP=${MSGCMP} -DMSGFMT=${MSGFMT}
                 -DTEMPLATE=${ORVIX_MESSAGE_TEMPLATE} "-DTRANSLATIONS=${translations}"
                 -P "${CMAKE_SOURCE_DIR}/cmake/OrvixTranslationsComplete.cmake")
set_tests_properties(Translations.CompleteForTemplate PROPERTIES LABELS translations)
