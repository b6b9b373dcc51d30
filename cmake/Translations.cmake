# Translations: every library has its own .ts file per language under
# translations/ (LAYER_LANG.ts), so texts are translated where they are
# written. lrelease compiles them into the library's resources at
# :/i18n/LAYER_LANG.qm; core/Translations loads whatever is there for the
# language the locale asks for.
#
#   cmake --build --preset default --target update_translations
#
# brings the .ts files up to date with the sources (new texts appear as
# unfinished, texts gone are dropped). The test translations_LAYER (ctest)
# checks that no .ts file has an unfinished or obsolete entry
# (cmake/CheckTranslations.cmake): a text added without its translations
# fails the test suite, not the build, so a packager's build of a release
# never stops on one.
#
# -DKESTRUNE_TRANSLATIONS=OFF builds English only, without Qt's Linguist tools.

option(KESTRUNE_TRANSLATIONS "Build the Chinese translations (needs Qt's Linguist tools)" ON)
if(KESTRUNE_TRANSLATIONS)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
endif()

set(KESTRUNE_LANGUAGES zh_TW zh_CN)

# Without locations a .ts file changes only when a text does, not when a
# line moves.
set(KESTRUNE_LUPDATE_OPTIONS -locations none)

function(kestrune_add_translations target layer)
  # The headers are sources too, so that lupdate and the check read the
  # texts written there.
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.h
                                      ${PROJECT_SOURCE_DIR}/src/${layer}/*/*.h)
  target_sources(${target} PRIVATE ${headers})
  if(NOT KESTRUNE_TRANSLATIONS)
    return()
  endif()
  set(ts_files)
  foreach(lang IN LISTS KESTRUNE_LANGUAGES)
    list(APPEND ts_files ${PROJECT_SOURCE_DIR}/translations/${layer}_${lang}.ts)
  endforeach()
  qt_add_translations(${target}
    TS_FILES ${ts_files}
    RESOURCE_PREFIX /i18n
    LUPDATE_OPTIONS ${KESTRUNE_LUPDATE_OPTIONS} -no-obsolete
    LRELEASE_OPTIONS -silent)

  if(NOT KESTRUNE_BUILD_TESTS)
    return()
  endif()
  # lupdate runs on a copy: the check never changes the sources.
  set(source_list ${CMAKE_CURRENT_BINARY_DIR}/.lupdate/${target}_sources.txt)
  file(GENERATE OUTPUT ${source_list}
    CONTENT "$<JOIN:$<TARGET_PROPERTY:${target},SOURCES>,\n>\n")
  add_test(NAME translations_${layer}
    COMMAND ${CMAKE_COMMAND}
            -DLUPDATE=$<TARGET_FILE:Qt6::lupdate>
            -DSOURCE_LIST=${source_list}
            -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -DINCLUDE_DIR=${PROJECT_SOURCE_DIR}/src
            "-DTS_FILES=${ts_files}"
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/.lupdate/${target}_check
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake)
endfunction()
