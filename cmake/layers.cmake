# The source folders in layers: each folder may include only the folders named on its line,
# so that a window folder never reaches the program's top (app/), the shared widgets never reach
# a window, and the core sees no other folder.
#
# Included by the top-level CMakeLists.txt, it checks the includes and the libraries' links at
# configure time; run as a script (cmake -DSOURCE_DIR=... -P layers.cmake) it checks the
# includes of the tree as it is, which the "layers" test does.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.21)
endif()

set(STATORIUM_LAYERS
  "core/base: core/base"
  "core/numeric: core/base core/numeric"
  "core/io: core/base core/numeric core/io"
  "core/model: core/base core/numeric core/io core/model"
  "core/stats: core/base core/numeric core/io core/model core/stats"
  "core/session: core"
  "charts: core charts"
  "cli: core cli"
  "widgets: core charts widgets"
  "dialogs: core charts widgets dialogs"
  "checks: core charts widgets dialogs checks"
  "analysis2d: core charts widgets dialogs analysis2d"
  "analysisnd: core charts widgets dialogs checks analysis2d analysisnd"
  "app: core charts widgets dialogs checks analysis2d analysisnd app"
)
# Every folder an include of the project can name.
set(STATORIUM_LAYER_FOLDERS core charts cli widgets dialogs checks analysis2d analysisnd app
                            tests bench)
# A layer may use a folder named on its line and every folder inside it ("core" is all of core/).

# Whether `path` (a folder or a file's path) lies in one of the folders `allowed`.
function(statorium_path_in path allowed result)
  set(inside FALSE)
  foreach(folder IN LISTS allowed)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}/" 0 ${length} start)
    if(start STREQUAL "${folder}/")
      set(inside TRUE)
    endif()
  endforeach()
  set(${result} ${inside} PARENT_SCOPE)
endfunction()

# Fails with a message naming every include of a folder its layer may not use, and every source
# of a layer folder's tree (core/) that lies in no layer.
function(statorium_check_includes source_dir)
  list(JOIN STATORIUM_LAYER_FOLDERS "|" any_folder)
  set(violations "")
  set(layer_folders "")
  foreach(line IN LISTS STATORIUM_LAYERS)
    string(REGEX MATCH "^([a-z0-9/]+): " _ "${line}")
    list(APPEND layer_folders "${CMAKE_MATCH_1}")
  endforeach()
  foreach(line IN LISTS STATORIUM_LAYERS)
    string(REGEX MATCH "^([a-z0-9/]+): (.*)$" _ "${line}")
    set(folder "${CMAKE_MATCH_1}")
    set(allowed_text "${CMAKE_MATCH_2}")
    string(REPLACE " " ";" allowed "${allowed_text}")
    file(GLOB_RECURSE sources "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${any_folder})/")
      foreach(include IN LISTS includes)
        string(REGEX MATCH "\"([^\"]+)\"" _ "${include}")
        statorium_path_in("${CMAKE_MATCH_1}" "${allowed}" inside)
        if(NOT inside)
          file(RELATIVE_PATH name "${source_dir}" "${source}")
          string(STRIP "${include}" include)
          list(APPEND violations
               "${name}: ${include} (${folder}/ may include ${allowed_text})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # A source straight in core/ (or any folder split into layers) would escape every line.
  foreach(top IN LISTS STATORIUM_LAYER_FOLDERS)
    if(top IN_LIST layer_folders OR NOT EXISTS "${source_dir}/${top}")
      continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE "${source_dir}" "${source_dir}/${top}/*.h"
         "${source_dir}/${top}/*.cpp")
    foreach(name IN LISTS sources)
      statorium_path_in("${name}" "${layer_folders}" inside)
      if(NOT inside AND NOT top MATCHES "^(tests|bench)$")
        list(APPEND violations "${name}: in no layer of ${top}/")
      endif()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes across the layers:\n  ${text}")
  endif()
endfunction()

