# Builds docs/, a program of another project that documents itself with vesk_generate_docs,
# against the tree installed from BUILD_DIR; installs it, and checks what it installed: its
# completions, loaded by bash itself, and its manual pages, through mandoc -Tlint.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DCXX=... -P docs.cmake

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

function(expect what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}:\n${got}\ninstead of:\n${want}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
set(installed ${WORK_DIR}/installed)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/docs -B ${build} -G Ninja
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${build})
run(${build}/notes ls --archived)
expect("notes ls --archived" "${output}"
       "Notes { command: Some(List { limit: 10, format: plain, all: false, archived: true }) }\n")
run(${CMAKE_COMMAND} --install ${build} --prefix ${installed})

# Exactly the files of the visible commands, where the shells and man look for them.
set(share ${installed}/share)
file(GLOB_RECURSE files RELATIVE ${share} ${share}/*)
list(SORT files)
set(want bash-completion/completions/notes fish/vendor_completions.d/notes.fish
    man/man1/notes-add.1 man/man1/notes-list.1 man/man1/notes-remove.1
    man/man1/notes-tags-rename.1 man/man1/notes-tags.1 man/man1/notes.1 zsh/site-functions/_notes)
expect("installed under share/" "${files}" "${want}")

foreach(page IN LISTS files)
  if(page MATCHES "^man/")
    run(mandoc -Tlint ${share}/${page})
    expect("mandoc -Tlint ${page}" "${output}" "")
  endif()
endforeach()
file(READ ${share}/man/man1/notes-list.1 page)
foreach(text IN ITEMS [[.TH "NOTES\-LIST" 1 "2024-02-29" "notes 2.1.0"]] [[Not together with \-\-all.]]
                      [[The command line was refused]])
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "notes-list.1 does not say ${text}:\n${page}")
  endif()
endforeach()
file(READ ${build}/notes.md reference)
string(FIND "${reference}" "## notes tags rename" at)
if(at EQUAL -1)
  message(FATAL_ERROR "notes.md has no section for notes tags rename:\n${reference}")
endif()

# bash completes the words as the parser reads them.
foreach(case IN ITEMS "notes |add help list remove tags" "notes list --format |json plain"
                      "notes ls --a|--all --archived"
                      "notes ls --all --|--format --help --limit"
                      "notes tags |help rename")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 line)
  list(GET case 1 want)
  string(LENGTH "${line}" point)
  run(bash --norc --noprofile -c [=[
source "$1"
read -ra COMP_WORDS <<<"$2"
[[ $2 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$2 COMP_POINT=$3
_notes notes "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
]=] bash ${share}/bash-completion/completions/notes "${line}" ${point})
  string(STRIP "${output}" output)
  expect("bash completing '${line}'" "${output}" "${want}")
endforeach()
message(STATUS "docs: notes built, documented, installed, its pages linted and completed in bash")
