# Read by cpack as it packs (CPACK_PROJECT_CONFIG_FILE): the package's
# Depends from the libraries the program and its modules link, as
# dpkg-shlibdeps names Debian's packages, before the fixed ones.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(work ${CPACK_QV_BINARY_DIR}/shlibdeps)
    file(MAKE_DIRECTORY ${work}/debian)
    file(WRITE ${work}/debian/control "")
    execute_process(COMMAND dpkg-shlibdeps -O ${CPACK_QV_LINKED_FILES}
        WORKING_DIRECTORY ${work}
        OUTPUT_VARIABLE found ERROR_VARIABLE warnings RESULT_VARIABLE failed)
    if(failed OR NOT found MATCHES "^shlibs:Depends=([^\n]+)")
        message(FATAL_ERROR "dpkg-shlibdeps found no dependencies:\n${warnings}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
