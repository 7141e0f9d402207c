# Installs the build into PREFIX and checks what the desktop's menu and the manual need.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch folder> -P installcheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${rc}")
endif()

include(GNUInstallDirs)
set(entry "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/statorium.desktop")
set(icon "${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/statorium.svg")
set(mime "${PREFIX}/${CMAKE_INSTALL_DATADIR}/mime/packages/statorium.xml")
set(examples "${PREFIX}/${CMAKE_INSTALL_DATADIR}/statorium/examples")
foreach(path "${PREFIX}/${CMAKE_INSTALL_BINDIR}/statorium"
             "${examples}/diameters.txt" "${examples}/body-north.csv" "${examples}/field-trial.csv"
             "${PREFIX}/${CMAKE_INSTALL_BINDIR}/statorium-cli" "${entry}" "${icon}" "${mime}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The example data is the manual's list of files, and nothing else.
file(GLOB shipped RELATIVE "${examples}" "${examples}/*")
list(SORT shipped)
set(documented body-north.csv body-south.csv body-towns.csv diameters.txt field-trial.csv lifetimes.txt
    line-a.txt line-b.txt line-c.txt waiting-times.txt)
if(NOT shipped STREQUAL documented)
  message(FATAL_ERROR "the examples installed are \"${shipped}\", not \"${documented}\"")
endif()

# The entry must start the installed program with the file it is given, name the installed
# icon and the types of the files the program opens.
file(STRINGS "${entry}" lines)
foreach(required "[Desktop Entry]" "Type=Application" "Exec=statorium %f" "Icon=statorium"
                 "MimeType=text/csv;text/plain;application/x-statorium-statobject;application/x-spss-sav;application/x-spss-por;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;application/vnd.oasis.opendocument.spreadsheet;")
  list(FIND lines "${required}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line \"${required}\"")
  endif()
endforeach()
file(READ "${mime}" types)
if(NOT types MATCHES "type=\"application/x-statorium-statobject\"" OR
   NOT types MATCHES "pattern=\"\\*\\.sta\"")
  message(FATAL_ERROR "the statobject type is not declared for *.sta")
endif()
file(READ "${icon}" svg LIMIT 4096)
if(NOT svg MATCHES "<svg")
  message(FATAL_ERROR "the icon is not an SVG picture")
endif()
file(REMOVE_RECURSE "${PREFIX}")
