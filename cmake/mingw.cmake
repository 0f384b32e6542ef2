# Cross compiling for Windows with Debian's mingw-w64 (posix thread flavour,
# which has std::thread and std::mutex). The preset sets TORVIX_MINGW_ARCH to
# i686 or x86_64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TORVIX_MINGW_ARCH})
set(CMAKE_C_COMPILER ${TORVIX_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVIX_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${TORVIX_MINGW_ARCH}-w64-mingw32-windres)
# Tests built for Windows run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
