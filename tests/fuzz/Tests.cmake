# Fuzz targets need libFuzzer, which comes with the sanitizers; their ctest entry is a short bounded run. Each starts
# from the seeds named after the program's source; what it finds stays in memory, not in the source tree.
if(DOVECROFT_SANITIZE)
    set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
    # NAME is the program, TEST its ctest entry; the rest are libFuzzer's options for that run.
    function(add_fuzz_target name source test)
        add_executable(${name} ${fuzz_dir}/${source})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE whole_game)
        add_test(NAME ${test} COMMAND ${name} -max_total_time=20 -rss_limit_mb=1024 ${ARGN})
    endfunction()

    add_fuzz_target(records-fuzz RecordsFuzz.cpp fuzz.records -max_len=4096)
    add_fuzz_target(level-page-fuzz LevelPageFuzz.cpp fuzz.level-pages -max_len=8192
                    -seed_inputs=${fuzz_dir}/pages/small.json)
    add_fuzz_target(layout-fuzz LayoutFuzz.cpp fuzz.layouts -max_len=8192
                    -seed_inputs=${fuzz_dir}/layouts/tile.json,${fuzz_dir}/layouts/template.json,${fuzz_dir}/layouts/package.json)
    add_fuzz_target(manifest-fuzz ManifestFuzz.cpp fuzz.manifests -max_len=4096
                    -seed_inputs=${fuzz_dir}/manifests/base.txt)
    add_fuzz_target(config-fuzz ConfigFuzz.cpp fuzz.config -max_len=4096
                    -seed_inputs=${fuzz_dir}/config/launch.json,${fuzz_dir}/config/settings.json,${fuzz_dir}/config/deployment.json,${fuzz_dir}/config/server.json)
endif()
