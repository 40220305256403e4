# cmake -DOUTPUT=<file.cpp> -DINPUTS=<a.js|b.js> -P embed_page_scripts.cmake
#
# Writes a C++ source that holds each input's text as a std::string_view named after its file
# (bridge_relay.js -> stillwander::page_scripts::bridge_relay_js). The bytes are written as hex
# escapes, so no text in a script can end the literal early.
set(source "// Generated from host/src/page_scripts by cmake/embed_page_scripts.cmake.\n")
string(APPEND source "#include \"page_scripts/page_scripts.hpp\"\n\nnamespace stillwander::page_scripts {\n")
string(REPLACE "|" ";" INPUTS "${INPUTS}")
foreach(input IN LISTS INPUTS)
  get_filename_component(file_name "${input}" NAME)
  string(MAKE_C_IDENTIFIER "${file_name}" name)
  file(READ "${input}" bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR length "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
  string(APPEND source "extern const std::string_view ${name}{\"${escaped}\", ${length}};\n")
endforeach()
string(APPEND source "\n}  // namespace stillwander::page_scripts\n")

# Rewritten only when it changes, so an unchanged script recompiles nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL source)
  file(WRITE "${OUTPUT}" "${source}")
endif()
