# Writes the manual page orvanta-cli(1) from the program's own help texts, so
# that the page cannot drift from them: the synopsis and the list of commands
# from "orvanta-cli --help", each command's section from "orvanta-cli COMMAND
# --help", and the exit status from the program's help as well.
#
#   cmake -DCLI=path/to/orvanta-cli -DOUTPUT=orvanta-cli.1 -DVERSION=1.0.0
#         -DDATE=2026-12-24 -DBINDIR=/usr/bin -DLIBRARY_ROFF=library.roff
#         -DSCRATCH=folder -P ManPage.cmake
#
# The help is read with HOME and XDG_DATA_HOME in SCRATCH, and every path that
# it prints there is written as the user will meet it: $XDG_DATA_HOME, ~, and
# BINDIR for the program's own folder. LIBRARY_ROFF holds the FILES and
# ENVIRONMENT sections of the build (where the library lives).
cmake_minimum_required(VERSION 3.25)

foreach(input CLI OUTPUT VERSION DATE BINDIR LIBRARY_ROFF SCRATCH)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "ManPage.cmake needs -D${input}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY "${SCRATCH}/home" "${SCRATCH}/data")
get_filename_component(cli_folder "${CLI}" DIRECTORY)

# CMake lists split at ";" and keep "[...]" together: the help's own
# semicolons and brackets are held as control characters while it is cut up.
string(ASCII 1 kSemicolon)
string(ASCII 2 kOpen)
string(ASCII 3 kClose)

