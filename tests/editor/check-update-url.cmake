# cmake -DURL=... -P check-update-url.cmake: the configure step's check of the update server's address.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../../cmake)
include(UpdateServer)
morvane_check_update_url("${URL}")
