# Copies FROM to TO without the translators' notes that the sources carry for xgettext: a line
# "# TRANSLATORS: ..." of a launcher entry, or "<!-- TRANSLATORS: ... -->" of the metainfo. They
# are for translators, not for the installed files.
file(STRINGS "${FROM}" lines ENCODING UTF-8)
set(kept "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[ \t]*(# TRANSLATORS:|<!-- TRANSLATORS:.*-->[ \t]*$)")
    string(APPEND kept "${line}\n")
  endif()
endforeach()
file(WRITE "${TO}" "${kept}")
