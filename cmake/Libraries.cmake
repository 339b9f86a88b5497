find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# What only the platform layer may include.
pkg_check_modules(PlatformLibraries REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image SDL2_ttf SDL2_mixer libcurl physfs nettle hogweed lua5.4-c++)

# What every layer may use.
pkg_check_modules(CommonLibraries REQUIRED IMPORTED_TARGET fmt zlib imgui stb protobuf)

pkg_check_modules(HttpServer REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
