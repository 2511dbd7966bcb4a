# Debian's framework has its bundled image codecs removed. On Linux it links the system's; the
# Windows builds link static MinGW builds of libpng, libjpeg-turbo and zlib.
function(morvane_link_image_codecs target)
    if(WIN32)
        find_package(PNG REQUIRED)
        find_package(JPEG REQUIRED)
        target_link_libraries(${target} PRIVATE PNG::PNG JPEG::JPEG)
    endif()
endfunction()
