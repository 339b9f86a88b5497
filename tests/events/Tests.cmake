add_test(NAME EventListFaults COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/event_list_faults.py ${GENERATORS_DIR})
