# Cross-build for 64-bit Windows with Debian's MinGW-w64 compilers, the POSIX-threads variant
# (std::mutex and std::thread, which GoogleTest and the threaded tests need). Test programs run
# under Wine through wine-run.sh, in a Wine prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BROVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BROVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BROVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BROVIK_MINGW_TRIPLE}-windres)

# Libraries, headers and packages of the target only; programs (Wine, the shell) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${BROVIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ and threads run-time libraries linked in, so a program runs under Wine without DLLs
# copied next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
