# Writes the manual page with its KEYS section made from the README's "How to play", so that the
# two never say different things:
#   cmake -DREADME=README.md -DPAGE=page.in -DOUT=page -P man_keys.cmake
# The page's line %KEYS% is replaced by the README's words from the line after "## How to play"
# to the mark "<!-- The manual page's keys end here. -->", turned into roff by one rule:
#   a paragraph               .PP, then its lines
#   "### Heading"             .SS Heading
#   a table of keys           one .TP a row: the key in bold, then "At PROMPT (WORD): WHAT."
#     (Key | Where | 日本語 | What it does)
#   a table of pointing       one .TP a row: what is pointed at, then "At PROMPT: types WHAT."
#     (Point at | Where | Types)
# and within the words: code marks dropped, a link's text kept, backslashes escaped, a line
# that would begin with a roff control character guarded. Anything else is an error, so that a
# README changed in a new way fails the build instead of leaving Markdown in the page.

# Markdown of the README's words to roff's.
function(to_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "during a replay", "anywhere" begin the sentence themselves; a prompt is where it is asked.
function(where_sentence where word out)
  if(where MATCHES "^[a-z]")
    string(SUBSTRING "${where}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${where}" 1 -1 rest)
    set(where "${first}${rest}")
  else()
    set(where "At ${where}")
  endif()
  if(NOT word STREQUAL "" AND NOT word STREQUAL "—")
    set(where "${where} (${word})")
  endif()
  set(${out} "${where}" PARENT_SCOPE)
endfunction()

set(mark "<!-- The manual page's keys end here. -->")
file(READ ${README} readme)
# Lines as a list: the README's own semicolons kept apart from the list's.
string(REPLACE ";" "<semicolon>" readme "${readme}")
string(REPLACE "\n" ";" lines "${readme}")

set(keys "")
set(state before)  # before the section, between blocks, in a paragraph, in a table, done
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(state STREQUAL before)
    if(line STREQUAL "## How to play")
      set(state between)
    endif()
    continue()
  endif()
  if(state STREQUAL done)
    break()
  endif()
  if(line STREQUAL mark)
    set(state done)
  elseif(line STREQUAL "")
    set(state between)
  elseif(line MATCHES "^\\|---")
    # the line under a table's header
  elseif(line MATCHES "^\\| Key \\| Where \\| 日本語 \\| What it does \\|$")
    set(state key_table)
  elseif(line MATCHES "^\\| Point at \\| Where \\| Types \\|$")
    set(state pointing_table)
  elseif(state STREQUAL key_table)
    if(NOT line MATCHES "^\\| ([^|]*) \\| ([^|]*) \\| ([^|]*) \\| ([^|]*) \\|$")
      message(FATAL_ERROR "${README}: a row of the table of keys with other than 4 cells: ${line}")
    endif()
    set(word "${CMAKE_MATCH_3}")
    to_roff("${CMAKE_MATCH_1}" key)
    to_roff("${CMAKE_MATCH_4}" does)
    where_sentence("${CMAKE_MATCH_2}" "${word}" where)
    string(APPEND keys ".TP\n.B \"${key}\"\n${where}: ${does}.\n")
  elseif(state STREQUAL pointing_table)
    if(NOT line MATCHES "^\\| ([^|]*) \\| ([^|]*) \\| ([^|]*) \\|$")
      message(FATAL_ERROR "${README}: a row of the table of pointing with other than 3 cells: ${line}")
    endif()
    to_roff("${CMAKE_MATCH_1}" at)
    to_roff("${CMAKE_MATCH_3}" types)
    where_sentence("${CMAKE_MATCH_2}" "" where)
    string(APPEND keys ".TP\n${at}\n${where}: types ${types}.\n")
  elseif(line MATCHES "^### (.*)$")
    string(APPEND keys ".SS ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^(#|\\||!\\[|```|>|[-*+] )")
    message(FATAL_ERROR "${README}: no rule for the manual page turns this into roff: ${line}")
  else()
    if(state STREQUAL between)
      string(APPEND keys ".PP\n")
      set(state paragraph)
    endif()
    to_roff("${line}" line)
    string(APPEND keys "${line}\n")
  endif()
endforeach()
if(NOT state STREQUAL done)
  message(FATAL_ERROR "${README}: no \"## How to play\" with the mark ${mark} after it")
endif()
# The page introduces the section with a paragraph of its own: the first one follows it.
string(REGEX REPLACE "^\\.PP\n" "" keys "${keys}")

file(READ ${PAGE} page)
string(REPLACE "%KEYS%\n" "${keys}" page "${page}")
file(WRITE ${OUT} "${page}")
