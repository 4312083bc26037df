# Builds an example of examples/ against the tree installed from BUILD_DIR, as its README says,
# and runs the tests it registers with CTest; then what is particular to each example.
#   cmake -DEXAMPLE=checks|notes -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DCXX=... -P example.cmake

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/${EXAMPLE} -B ${build} -G Ninja
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure --no-tests=error)
message(STATUS "${EXAMPLE}: built against the installed tree; its tests pass through CTest")

# The listing points at each check's name in the example's own source, typed in nowhere.
if(EXAMPLE STREQUAL "checks")
  run(${build}/sizes_checks --list --format json)
  set(listing "${output}")
  file(READ ${SOURCE_DIR}/examples/checks/sizes_checks.cpp source)
  foreach(name IN ITEMS reads_every_case units_are_powers_of_1024 largest_size)
    string(FIND "${source}" "{\"${name}\"" at)
    string(SUBSTRING "${source}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
    math(EXPR line "${line} + 1")
    string(FIND "${before}" "\n" last_break REVERSE)
    string(LENGTH "${name}" length)
    math(EXPR start "${at} - ${last_break} + 2")
    math(EXPR end "${start} + ${length}")
    set(want "\"name\": \"${name}\", \"kind\": \"unit\", \"ignore\": false, \"ignore_message\": \"\", \"source_path\": \"sizes_checks.cpp\", \"start_line\": ${line}, \"start_col\": ${start}, \"end_line\": ${line}, \"end_col\": ${end} }")
    string(FIND "${listing}" "${want}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "the listing lacks\n${want}\nit says:\n${listing}")
    endif()
  endforeach()
  message(STATUS "checks: the listing points at each name")
endif()

# notes as its users meet it: installed, run as a process, its manual pages linted and shown
# by man, its completions driven in bash, zsh and fish (tests/completions, table notes_cases.py).
if(EXAMPLE STREQUAL "notes")
  set(share ${WORK_DIR}/installed/share)
  set(notes ${WORK_DIR}/installed/bin/notes)
  run(${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/installed)

  # notes_run(STATUS status [ENV NAME=value...] ARGS word... SAYS text...): runs notes, with
  # NOTES_DIR unset unless ENV sets it. It must end with `status`, write each text to standard
  # output (status 0) or standard error (any other), and nothing to the other stream.
  function(notes_run)
    cmake_parse_arguments(PARSE_ARGV 0 R "" "STATUS" "ENV;ARGS;SAYS")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NOTES_DIR ${R_ENV} ${notes} ${R_ARGS}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(said "${out}")
    set(quiet "${err}")
    if(NOT R_STATUS EQUAL 0)
      set(said "${err}")
      set(quiet "${out}")
    endif()
    set(problem "")
    if(NOT status STREQUAL R_STATUS)
      set(problem "status ${status} instead of ${R_STATUS}")
    elseif(NOT quiet STREQUAL "")
      set(problem "the wrong stream was written")
    endif()
    foreach(text IN LISTS R_SAYS)
      string(FIND "${said}" "${text}" at)
      if(at EQUAL -1)
        set(problem "it does not say\n${text}")
      endif()
    endforeach()
    if(problem)
      message(FATAL_ERROR "notes ${R_ARGS} (${R_ENV}): ${problem}\nstdout:\n${out}\nstderr:\n${err}")
    endif()
  endfunction()

  notes_run(STATUS 0 ARGS add "hello world" -t home
            SAYS "dir: \".notes\"\ncommand: add\ntext: [\"hello world\"]\ntag: [\"home\"]\n")
  notes_run(STATUS 0 ENV NOTES_DIR=/srv/notes ARGS ls --since 1h30m --format json
            SAYS "dir: \"/srv/notes\"\ncommand: list\nlimit: 10\nformat: json\nsince: Some(1h30m)\n")
  notes_run(STATUS 0 ENV NOTES_DIR=/srv/notes ARGS --dir here tag remove work
            SAYS "dir: \"here\"\ncommand: tag remove\ntag: \"work\"\nids: []\n")
  notes_run(STATUS 0 ARGS --help SAYS "Usage: notes [OPTIONS] <COMMAND>" "[env: NOTES_DIR=]")
  notes_run(STATUS 0 ARGS --version SAYS "notes 1.0.0\n")
  notes_run(STATUS 2 ARGS list --all --archived SAYS "error: " "--archived")
  notes_run(STATUS 2 ARGS list --limit 0 SAYS "expected a whole number from 1 to 1000")
  notes_run(STATUS 2 ARGS add SAYS "<TEXT>...")
  notes_run(STATUS 2 ARGS SAYS "Usage: notes [OPTIONS] <COMMAND>")
  # Output that never arrives fails, with a word on standard error: a record as help does.
  foreach(words IN ITEMS "tag;add;work;7" "--help")
    execute_process(COMMAND ${notes} ${words} OUTPUT_FILE /dev/full RESULT_VARIABLE status
                    ERROR_VARIABLE err)
    if(NOT status EQUAL 1 OR NOT err MATCHES "^notes: writing to standard output failed: ")
      message(FATAL_ERROR "notes ${words} >/dev/full: status ${status}:\n${err}")
    endif()
  endforeach()
  message(STATUS "notes: accepted, refused and helped as a process")

  # Exactly the files of the visible commands, where the shells and man look for them; the
  # pages say what the declaration and vesk_generate_docs gave them.
  file(GLOB_RECURSE files RELATIVE ${share} ${share}/*)
  list(SORT files)
  set(want bash-completion/completions/notes fish/vendor_completions.d/notes.fish
      man/man1/notes-add.1 man/man1/notes-list.1 man/man1/notes-tag-add.1
      man/man1/notes-tag-remove.1 man/man1/notes-tag.1 man/man1/notes.1 zsh/site-functions/_notes)
  if(NOT files STREQUAL want)
    message(FATAL_ERROR "installed under share/:\n${files}\ninstead of:\n${want}")
  endif()
  file(READ ${share}/man/man1/notes-list.1 page)
  foreach(text IN ITEMS [[.TH "NOTES\-LIST" 1 "2026-12-01" "notes 1.0.0"]]
                        [[Not together with \-\-all.]] [[The command line was refused]])
    string(FIND "${page}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "notes-list.1 does not say ${text}:\n${page}")
    endif()
  endforeach()
  file(READ ${build}/notes.md reference)
  string(FIND "${reference}" "## notes tag remove" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "notes.md has no section for notes tag remove:\n${reference}")
  endif()

  set(python /usr/bin/python3)
  set(completions ${SOURCE_DIR}/tests/completions)
  run(${python} ${completions}/pages.py ${share}/man/man1 1.0.0 notes=${notes})
  foreach(shell IN ITEMS bash zsh fish)
    run(${python} ${completions}/drive.py ${shell} ${share} notes)
  endforeach()
  message(STATUS "notes: its pages and reference written as declared, pass mandoc -Tlint and man; bash, zsh and fish complete it")
endif()
