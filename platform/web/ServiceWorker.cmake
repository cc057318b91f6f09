# cmake -DSITE=DIR -DTEMPLATE=FILE -DFILES=a,b,... [-DON_USE=c,d,...] -P ServiceWorker.cmake:
# writes DIR/service-worker.js from its template, with the site's files to keep offline,
# each with its SHA-256 (the worker answers with no copy that differs), those of them kept
# only once asked for (ON_USE), and a version made from their content (the first 16 hex
# digits of a SHA-256 of their SHA-256s). The file is rewritten only when it changes, so
# browsers see a new worker only for a new build.
string(REPLACE "," ";" FILES "${FILES}")
string(REPLACE "," ";" ON_USE "${ON_USE}")
set(PALETKI_SITE_ON_USE "")
foreach(file ${ON_USE})
  string(APPEND PALETKI_SITE_ON_USE "'${file}', ")
endforeach()
string(REGEX REPLACE ", $" "" PALETKI_SITE_ON_USE "${PALETKI_SITE_ON_USE}")
set(digests "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PALETKI_SITE_VERSION)
set(PALETKI_SITE_FILES "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND PALETKI_SITE_FILES "\n  '${file}': '${digest}',")
endforeach()
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
