# Compresses embedded assets at build time (quality 11, one brotli stream per file).
# A host tool that only runs during the build: it is kept free of any sanitizer
# flags a build may set globally, so instrumenting the program never breaks the
# asset step.
add_executable(nuvri_compress_asset ${CMAKE_CURRENT_SOURCE_DIR}/compress_asset.cpp)
target_link_libraries(nuvri_compress_asset PRIVATE PkgConfig::BROTLI nuvri_warnings)
target_compile_options(nuvri_compress_asset PRIVATE -fno-sanitize=all)
target_link_options(nuvri_compress_asset PRIVATE -fno-sanitize=all)
