# Writes the service worker from its template: the list of the page's files, by their names, and
# a cache name from the SHA-256 of their contents.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFILES=a;b;... -P service_worker.cmake
set(digests "")
set(names "")
list(SORT FILES)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  file(SHA256 "${file}" digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND names "  '${name}',\n")
endforeach()
string(SHA256 content_hash "${digests}")
string(SUBSTRING "${content_hash}" 0 16 KORVO_CACHE_VERSION)
set(KORVO_CACHED_FILES "${names}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
