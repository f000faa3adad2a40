# The program Brovik: the main program, the setup window with its stored description, and the
# application resources (icon and, on Windows, the manifest).
if(NOT TARGET platform OR NOT TARGET barcodes OR NOT EXISTS ${PROJECT_SOURCE_DIR}/MainFormU.cpp)
  message(STATUS "Brovik: the platform layer, the barcode control or the window is not in the tree yet; skipping the program")
  return()
endif()

set(BROVIK_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BrovikEmbed.cmake)
set(BROVIK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Links a file's bytes into the program as the named resource (see BrovikEmbed.cmake).
function(brovik_embed_resource RESOURCE INPUT OUTPUT)
  add_custom_command(
    OUTPUT ${OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${OUTPUT} -DRESOURCE=${RESOURCE} -P ${BROVIK_EMBED_SCRIPT}
    DEPENDS ${INPUT} ${BROVIK_EMBED_SCRIPT}
    COMMENT "Embedding ${RESOURCE}"
    VERBATIM)
endfunction()

# A build of the program whose stored description is FORM_TEXT, for the tests of start-up failures.
function(brovik_program_with_form TARGET FORM_TEXT)
  set(form_file ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.form)
  file(WRITE ${form_file}.tmp "${FORM_TEXT}")
  file(COPY_FILE ${form_file}.tmp ${form_file} ONLY_IF_DIFFERENT)
  brovik_embed_resource(TMainForm ${form_file} ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_form.cpp)
  add_executable(${TARGET} ${PROJECT_SOURCE_DIR}/Brovik.cpp ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_form.cpp)
  target_link_libraries(${TARGET} PRIVATE brovik_window_code)
endfunction()

brovik_embed_resource(TMainForm ${PROJECT_SOURCE_DIR}/MainFormU.form ${BROVIK_GENERATED_DIR}/MainFormU_form.cpp)
brovik_embed_resource(MAINICON ${PROJECT_SOURCE_DIR}/Brovik.ico ${BROVIK_GENERATED_DIR}/Brovik_ico.cpp)

# The window's code and icon, and its description, as objects: the window tests build the very form
# the program shows, and the start-up tests link the same code to a corrupted description.
add_library(brovik_window_code OBJECT
  ${PROJECT_SOURCE_DIR}/MainFormU.cpp
  ${PROJECT_SOURCE_DIR}/MainFormU.h
  ${BROVIK_GENERATED_DIR}/Brovik_ico.cpp)
target_include_directories(brovik_window_code PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brovik_window_code PUBLIC barcodes platform)

add_library(brovik_window_form OBJECT ${BROVIK_GENERATED_DIR}/MainFormU_form.cpp)
target_link_libraries(brovik_window_form PUBLIC platform)

if(BROVIK_QT)
  add_executable(Brovik WIN32 ${PROJECT_SOURCE_DIR}/Brovik.cpp)
else()
  # Nothing to link against without the Qt back end (the Windows cross-build): compiled only.
  add_library(Brovik OBJECT ${PROJECT_SOURCE_DIR}/Brovik.cpp)
endif()
target_link_libraries(Brovik PRIVATE brovik_window_code brovik_window_form)

if(WIN32)
  # Icon group MAINICON and the manifest (resource 1 of type 24) come from the resource script.
  enable_language(RC)
  target_sources(Brovik PRIVATE ${PROJECT_SOURCE_DIR}/Brovik.rc)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/Brovik.rc PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/Brovik.ico;${PROJECT_SOURCE_DIR}/Brovik.manifest")
  if(MSVC)
    # The linker would add a manifest of its own next to ours; main() is the entry of a GUI program.
    target_link_options(Brovik PRIVATE /MANIFEST:NO /ENTRY:mainCRTStartup)
  endif()
endif()
