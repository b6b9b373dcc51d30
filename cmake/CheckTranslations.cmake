# Runs lupdate over a library's sources into copies of its .ts files and
# fails when any copy has an unfinished, obsolete or vanished entry: a text
# that is new, changed or gone since the translations were last brought up to
# date (cmake/Translations.cmake).
#
# -DLUPDATE= -DSOURCE_LIST= -DSOURCE_DIR= -DINCLUDE_DIR= -DTS_FILES= -DWORK_DIR=

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(STRINGS ${SOURCE_LIST} sources)
set(absolute_sources)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "\\.(cpp|h)$")
    continue()
  endif()
  if(NOT IS_ABSOLUTE ${source})
    set(source ${SOURCE_DIR}/${source})
  endif()
  # Files the build generates (moc's) hold no texts of ours and may not
  # exist yet when this runs.
  if(source MATCHES "_autogen/")
    continue()
  endif()
  list(APPEND absolute_sources ${source})
endforeach()

set(problems "")
set(copies)
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name ${ts} NAME)
  if(NOT EXISTS ${ts})
    string(APPEND problems "  ${name}: missing\n")
    continue()
  endif()
  file(COPY ${ts} DESTINATION ${WORK_DIR})
  list(APPEND copies ${WORK_DIR}/${name})
endforeach()

# One run for every language of the library.
if(copies)
  execute_process(
    COMMAND ${LUPDATE} -silent -locations none -I ${INCLUDE_DIR} ${absolute_sources} -ts ${copies}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${copies}:\n${output}")
  endif()
endif()

foreach(copy IN LISTS copies)
  get_filename_component(name ${copy} NAME)
  file(READ ${copy} content)
  # A list item must not hold a ';' (entities such as &quot; do).
  string(REPLACE ";" "@semicolon@" content "${content}")
  # One entry per <message>; report the source text of each bad one.
  string(REGEX MATCHALL "<message[^>]*>[^<]*<source>[^<]*</source>[^<]*(<[a-z]+[^>]*>[^<]*</[a-z]+>[^<]*)*<translation type=\"(unfinished|obsolete|vanished)\"" bad "${content}")
  foreach(entry IN LISTS bad)
    string(REGEX MATCH "<source>([^<]*)</source>" _ "${entry}")
    string(REPLACE "@semicolon@" ";" text "${CMAKE_MATCH_1}")
    string(REGEX MATCH "type=\"([a-z]+)\"$" _ "${entry}")
    string(APPEND problems "  ${name}: ${CMAKE_MATCH_1}: ${text}\n")
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR
    "Translations are not complete:\n${problems}"
    "Bring them up to date with 'cmake --build --preset default --target update_translations', "
    "translate the entries marked unfinished in translations/*.ts (and drop the obsolete ones), "
    "then run this test again. CONTRIBUTING.md says how.")
endif()
