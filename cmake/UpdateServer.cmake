# The update server that the shipped plug-in asks for /morvane-pro.json. The test programs compile the update
# check with a local address of their own.
set(MORVANE_UPDATE_URL "https://updates.veyrant.test" CACHE STRING
    "Update server of the shipped plug-in: an https address (scheme, host, optional port and path)")

# Stops the configuration unless the address is https with a host, written only in characters that need no
# escaping in a URL or a C string.
function(morvane_check_update_url url)
    if(NOT url MATCHES "^[Hh][Tt][Tt][Pp][Ss]://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
        message(FATAL_ERROR "MORVANE_UPDATE_URL must be an https address such as https://updates.example.com, "
                            "not \"${url}\"")
    endif()
endfunction()
