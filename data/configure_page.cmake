# Fills in a translated manual page's version and release date at build time, as configure_file
# does for the English one: cmake -DINPUT= -DOUTPUT= -DPROJECT_VERSION= -DKORVO_RELEASE_DATE= -P
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
