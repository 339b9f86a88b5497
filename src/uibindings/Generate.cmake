# The UI packages: each content/ui/<Package>.ui becomes a built package for the toolkit and a namespace of binding
# classes, uibindings/<Package>.h. The theme's art is rendered beside the packages.
set(UI_SOURCE_DIR ${PROJECT_SOURCE_DIR}/content/ui)
# Kept apart from the content bundles until the packages are built into them.
set(BUILT_UI_DIR ${PROJECT_BINARY_DIR}/ui-packages CACHE INTERNAL "Where the built UI packages and their art lie")

file(GLOB ui_sources CONFIGURE_DEPENDS ${UI_SOURCE_DIR}/*.ui)
list(REMOVE_ITEM ui_sources ${UI_SOURCE_DIR}/Theme.ui)
set(ui_code)
set(ui_built)
foreach(source IN LISTS ui_sources)
    get_filename_component(package ${source} NAME_WE)
    list(APPEND ui_code ${GENERATED_DIR}/uibindings/${package}.h ${GENERATED_DIR}/uibindings/${package}.cpp)
    list(APPEND ui_built ${BUILT_UI_DIR}/${package}.json)
endforeach()

add_custom_command(
    OUTPUT ${ui_code} ${ui_built}
    COMMAND ${PYTHON} ${GENERATORS_DIR}/ui_packages.py --theme ${UI_SOURCE_DIR}/Theme.ui
            --code ${GENERATED_DIR}/uibindings --built ${BUILT_UI_DIR} ${ui_sources}
    DEPENDS ${GENERATORS_DIR}/ui_packages.py ${GENERATORS_DIR}/output.py ${UI_SOURCE_DIR}/Theme.ui ${ui_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Generating the UI packages and their bindings"
    VERBATIM)
target_sources(game PRIVATE ${ui_code})

file(GLOB ui_drawings CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/ui/*.svg)
add_custom_command(
    OUTPUT ${BUILT_UI_DIR}/art/art.json
    COMMAND ${PYTHON} ${GENERATORS_DIR}/ui_art.py --theme ${UI_SOURCE_DIR}/Theme.ui
            --drawings ${PROJECT_SOURCE_DIR}/content/art/ui --out ${BUILT_UI_DIR}/art
    DEPENDS ${GENERATORS_DIR}/ui_art.py ${GENERATORS_DIR}/ui_packages.py ${UI_SOURCE_DIR}/Theme.ui ${ui_drawings}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Rendering the UI art"
    VERBATIM)
add_custom_target(ui_content ALL DEPENDS ${ui_built} ${BUILT_UI_DIR}/art/art.json)
