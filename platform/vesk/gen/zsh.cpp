// The zsh completion function: the tables, and functions that walk them over the words before
// the cursor the way the parser reads them.

#include <string>

#include <vesk/gen/completions.hpp>
#include <vesk/gen/detail/tables.hpp>

namespace vesk::gen::inline VESK_ABI {

namespace {

// @P@ is the prefix of every name the script defines (and the function's own name), @PROG@
// the program. Rows count from 1; 0 means none.
constexpr std::string_view kFunctions = R"ZSH(
# The row of NODE's option `--NAME`, in REPLY; 0 when it has none.
@P@_long() {
  local -i i
  REPLY=0
  for (( i = 1; i <= $#@P@_arg_node; i++ )); do
    if (( @P@_arg_node[i] == $1 )) && [[ -n $2 && $@P@_arg_long[i] == "$2" ]]; then
      REPLY=$i
      return
    fi
  done
}

# The row of NODE's option `-C`, in REPLY; 0 when it has none.
@P@_short() {
  local -i i
  REPLY=0
  for (( i = 1; i <= $#@P@_arg_node; i++ )); do
    if (( @P@_arg_node[i] == $1 )) && [[ -n $2 && $@P@_arg_short[i] == "$2" ]]; then
      REPLY=$i
      return
    fi
  done
}

# The node that WORD selects under NODE, in REPLY; -1 when none.
@P@_child() {
  local -i i
  REPLY=-1
  for (( i = 1; i <= $#@P@_name; i++ )); do
    if (( @P@_name_parent[i] == $1 )) && [[ $@P@_name[i] == "$2" ]]; then
      REPLY=$@P@_name_node[i]
      return
    fi
  done
}

# True when NODE has subcommands (and so the `help` subcommand).
@P@_has_children() {
  (( ${@P@_name_parent[(I)$1]} ))
}

# The row of NODE's first positional at or after row FROM, in REPLY; 0 when none.
@P@_positional() {
  local -i i
  REPLY=0
  for (( i = $2; i <= $#@P@_arg_node; i++ )); do
    (( @P@_arg_node[i] == $1 )) || continue
    if [[ -z $@P@_arg_long[i]$@P@_arg_short[i] ]]; then
      REPLY=$i
      return
    fi
  done
}

# Reads the words after the program name as the parser does. Sets node, the command they
# reach; given, the rows of its arguments given (" 3 5 "); slot, the row from which its next
# positional is sought; pending, the row of an option whose value is the next word, or 0;
# ended, 1 after `--`; trailing, 1 once a trailing list has begun (it takes every word);
# helping, 1 after the `help` subcommand, whose words name commands; topic, the command they
# name; lost, 1 once they name none.
@P@_walk() {
  node=0 given=' ' slot=1 pending=0 ended=0 trailing=0 helping=0 topic=0 lost=0
  local word name
  local -i i
  for word in "$@"; do
    if (( helping )); then
      if (( !lost )); then
        @P@_child $topic "$word"
        if (( REPLY < 0 )); then lost=1; else topic=$REPLY; fi
      fi
    elif (( pending )); then
      pending=0
    elif (( !trailing && !ended )) && [[ $word == -- ]]; then
      ended=1
    elif (( !trailing && !ended )) && [[ $word == --?* ]]; then
      name=${word#--}
      @P@_long $node "${name%%=*}"
      if (( REPLY )); then
        given+="$REPLY "
        [[ $@P@_arg_kind[REPLY] != f && $word != *=* ]] && pending=$REPLY
      fi
    elif (( !trailing && !ended )) && [[ $word == -?* ]]; then
      for (( i = 2; i <= $#word; i++ )); do
        @P@_short $node "$word[i]"
        (( REPLY )) || break
        given+="$REPLY "
        if [[ $@P@_arg_kind[REPLY] != f ]]; then
          # The value is the rest of the word, else the next word.
          (( i < $#word )) || pending=$REPLY
          break
        fi
      done
    else
      REPLY=-1
      (( !trailing && !ended )) && @P@_child $node "$word"
      if (( REPLY >= 0 )); then
        node=$REPLY given=' ' slot=1
      elif (( !trailing && !ended )) && [[ $word == help ]] && @P@_has_children $node; then
        helping=1 topic=$node
      else
        @P@_positional $node $slot
        if (( REPLY )); then
          (( @P@_arg_trailing[REPLY] )) && trailing=1
          if (( @P@_arg_multiple[REPLY] )); then slot=$REPLY; else slot=$(( REPLY + 1 )); fi
          given+="$REPLY "
        fi
      fi
    fi
  done
}

# Adds to offers the subcommands NODE offers, as `name:description`.
@P@_offers() {
  local -i i
  for (( i = 1; i <= $#@P@_offer; i++ )); do
    (( @P@_offer_parent[i] == $1 )) && offers+=("${@P@_offer[i]//:/\\:}:$@P@_offer_help[i]")
  done
  return 0
}

# Adds to options those of node that may still be given: not given yet unless they repeat,
# and not refused together with one given.
@P@_options() {
  local -i i j
  local refused=' '
  for (( j = 1; j <= $#@P@_conflict_arg; j++ )); do
    [[ $given == *" $@P@_conflict_arg[j] "* ]] && refused+="$@P@_conflict_other[j] "
  done
  for (( i = 1; i <= $#@P@_arg_node; i++ )); do
    (( @P@_arg_node[i] == node )) || continue
    [[ -n $@P@_arg_long[i]$@P@_arg_short[i] ]] || continue
    [[ $given == *" $i "* ]] && (( !@P@_arg_multiple[i] )) && continue
    [[ $refused == *" $i "* ]] && continue
    [[ -n $@P@_arg_long[i] ]] && options+=("--${@P@_arg_long[i]//:/\\:}:$@P@_arg_help[i]")
    [[ -n $@P@_arg_short[i] ]] && options+=("-${@P@_arg_short[i]//:/\\:}:$@P@_arg_help[i]")
  done
  return 0
}

# Adds to values the allowed values of row ROW; for a path, asks for file names.
@P@_values() {
  local -i i
  case $@P@_arg_kind[$1] in
    c)
      for (( i = 1; i <= $#@P@_choice; i++ )); do
        (( @P@_choice_arg[i] == $1 )) && values+=("$@P@_choice[i]")
      done
      ;;
    p) files=1 ;;
  esac
  return 0
}

# Completes the word at the cursor. Words are compared unquoted, never evaluated.
@P@() {
  local node given slot pending ended trailing helping topic lost REPLY name
  local -a offers options values
  local -i files=0 ret=1
  @P@_walk "${(@Q)words[2,CURRENT-1]}"
  if (( helping )); then
    (( lost )) || @P@_offers $topic
  elif (( pending )); then
    @P@_values $pending
  elif (( trailing )); then
    @P@_values $slot
  elif (( !ended )) && [[ $PREFIX == --*=* ]]; then
    name=${${PREFIX#--}%%=*}
    @P@_long $node "$name"
    if (( REPLY )); then
      compset -P '[^=]#='
      @P@_values $REPLY
    fi
  elif (( !ended )) && [[ $PREFIX == -* ]]; then
    @P@_options
  else
    (( ended )) || @P@_offers $node
    @P@_positional $node $slot
    (( REPLY )) && @P@_values $REPLY
  fi
  (( $#offers )) && _describe -t commands command offers && ret=0
  (( $#options )) && _describe -t options option options && ret=0
  (( $#values )) && compadd -a values && ret=0
  (( files )) && _files && ret=0
  return ret
}

if [[ $funcstack[1] == @P@ ]]; then
  @P@ "$@"
else
  compdef @P@ @PROG@
fi
)ZSH";

}  // namespace

// When completing, the emitted main function passes the unquoted words between the program name
// and the cursor to its walk helper, then picks candidates from the state that results. That state
// lives in the main function's locals, which zsh's dynamic scoping lets the helpers read and set;
// lookups answer in REPLY, so it must be used before the next lookup. For `toy remote show --fo`,
// with remote as node 1 and show as node 2, node goes from 0 to 1 to 2, given and slot start
// afresh each time because argument rows belong to one command, and `--fo` leads to node 2's
// options.
std::string zsh_completion(const Tree& tree) {
  // Begins the name of every array and function in the script, so the tables and the template must
  // receive the same prefix. For a program `my-tool`, identifier gives `my_tool`, the prefix is
  // `_my_tool`, and `@P@_arg_node` in the template becomes `_my_tool_arg_node`, the array that
  // table_columns writes. The underscore in front also keeps a program such as `3d-view` from
  // yielding a name that starts with a digit, which a zsh parameter name may not. The program's
  // own name stays unaltered in `#compdef` and `@PROG@`, since zsh has to match the command as it
  // is typed.
  const std::string prefix = "_" + detail::identifier(tree.program);
  // script writes the `#compdef` line, this hint, the tables and last the functions, whose closing
  // test runs as the file loads. Autoloaded, the file is the body of a function named after it, so
  // the file name must equal prefix for `$funcstack[1]` to match; that first call defines the
  // helpers and then completes. The arrays outlive it because `typeset -ga` makes them global. The
  // other branch calls `compdef`, which exists only after compinit. Argument rows count from 1
  // here: row 0 of flatten becomes 1, leaving 0 for none, while node numbers still start at 0.
  return detail::script(
      tree, detail::Shell::zsh, prefix,
      "Put it on fpath as " + prefix + " (compinit loads it), or source it after compinit.",
      kFunctions);
}

}  // namespace vesk::gen::inline VESK_ABI
