# Compiles the Android app's Java host against our Android API stubs (stubs/),
# as javac would against the SDK's android.jar: a method, class or constant
# the host names that is not in the stubs, or is there with another signature,
# fails here. R is made from the app's res/ folder (string and mipmap names),
# the manifest and the resources must be well-formed XML, and every @string/
# and @mipmap/ that AndroidManifest.xml names must exist.
#
#   cmake -DJAVAC=... -DAPP=android/app/src/main -DSTUBS=... -DOUT=DIR -P CompileHost.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/stubs" "${OUT}/host" "${OUT}/r/org/hiddenten/game")

# R: one int per resource, by kind.
set(strings "")
file(GLOB value_files "${APP}/res/values*/*.xml")
foreach(values IN LISTS value_files)
  file(STRINGS "${values}" lines REGEX "<string name=\"[A-Za-z0-9_]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*<string name=\"([A-Za-z0-9_]+)\".*" "\\1" name "${line}")
    list(APPEND strings "${name}")
  endforeach()
endforeach()
set(mipmaps "")
file(GLOB mipmap_files "${APP}/res/mipmap-*/*")
foreach(file IN LISTS mipmap_files)
  get_filename_component(name "${file}" NAME_WE)
  list(APPEND mipmaps "${name}")
endforeach()
list(REMOVE_DUPLICATES strings)
list(REMOVE_DUPLICATES mipmaps)
set(id 2130706432)  # 0x7f000000, the app's package id
set(r "package org.hiddenten.game;\n\npublic final class R {\n")
foreach(kind string mipmap)
  if(kind STREQUAL "string")
    set(names ${strings})
  else()
    set(names ${mipmaps})
  endif()
  string(APPEND r "    public static final class ${kind} {\n")
  foreach(name IN LISTS names)
    math(EXPR id "${id} + 1")
    string(APPEND r "        public static final int ${name} = ${id};\n")
  endforeach()
  string(APPEND r "    }\n")
endforeach()
string(APPEND r "}\n")
file(WRITE "${OUT}/r/org/hiddenten/game/R.java" "${r}")

# The manifest and the resources' XML must parse, as aapt2 needs.
file(GLOB_RECURSE xml_files "${APP}/AndroidManifest.xml" "${APP}/res/*.xml")
get_filename_component(jdk_bin "${JAVAC}" DIRECTORY)
execute_process(COMMAND "${jdk_bin}/java" "${CMAKE_CURRENT_LIST_DIR}/WellFormedXml.java" ${xml_files}
                RESULT_VARIABLE xml_result)
if(NOT xml_result EQUAL 0)
  message(FATAL_ERROR "the app's XML does not parse")
endif()

# What the manifest names must be there.
file(READ "${APP}/AndroidManifest.xml" manifest)
string(REGEX MATCHALL "@(string|mipmap)/[A-Za-z0-9_]+" references "${manifest}")
foreach(reference IN LISTS references)
  string(REGEX REPLACE "@(string|mipmap)/(.*)" "\\1;\\2" parts "${reference}")
  list(GET parts 0 kind)
  list(GET parts 1 name)
  if(kind STREQUAL "string")
    set(known ${strings})
  else()
    set(known ${mipmaps})
  endif()
  if(NOT name IN_LIST known)
    message(FATAL_ERROR "AndroidManifest.xml names ${reference}, which res/ does not have")
  endif()
endforeach()

file(GLOB_RECURSE stub_sources "${STUBS}/*.java")
file(GLOB_RECURSE host_sources "${APP}/java/*.java")
if(NOT host_sources)
  message(FATAL_ERROR "no Java sources in ${APP}/java")
endif()
# The app compiles as Java 8 (app/build.gradle): --release 8 also keeps it to the
# Java 8 library, which every Android release it supports has.
set(release --release 8 -Xlint:-options -encoding UTF-8)
execute_process(COMMAND "${JAVAC}" ${release} -Xlint:none -d "${OUT}/stubs" ${stub_sources}
                RESULT_VARIABLE stubs_result)
if(NOT stubs_result EQUAL 0)
  message(FATAL_ERROR "the Android API stubs do not compile")
endif()
execute_process(COMMAND "${JAVAC}" ${release} -Xlint:all -Werror -cp "${OUT}/stubs" -d "${OUT}/host"
                        "${OUT}/r/org/hiddenten/game/R.java" ${host_sources}
                RESULT_VARIABLE host_result)
if(NOT host_result EQUAL 0)
  message(FATAL_ERROR "the Java host does not compile against the Android API stubs")
endif()
list(LENGTH host_sources n)
message(STATUS "the Java host's ${n} classes compile against the Android API stubs")
