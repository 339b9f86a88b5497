# Each feature's events are listed in a <Feature>.events file here; generators/events.py writes their classes.
file(GLOB event_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.events)
file(GLOB table_protos CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../schema/tables/*.proto)
foreach(list IN LISTS event_lists)
    get_filename_component(feature ${list} NAME_WE)
    add_generated_code(${feature}Events
        SCRIPT events.py
        OUTPUTS events/${feature}.h events/${feature}.cpp
        INPUTS ${list} ${table_protos}
        ARGS ${list} ${GENERATED_DIR}/events)
endforeach()
