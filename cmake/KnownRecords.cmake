# Writes JsonConvertClassCollection::knownTypeNames() with the record type names that the entity
# headers declare, run at build time:
#   cmake -DENTITY_DIR=<src/entity> -DOUT=<known_record_names.cpp> -P KnownRecords.cmake
# Headers in path order, each header's JSON_RECORD_DECL(...) lines in their order, then the
# second names its .cpp registers with JsonRecordAlias<...> name("Second"). Nobody keeps the
# list by hand; the file is rewritten only when the names change.
file(GLOB_RECURSE headers ${ENTITY_DIR}/*.h)
list(SORT headers)
set(body "")
foreach(header ${headers})
  file(STRINGS ${header} decls REGEX "^JSON_RECORD_DECL\\([A-Za-z_0-9]+\\)")
  foreach(decl ${decls})
    string(REGEX REPLACE "^JSON_RECORD_DECL\\(([A-Za-z_0-9]+)\\).*" "\\1" name "${decl}")
    string(APPEND body "        QStringLiteral(\"${name}\"),\n")
  endforeach()
  string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
  if(EXISTS ${source})
    file(STRINGS ${source} aliases REGEX "JsonRecordAlias<[A-Za-z_0-9:]+> +[A-Za-z_0-9]+\\(\"[A-Za-z_0-9]+\"\\)")
    foreach(alias ${aliases})
      string(REGEX REPLACE ".*JsonRecordAlias<[A-Za-z_0-9:]+> +[A-Za-z_0-9]+\\(\"([A-Za-z_0-9]+)\"\\).*" "\\1" name "${alias}")
      string(APPEND body "        QStringLiteral(\"${name}\"),\n")
    endforeach()
  endif()
endforeach()
set(text "// Made at build time from the JSON_RECORD_DECL lines of src/entity (cmake/KnownRecords.cmake).
#include \"json/json_convert_class_collection.h\"

const QStringList &JsonConvertClassCollection::knownTypeNames() {
    static const QStringList names{
${body}    };
    return names;
}
")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
