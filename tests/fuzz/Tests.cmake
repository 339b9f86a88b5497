# Fuzz targets need libFuzzer, which comes with the sanitizers; their ctest entry is a short bounded run.
if(DOVECROFT_SANITIZE)
    add_executable(records-fuzz ${CMAKE_CURRENT_LIST_DIR}/RecordsFuzz.cpp)
    target_compile_options(records-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(records-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(records-fuzz PRIVATE whole_game)
    add_test(NAME fuzz.records COMMAND records-fuzz -max_total_time=20 -rss_limit_mb=1024 -max_len=4096)

    add_executable(level-page-fuzz ${CMAKE_CURRENT_LIST_DIR}/LevelPageFuzz.cpp)
    target_compile_options(level-page-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(level-page-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(level-page-fuzz PRIVATE whole_game)
    # Starts from a whole page; what it finds stays in memory, not in the source tree.
    add_test(NAME fuzz.level-pages COMMAND level-page-fuzz -max_total_time=20 -rss_limit_mb=1024 -max_len=8192
                                           -seed_inputs=${CMAKE_CURRENT_LIST_DIR}/pages/small.json)
endif()