# The libraries of each layer folder.
macro(statorium_layer_libraries)
  set(library_core/base statorium_base)
  set(library_core/numeric statorium_numeric)
  set(library_core/io statorium_io)
  set(library_core/model statorium_model)
  set(library_core/stats statorium_stats)
  set(library_core/session statorium_session statorium_core)
  set(library_charts statorium_chartmodel statorium_charts)
  set(library_cli statorium_clilib)
  set(library_widgets statorium_widgets)
  set(library_dialogs statorium_dialogs)
  set(library_checks statorium_checks)
  set(library_analysis2d statorium_analysis2d)
  set(library_analysisnd statorium_analysisnd)
  set(library_app statorium_app)
endmacro()

# Fails when a library reaches, through its links, the library of a folder it may not include.
function(statorium_check_links)
  statorium_layer_libraries()
  set(layer_folders "")
  set(layer_libraries "")
  foreach(line IN LISTS STATORIUM_LAYERS)
    string(REGEX MATCH "^([a-z0-9/]+): " _ "${line}")
    list(APPEND layer_folders "${CMAKE_MATCH_1}")
    list(APPEND layer_libraries ${library_${CMAKE_MATCH_1}})
  endforeach()
  foreach(line IN LISTS STATORIUM_LAYERS)
    string(REGEX MATCH "^([a-z0-9/]+): (.*)$" _ "${line}")
    set(folder "${CMAKE_MATCH_1}")
    set(allowed_text "${CMAKE_MATCH_2}")
    string(REPLACE " " ";" allowed "${allowed_text}")
    set(allowed_libraries "")
    foreach(dir IN LISTS layer_folders)
      statorium_path_in("${dir}" "${allowed}" inside)
      if(inside)
        list(APPEND allowed_libraries ${library_${dir}})
      endif()
    endforeach()
    foreach(library IN LISTS library_${folder})
      if(NOT TARGET ${library})
        continue()
      endif()
      # Every project library reached through the links, breadth first.
      set(queue ${library})
      set(seen "")
      while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen OR NOT TARGET ${current})
          continue()
        endif()
        list(APPEND seen ${current})
        if(current IN_LIST layer_libraries AND NOT current IN_LIST allowed_libraries)
          message(FATAL_ERROR "${library} (${folder}/) links ${current}, which ${folder}/ may "
                              "not use (it may use ${allowed_text})")
        endif()
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
          get_target_property(links ${current} ${property})
          if(links)
            list(APPEND queue ${links})
          endif()
        endforeach()
      endwhile()
    endforeach()
  endforeach()
endfunction()

# Fails when docs/architecture.md does not name every layer folder (as `folder/`) and every library
# of the tree (as `library`): the page says where each kind of change goes, so a library added
# without its entry would leave it untrue.
function(statorium_check_architecture_page source_dir)
  set(page "${source_dir}/docs/architecture.md")
  if(NOT EXISTS "${page}")
    message(FATAL_ERROR "docs/architecture.md is missing")
  endif()
  file(READ "${page}" text)
  set(missing "")
  foreach(line IN LISTS STATORIUM_LAYERS)
    string(REGEX MATCH "^([a-z0-9/]+):" _ "${line}")
    string(FIND "${text}" "`${CMAKE_MATCH_1}/`" at)
    if(at EQUAL -1)
      list(APPEND missing "the folder ${CMAKE_MATCH_1}/")
    endif()
  endforeach()
  file(GLOB_RECURSE lists RELATIVE "${source_dir}" "${source_dir}/*CMakeLists.txt")
  foreach(list_file IN LISTS lists)
    # Build trees, hidden folders and the trees the tests check are not the sources.
    if(list_file MATCHES "^(build|\\.|tests/data/)" OR list_file MATCHES "/CMakeFiles/")
      continue()
    endif()
    file(STRINGS "${source_dir}/${list_file}" definitions REGEX "add_library\\([A-Za-z0-9_]+")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "add_library\\(([A-Za-z0-9_]+)" _ "${definition}")
      string(FIND "${text}" "`${CMAKE_MATCH_1}`" at)
      if(at EQUAL -1)
        list(APPEND missing "the library ${CMAKE_MATCH_1} (${list_file})")
      endif()
    endforeach()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " names)
    message(FATAL_ERROR "docs/architecture.md does not name:\n  ${names}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  statorium_check_includes("${SOURCE_DIR}")
  statorium_check_architecture_page("${SOURCE_DIR}")
endif()
