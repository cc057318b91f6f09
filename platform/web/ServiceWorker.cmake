# cmake -DSITE=DIR -DTEMPLATE=FILE -DFILES=a,b,... -P ServiceWorker.cmake: writes
# DIR/service-worker.js from its template, with the site's files to keep offline, each with
# its SHA-256 (the worker answers with no copy that differs), and a version made from their
# content (the first 16 hex digits of a SHA-256 of their SHA-256s). The file is rewritten
# only when it changes, so browsers see a new worker only for a new build.
string(REPLACE "," ";" FILES "${FILES}")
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
