# Debian's own interpreter: the one that sees the python3-* packages.
set(PYTHON /usr/bin/python3 -B)
set(GENERATORS_DIR ${PROJECT_SOURCE_DIR}/generators)
set(GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GENERATED_DIR})

# Runs a Python generator whose output is compiled into the game. Outputs are named relative to GENERATED_DIR, which is
# on the include path. A generator leaves unchanged files untouched, so that their users are not compiled again.
#
#   add_generated_code(NAME SCRIPT file.py OUTPUTS files... INPUTS files... ARGS arguments...)
function(add_generated_code name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT" "OUTPUTS;INPUTS;ARGS")
    list(TRANSFORM arg_OUTPUTS PREPEND ${GENERATED_DIR}/)
    add_custom_command(
        OUTPUT ${arg_OUTPUTS}
        COMMAND ${PYTHON} ${GENERATORS_DIR}/${arg_SCRIPT} ${arg_ARGS}
        DEPENDS ${GENERATORS_DIR}/${arg_SCRIPT} ${GENERATORS_DIR}/output.py ${arg_INPUTS}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Generating ${name}"
        VERBATIM)
    target_sources(game PRIVATE ${arg_OUTPUTS})
endfunction()