function(run_cli out_var)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${SCRATCH}/home" "XDG_DATA_HOME=${SCRATCH}/data" "${CLI}" ${ARGN}
    OUTPUT_VARIABLE text
    ERROR_VARIABLE errors
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "orvanta-cli ${ARGN} failed (${code}): ${errors}")
  endif()
  string(REPLACE "${cli_folder}/" "${BINDIR}/" text "${text}")
  string(REPLACE "${SCRATCH}/data" "$XDG_DATA_HOME" text "${text}")
  string(REPLACE "${SCRATCH}/home" "~" text "${text}")
  string(REPLACE ";" "${kSemicolon}" text "${text}")
  string(REPLACE "[" "${kOpen}" text "${text}")
  string(REPLACE "]" "${kClose}" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# A help text as a list of its paragraphs (split at empty lines).
function(split_paragraphs out_var text)
  string(REGEX REPLACE "\n\n+" ";" paragraphs "${text}")
  set(${out_var} "${paragraphs}" PARENT_SCOPE)
endfunction()

# Plain text as roff: backslashes and dashes escaped, the held characters
# given back, and a line that would read as a request protected.
function(roff_text out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "${kSemicolon}" ";" text "${text}")
  string(REPLACE "${kOpen}" "[" text "${text}")
  string(REPLACE "${kClose}" "]" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# One paragraph of help as roff: its lines are filled as text; lines that the
# help indents (a path, an example) stay as they are, indented.
function(roff_paragraph out_var paragraph)
  string(REPLACE "\n" ";" lines "${paragraph}")
  set(roff ".PP\n")
  set(in_block FALSE)
  foreach(line IN LISTS lines)
    roff_text(line "${line}")
    if(line MATCHES "^ +(.*)$")
      if(NOT in_block)
        string(APPEND roff ".RS 4\n.nf\n")
        set(in_block TRUE)
      endif()
      string(APPEND roff "${CMAKE_MATCH_1}\n")
    else()
      if(in_block)
        string(APPEND roff ".fi\n.RE\n")
        set(in_block FALSE)
      endif()
      string(APPEND roff "${line}\n")
    endif()
  endforeach()
  if(in_block)
    string(APPEND roff ".fi\n.RE\n")
  endif()
  set(${out_var} "${roff}" PARENT_SCOPE)
endfunction()

# A usage line ("orvanta-cli songs [--genre NAME | ...]") in the fonts of a
# synopsis: the program, its commands and options in bold, the words the user
# fills in (written in capitals) in italics, the rest as it is. Each option
# found is added to the list named by options_var.
function(roff_synopsis out_var options_var usage)
  string(REPLACE " " ";" words "${usage}")
  set(options "${${options_var}}")
  set(roff "")
  set(open_option FALSE)  # the word before was an option that may take a value
  foreach(word IN LISTS words)
    if(word MATCHES "^([${kOpen}(|]*)([^${kOpen}${kClose}(|.]+)([${kClose})|.]*)$")
      set(before "${CMAKE_MATCH_1}")
      set(core "${CMAKE_MATCH_2}")
      set(after "${CMAKE_MATCH_3}")
      roff_text(before_roff "${before}")
      roff_text(after_roff "${after}")
      roff_text(core_roff "${core}")
      if(core MATCHES "^[A-Z][A-Z0-9_]*$")
        set(word "${before_roff}\\fI${core_roff}\\fR${after_roff}")
        if(open_option AND before STREQUAL "")
          # "--genre NAME": the option's value.
          list(POP_BACK options option)
          list(APPEND options "${option} ${core}")
        endif()
        set(open_option FALSE)
      else()
        set(open_option FALSE)
        if(core MATCHES "^-")
          list(APPEND options "${core}")
          if(after STREQUAL "")
            set(open_option TRUE)
          endif()
        endif()
        set(word "${before_roff}\\fB${core_roff}\\fR${after_roff}")
      endif()
    else()
      set(open_option FALSE)
      roff_text(word "${word}")
    endif()
    string(APPEND roff " ${word}")
  endforeach()
  string(STRIP "${roff}" roff)
  set(${out_var} "${roff}" PARENT_SCOPE)
  set(${options_var} "${options}" PARENT_SCOPE)
endfunction()

# The program's help: its usage lines, what it is, the command list, and
# further paragraphs (where the library is, the exit status).
run_cli(program_help --help)
split_paragraphs(paragraphs "${program_help}")
set(usage_lines "")
set(description "")
set(commands "")
set(exit_status "")
set(more_description "")
foreach(paragraph IN LISTS paragraphs)
  if(paragraph MATCHES "^Usage: ")
    string(REGEX REPLACE "^Usage: " "" paragraph "${paragraph}")
    string(REPLACE "\n" ";" lines "${paragraph}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND usage_lines "${line}")
    endforeach()
  elseif(paragraph MATCHES "^Commands:\n")
    string(REPLACE "\n" ";" lines "${paragraph}")
    list(POP_FRONT lines)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^  ([a-z][a-z0-9-]*) ")
        message(FATAL_ERROR "Cannot read the command list of orvanta-cli --help at: ${line}")
      endif()
      list(APPEND commands "${CMAKE_MATCH_1}")
    endforeach()
  elseif(paragraph MATCHES "^Exit status: (.*)$")
    set(exit_status "${CMAKE_MATCH_1}")
  elseif(description STREQUAL "")
    set(description "${paragraph}")
  else()
    list(APPEND more_description "${paragraph}")
  endif()
endforeach()
if(NOT usage_lines OR NOT commands OR description STREQUAL "" OR exit_status STREQUAL "")
  message(FATAL_ERROR "orvanta-cli --help lacks its usage, commands, description or exit status:\n${program_help}")
endif()

# NAME: "Manages the ... from a terminal." as "manages the ... from a terminal".
string(REPLACE "\n" " " name_line "${description}")
string(REGEX REPLACE "\\.$" "" name_line "${name_line}")
string(SUBSTRING "${name_line}" 0 1 first)
string(SUBSTRING "${name_line}" 1 -1 rest)
string(TOLOWER "${first}" first)
roff_text(name_line "${first}${rest}")

set(options "")
set(synopsis "")
foreach(usage IN LISTS usage_lines)
  roff_synopsis(line options "${usage}")
  string(APPEND synopsis "${line}\n")
endforeach()
list(REMOVE_DUPLICATES options)
set(global_options "${options}")

# One section per command, from its own help: "Usage: orvanta-cli NAME ...",
# its summary, and the paragraphs that describe it.
set(command_sections "")
set(command_options "")
foreach(command IN LISTS commands)
  run_cli(command_help ${command} --help)
  split_paragraphs(paragraphs "${command_help}")
  list(POP_FRONT paragraphs usage)
  if(NOT usage MATCHES "^Usage: (orvanta-cli ${command}( .*)?)$")
    message(FATAL_ERROR "orvanta-cli ${command} --help does not begin with its usage line:\n${command_help}")
  endif()
  set(options "")
  roff_synopsis(usage_roff options "${CMAKE_MATCH_1}")
  string(APPEND synopsis "${usage_roff}\n")
  string(APPEND command_sections ".SS \"${command}\"\n${usage_roff}\n")
  foreach(paragraph IN LISTS paragraphs)
    roff_paragraph(text "${paragraph}")
    string(APPEND command_sections "${text}")
  endforeach()
  foreach(option IN LISTS options)
    list(APPEND command_options "${option}|${command}")
  endforeach()
endforeach()

# OPTIONS: the program's own, then each command's with a pointer to it.
set(options_section "")
foreach(option IN LISTS global_options)
  roff_text(option_roff "${option}")
  if(option STREQUAL "--help")
    string(APPEND options_section ".TP\n.BR \\-\\-help \", \" \\-h\n"
      "Print the program's help and exit. After a command, print that command's help.\n")
  elseif(option STREQUAL "--version")
    string(APPEND options_section ".TP\n.B \\-\\-version\nPrint the program's name and version and exit.\n")
  else()
    string(APPEND options_section ".TP\n.B ${option_roff}\nSee SYNOPSIS.\n")
  endif()
endforeach()
string(APPEND options_section ".TP\n.B \\-\\-\n"
  "End a command's options: every word after it is an operand, so that a file name may begin with a dash.\n")
foreach(entry IN LISTS command_options)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 option)
  list(GET entry 1 command)
  roff_synopsis(option_roff ignored "${option}")
  roff_text(command_roff "${command}")
  string(APPEND options_section ".TP\n${option_roff}\nAn option of \\fB${command_roff}\\fR; see COMMANDS.\n")
endforeach()

set(description_roff "")
roff_paragraph(text "${description}")
string(APPEND description_roff "${text}")
foreach(paragraph IN LISTS more_description)
  roff_paragraph(text "${paragraph}")
  string(APPEND description_roff "${text}")
endforeach()

roff_text(exit_status "${exit_status}")
file(READ "${LIBRARY_ROFF}" library_roff)

# The examples name commands by hand: each must still be one of the program's.
set(examples
  "orvanta-cli add-folder ~/Music/Morning|Add every song file of a folder."
  "orvanta-cli genres|List the genres, \"All\" first."
  "orvanta-cli songs --artist \"The Larks\"|List one artist's songs, tab-separated."
  "orvanta-cli export /media/me/PLAYER|Export the library to the player mounted at /media/me/PLAYER.")
set(examples_roff "")
foreach(example IN LISTS examples)
  string(REPLACE "|" ";" example "${example}")
  list(GET example 0 example_command)
  list(GET example 1 example_text)
  string(REGEX MATCH "^orvanta-cli ([^ ]+)" ignored "${example_command}")
  if(NOT CMAKE_MATCH_1 IN_LIST commands)
    message(FATAL_ERROR "The manual page's example names a command that orvanta-cli lacks: ${example_command}")
  endif()
  roff_text(example_command "${example_command}")
  roff_text(example_text "${example_text}")
  string(APPEND examples_roff ".PP\n${example_text}\n.PP\n.RS 4\n.nf\n\\fB$ ${example_command}\\fR\n.fi\n.RE\n")
endforeach()

file(WRITE "${OUTPUT}.tmp"
".TH ORVANTA\\-CLI 1 \"${DATE}\" \"orvanta ${VERSION}\" \"User Commands\"
.\\\" Written by ManPage.cmake from orvanta-cli's help. No hyphenation: file
.\\\" names, commands and options stay whole.
.nh
.SH NAME
orvanta\\-cli \\- ${name_line}
.SH SYNOPSIS
.nf
${synopsis}.fi
.SH DESCRIPTION
${description_roff}.SH COMMANDS
${command_sections}.SH OPTIONS
${options_section}.SH EXIT STATUS
${exit_status}
${library_roff}.SH EXAMPLES
${examples_roff}.SH SEE ALSO
.BR orvanta (1)
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
