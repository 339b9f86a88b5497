# The binding classes of the UI packages: each content/base/ui/packages/<Package>.ui becomes a namespace of classes,
# uibindings/<Package>.h. The content build makes the packages themselves from the same sources.
set(UI_SOURCE_DIR ${PROJECT_SOURCE_DIR}/content/base/ui)
file(GLOB ui_sources CONFIGURE_DEPENDS ${UI_SOURCE_DIR}/packages/*.ui)
set(ui_code)
foreach(source IN LISTS ui_sources)
    get_filename_component(package ${source} NAME_WE)
    list(APPEND ui_code ${GENERATED_DIR}/uibindings/${package}.h ${GENERATED_DIR}/uibindings/${package}.cpp)
endforeach()

add_custom_command(
    OUTPUT ${ui_code}
    COMMAND ${PYTHON} ${GENERATORS_DIR}/ui_packages.py --theme ${UI_SOURCE_DIR}/theme/Theme.theme.ui
            --code ${GENERATED_DIR}/uibindings ${ui_sources}
    DEPENDS ${GENERATORS_DIR}/ui_packages.py ${GENERATORS_DIR}/output.py ${UI_SOURCE_DIR}/theme/Theme.theme.ui
            ${ui_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Generating the UI bindings"
    VERBATIM)
target_sources(game PRIVATE ${ui_code})
