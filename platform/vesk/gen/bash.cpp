// The bash completion script: the tables, and functions that walk them over the words before
// the cursor the way the parser reads them.

#include <string>

#include <vesk/gen/completions.hpp>
#include <vesk/gen/detail/tables.hpp>

namespace vesk::gen::inline VESK_ABI {

namespace {

// @P@ is the prefix of every name the script defines, @PROG@ the program.
constexpr std::string_view kFunctions = R"BASH(
# The row of NODE's option `--NAME`, in REPLY; -1 when it has none.
@P@_long() {
  local i
  for i in "${!@P@_arg_node[@]}"; do
    if ((@P@_arg_node[i] == $1)) && [[ -n $2 && ${@P@_arg_long[i]} == "$2" ]]; then
      REPLY=$i
      return
    fi
  done
  REPLY=-1
}

# The row of NODE's option `-C`, in REPLY; -1 when it has none.
@P@_short() {
  local i
  for i in "${!@P@_arg_node[@]}"; do
    if ((@P@_arg_node[i] == $1)) && [[ -n $2 && ${@P@_arg_short[i]} == "$2" ]]; then
      REPLY=$i
      return
    fi
  done
  REPLY=-1
}

# The node that WORD selects under NODE, in REPLY; -1 when none.
@P@_child() {
  local i
  for i in "${!@P@_name[@]}"; do
    if ((@P@_name_parent[i] == $1)) && [[ ${@P@_name[i]} == "$2" ]]; then
      REPLY=${@P@_name_node[i]}
      return
    fi
  done
  REPLY=-1
}

# True when NODE has subcommands (and so the `help` subcommand).
@P@_has_children() {
  local i
  for i in "${!@P@_name[@]}"; do
    ((@P@_name_parent[i] == $1)) && return 0
  done
  return 1
}

# The row of NODE's first positional at or after row FROM, in REPLY; -1 when none.
@P@_positional() {
  local i
  for ((i = $2; i < ${#@P@_arg_node[@]}; i++)); do
    ((@P@_arg_node[i] == $1)) || continue
    if [[ -z ${@P@_arg_long[i]}${@P@_arg_short[i]} ]]; then
      REPLY=$i
      return
    fi
  done
  REPLY=-1
}

# Reads the words after the program name as the parser does. Sets node, the command they
# reach; given, the rows of its arguments given (" 3 5 "); slot, the row from which its next
# positional is sought; pending, the row of an option whose value is the next word, or -1;
# ended, 1 after `--`; trailing, 1 once a trailing list has begun (it takes every word);
# helping, 1 after the `help` subcommand, whose words name commands; topic, the command they
# name; lost, 1 once they name none.
@P@_walk() {
  node=0 given=' ' slot=0 pending=-1 ended=0 trailing=0 helping=0 topic=0 lost=0
  local word name i
  for word in "$@"; do
    if ((helping)); then
      if ((!lost)); then
        @P@_child "$topic" "$word"
        if ((REPLY < 0)); then lost=1; else topic=$REPLY; fi
      fi
    elif ((pending >= 0)); then
      pending=-1
    elif ((!trailing && !ended)) && [[ $word == -- ]]; then
      ended=1
    elif ((!trailing && !ended)) && [[ $word == --?* ]]; then
      name=${word#--}
      @P@_long "$node" "${name%%=*}"
      if ((REPLY >= 0)); then
        given+="$REPLY "
        [[ ${@P@_arg_kind[REPLY]} != f && $word != *=* ]] && pending=$REPLY
      fi
    elif ((!trailing && !ended)) && [[ $word == -?* ]]; then
      for ((i = 1; i < ${#word}; i++)); do
        @P@_short "$node" "${word:i:1}"
        ((REPLY >= 0)) || break
        given+="$REPLY "
        if [[ ${@P@_arg_kind[REPLY]} != f ]]; then
          # The value is the rest of the word, else the next word.
          ((i + 1 < ${#word})) || pending=$REPLY
          break
        fi
      done
    else
      REPLY=-1
      ((!trailing && !ended)) && @P@_child "$node" "$word"
      if ((REPLY >= 0)); then
        node=$REPLY given=' ' slot=0
      elif ((!trailing && !ended)) && [[ $word == help ]] && @P@_has_children "$node"; then
        helping=1 topic=$node
      else
        @P@_positional "$node" "$slot"
        if ((REPLY >= 0)); then
          ((@P@_arg_trailing[REPLY])) && trailing=1
          if ((@P@_arg_multiple[REPLY])); then slot=$REPLY; else slot=$((REPLY + 1)); fi
          given+="$REPLY "
        fi
      fi
    fi
  done
}

# Adds to reply the subcommands NODE offers.
@P@_offers() {
  local i
  for i in "${!@P@_offer[@]}"; do
    ((@P@_offer_parent[i] == $1)) && reply+=("${@P@_offer[i]}")
  done
  return 0
}

# Adds to reply the options of node that may still be given: not given yet unless they
# repeat, and not refused together with one given.
@P@_options() {
  local i j refused=' '
  for j in "${!@P@_conflict_arg[@]}"; do
    [[ $given == *" ${@P@_conflict_arg[j]} "* ]] && refused+="${@P@_conflict_other[j]} "
  done
  for i in "${!@P@_arg_node[@]}"; do
    ((@P@_arg_node[i] == node)) || continue
    [[ -n ${@P@_arg_long[i]}${@P@_arg_short[i]} ]] || continue
    [[ $given == *" $i "* ]] && ((!@P@_arg_multiple[i])) && continue
    [[ $refused == *" $i "* ]] && continue
    [[ -n ${@P@_arg_long[i]} ]] && reply+=("--${@P@_arg_long[i]}")
    [[ -n ${@P@_arg_short[i]} ]] && reply+=("-${@P@_arg_short[i]}")
  done
  return 0
}

# Adds to reply the values of row ROW, each after PREFIX; for a path, asks for file names.
@P@_values() {
  local i
  case ${@P@_arg_kind[$1]} in
    c)
      for i in "${!@P@_choice[@]}"; do
        ((@P@_choice_arg[i] == $1)) && reply+=("$2${@P@_choice[i]}")
      done
      ;;
    p) files=1 ;;
  esac
  return 0
}

# True when WORD is made of word-break characters only, like the `=` of `--format=`.
@P@_breaks_only() {
  local i
  [[ -n $1 ]] || return 1
  for ((i = 0; i < ${#1}; i++)); do
    [[ ${COMP_WORDBREAKS-} == *"${1:i:1}"* ]] || return 1
  done
}

# Bash splits words at the characters of COMP_WORDBREAKS, so `--format=json` arrives as
# `--format`, `=` and `json`; the parser sees whole words, so the pieces that no blank
# separates on the line are joined again. Sets words, up to the cursor; cur, the last of them;
# and prefix, the part of cur before the piece bash completes, which bash keeps.
@P@_words() {
  local line=${COMP_LINE:0:COMP_POINT} piece rest i
  words=() prefix=
  for ((i = 0; i <= COMP_CWORD; i++)); do
    piece=${COMP_WORDS[i]}
    rest=${line#"${line%%[![:space:]]*}"}
    # The current word ends at the cursor.
    if ((i == COMP_CWORD)) && [[ -n $line && $piece == "$rest"* ]]; then piece=$rest; fi
    if ((i > 0)) && [[ -n $line && $rest == "$line" ]]; then
      ((i == COMP_CWORD)) && prefix=${words[-1]}
      words[-1]+=$piece
    else
      words+=("$piece")
    fi
    # Where the line and the words disagree, the words are taken as they are.
    if [[ -n $line && $rest == "$piece"* ]]; then line=${rest:${#piece}}; else line=; fi
  done
  cur=${words[-1]}
  if @P@_breaks_only "$piece"; then prefix=$cur; fi
}

# Completes the word at the cursor, which bash passes as $2. Words are compared as typed,
# never evaluated.
@P@() {
  local IFS=$' \t\n' cur prefix node given slot pending ended trailing helping topic lost
  local REPLY name candidate file files=0
  local -a words=() reply=()
  COMPREPLY=()
  @P@_words
  ((${#words[@]} >= 2)) || return 0
  @P@_walk "${words[@]:1:${#words[@]}-2}"
  if ((helping)); then
    ((lost)) || @P@_offers "$topic"
  elif ((pending >= 0)); then
    @P@_values "$pending" ''
  elif ((trailing)); then
    @P@_values "$slot" ''
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    name=${cur#--}
    name=${name%%=*}
    @P@_long "$node" "$name"
    ((REPLY >= 0)) && @P@_values "$REPLY" "--$name="
  elif ((!ended)) && [[ $cur == -* ]]; then
    @P@_options
  else
    ((ended)) || @P@_offers "$node"
    @P@_positional "$node" "$slot"
    ((REPLY >= 0)) && @P@_values "$REPLY" ''
  fi
  # Bash passes the word it completes unquoted.
  for candidate in "${reply[@]}"; do
    [[ $candidate == "$prefix${2-}"* ]] && COMPREPLY+=("${candidate#"$prefix"}")
  done
  # Readline inserts a word as it is; one that needs quoting gets the quoting of file names.
  for candidate in "${COMPREPLY[@]}"; do
    printf -v file '%q' "$candidate"
    if [[ $file != "$candidate" ]]; then
      compopt -o filenames 2>/dev/null
      break
    fi
  done
  if ((files)); then
    compopt -o filenames 2>/dev/null
    while IFS= read -r file; do COMPREPLY+=("$file"); done < <(compgen -f -- "${2-}")
  fi
  return 0
}

complete -F @P@ @PROG@
)BASH";

}  // namespace

// Returns the script as text; nothing is run or installed here. When the user completes a word,
// the script first joins the pieces bash split, then walks the words between the program name and
// the cursor, and last picks candidates from the state the walk left. The order of those tests
// matters: after `help` words name commands, a pending option takes the next word whatever it
// looks like, and a trailing list takes everything, so these come before the tests for a leading
// dash. For `prog --format js` the walk sees `--format`, sets pending to its row, and that row's
// values are offered.
std::string bash_completion(const Tree& tree) {
  // A sourced script shares one set of names with the whole shell, so its functions and tables all
  // begin with this prefix. The functions read tables such as `_arg_node` and `_name_parent`
  // through the same prefix, so tables and functions must be given the same one. The program name
  // goes through identifier() because it may hold characters, such as a dash, that a bash variable
  // name can't. The `complete` line at the end of the script names the program itself, not this
  // form of it.
  const std::string prefix = "_" + detail::identifier(tree.program);
  // The functions find an argument by its row, the index shared by the `_arg_` tables, so those
  // tables must stay in step. A row with neither a long nor a short name is a positional, and kind
  // `f` marks an option that takes no value. Bash replaces only the last piece it split off: for
  // `--format=js` the joined word is `--format=js` and the prefix `--format=`, so the candidate
  // `--format=json` is matched whole and then cut to `json`. In a short group such as `-ofile`, an
  // `o` that takes a value uses up `file`; a bare `-o` leaves it pending.
  return detail::script(
      tree, detail::Shell::bash, prefix,
      "Source it, or install it as bash-completion's completions/" + tree.program + ".",
      kFunctions);
}

}  // namespace vesk::gen::inline VESK_ABI
