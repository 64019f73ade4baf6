# Finishes the page's folder: the script's modules written in with the addresses they import
# each other by and minified (comments and spaces out, by the closure compiler CLOSURE), the
# version from the files' contents, index.html (without its comments) and the service worker
# written with it, and a gzip (and brotli) copy of every file but the icons beside it; then what
# a first visit transfers (the gzip copies and the icons) is said beside the page's 90 KiB.
#   cmake -DDIR=... -DVERSIONED=a,b -DUNVERSIONED=c,d -DMODULES=e,f -DENTRY=g -DSOURCE=web
#         -DGZIP=... [-DBROTLI=...] -DCLOSURE=... -DSTAMP=... -P finish_page.cmake
string(REPLACE "," ";" VERSIONED "${VERSIONED}")
string(REPLACE "," ";" UNVERSIONED "${UNVERSIONED}")
string(REPLACE "," ";" MODULES "${MODULES}")

# A module is imported at an address of its own contents (NAME.js?v=HASH), so that a new build's
# module is never an old one from a cache, and an unchanged one stays cached. A module may import
# only modules before it in the list; the entry (ENTRY, in VERSIONED) may import any of them and
# carries the build's version, as index.html loads it.
# Writes the script into the file, its comments and spaces left out; names and modules stay.
function(write_minified text file)
  file(WRITE ${file}.full "${text}")
  execute_process(
    COMMAND ${CLOSURE} --compilation_level WHITESPACE_ONLY --language_in ECMASCRIPT_2021
            --language_out NO_TRANSPILE --emit_use_strict=false --jscomp_off=moduleLoad
            --js ${file}.full --js_output_file ${file}
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${file}.full)
endfunction()

set(MODULE_QUERIES "")
function(write_module file)
  file(READ ${SOURCE}/${file} text)
  string(REGEX MATCHALL "from '[.]/[a-z_]+[.]js'" imports "${text}")
  foreach(import ${imports})
    string(REGEX REPLACE "from '[.]/([a-z_]+[.]js)'" "\\1" name "${import}")
    if(NOT DEFINED query_${name})
      message(FATAL_ERROR "${file} imports ${name}, which is no module before it")
    endif()
    string(REPLACE "${import}" "from './${name}${query_${name}}'" text "${text}")
  endforeach()
  write_minified("${text}" ${DIR}/${file})
  file(SHA256 ${DIR}/${file} hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(query_${file} "?v=${hash}" PARENT_SCOPE)
endfunction()
foreach(file ${MODULES})
  write_module(${file})
  list(APPEND MODULE_QUERIES "${file}${query_${file}}")
endforeach()
write_module(${ENTRY})

set(all "")
foreach(file ${VERSIONED} ${UNVERSIONED} ${MODULES})
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND all "${hash}")
endforeach()
foreach(template index.html.in sw.js.in)
  file(SHA256 ${SOURCE}/${template} hash)
  string(APPEND all "${hash}")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 VERSION)
set(QUERY "?v=${VERSION}")

# The service worker's list: every file, at the address the page asks for it.
set(files "")
set(MODULE_PRELOADS "")
foreach(file ${VERSIONED})
  list(APPEND files "./${file}${QUERY}")
endforeach()
foreach(module ${MODULE_QUERIES})
  list(APPEND files "./${module}")
  string(APPEND MODULE_PRELOADS "<link rel=\"modulepreload\" href=\"${module}\">\n")
endforeach()
foreach(file ${UNVERSIONED})
  list(APPEND files "./${file}")
endforeach()
string(REPLACE ";" " " FILE_LIST "${files}")
configure_file(${SOURCE}/index.html.in ${DIR}/index.html @ONLY)
# Its comments are the source's, for its reader: the page goes without them.
file(READ ${DIR}/index.html page)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
file(WRITE ${DIR}/index.html "${page}")
configure_file(${SOURCE}/sw.js.in ${DIR}/sw.js.full @ONLY)
file(READ ${DIR}/sw.js.full worker)
file(REMOVE ${DIR}/sw.js.full)
write_minified("${worker}" ${DIR}/sw.js)

file(GLOB old ${DIR}/*.gz ${DIR}/*.br)
if(old)
  file(REMOVE ${old})
endif()
foreach(file index.html sw.js ${VERSIONED} ${MODULES} ${UNVERSIONED})
  if(file MATCHES "[.]png$")
    continue()  # compressed already
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${DIR}/${file} COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${DIR}/${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
set(sent 0)
foreach(file index.html sw.js ${VERSIONED} ${MODULES} ${UNVERSIONED})
  set(copy ${DIR}/${file}.gz)
  if(file MATCHES "[.]png$")
    set(copy ${DIR}/${file})
  endif()
  file(SIZE ${copy} size)
  math(EXPR sent "${sent} + ${size}")
endforeach()
math(EXPR tenths "${sent} * 10 / 1024")
string(REGEX REPLACE "(.)$" ".\\1" kib "${tenths}")
if(sent GREATER 92160)
  message(WARNING "the page is ${kib} KiB gzipped (${sent} bytes), over its 90 KiB")
else()
  message(STATUS "the page: ${kib} KiB gzipped (${sent} bytes) of its 90 KiB")
endif()
file(TOUCH ${STAMP})
