# Turns a file into a C++ source that links its bytes into the program as a named resource, the way a
# resource compiler links them into a Windows executable. Script mode:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DRESOURCE=<name> -P BrovikEmbed.cmake
foreach(var INPUT OUTPUT RESOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BrovikEmbed.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
# Sixteen bytes to a line keeps the generated file readable in a diff or a debugger.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp" "// Generated at build time from ${input_name}; edit that file, not this one.
#include \"forms.h\"

#include <cstddef>
#include <cstdint>

namespace {

const uint8_t kBytes[${byte_count} + 1] = {
    ${bytes}0x00};

// Registered before main runs, like a resource linked into the executable.
[[maybe_unused]] const bool kRegistered = (RegisterResource(\"${RESOURCE}\", kBytes, ${byte_count}), true);

}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
