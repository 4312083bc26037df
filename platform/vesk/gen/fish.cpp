// The fish completion script: the tables, and a function that walks them over the words before
// the cursor the way the parser reads them and prints the candidates.

#include <string>

#include <vesk/gen/completions.hpp>
#include <vesk/gen/detail/tables.hpp>

namespace vesk::gen::inline VESK_ABI {

namespace {

// @P@ is the prefix of every name the script defines, @PROG@ the program. Rows count from 1;
// 0 means none. Loops walk the tables' row numbers (`@P@_arg_row`...): fish has no counting
// loop, and `seq` is a process per loop. Fish functions see no variables of their callers, so
// each helper prints its answer.
constexpr std::string_view kFunctions = R"FISH(
# The row of NODE's option `--NAME`; 0 when it has none.
function @P@_long --argument-names node name
    for i in $@P@_arg_row
        if test "$@P@_arg_node[$i]" = "$node"; and test -n "$name"; and test "$@P@_arg_long[$i]" = "$name"
            echo $i
            return
        end
    end
    echo 0
end

# The row of NODE's option `-C`; 0 when it has none.
function @P@_short --argument-names node char
    for i in $@P@_arg_row
        if test "$@P@_arg_node[$i]" = "$node"; and test -n "$char"; and test "$@P@_arg_short[$i]" = "$char"
            echo $i
            return
        end
    end
    echo 0
end

# The node that WORD selects under NODE; -1 when none.
function @P@_child --argument-names node word
    for i in $@P@_name_row
        if test "$@P@_name_parent[$i]" = "$node"; and test "$@P@_name[$i]" = "$word"
            echo $@P@_name_node[$i]
            return
        end
    end
    echo -1
end

# The row of NODE's first positional at or after row FROM; 0 when none.
function @P@_positional --argument-names node from
    for i in $@P@_arg_row[$from..-1]
        if test "$@P@_arg_node[$i]" = "$node"; and test -z "$@P@_arg_long[$i]$@P@_arg_short[$i]"
            echo $i
            return
        end
    end
    echo 0
end

# Prints the subcommands NODE offers.
function @P@_offers --argument-names node
    for i in $@P@_offer_row
        test "$@P@_offer_parent[$i]" = "$node"; and printf '%s\t%s\n' $@P@_offer[$i] $@P@_offer_help[$i]
    end
end

# Prints the options of NODE that may still be given: not given yet unless they repeat, and
# not refused together with one given (the rows after NODE).
function @P@_options --argument-names node
    set -l given $argv[2..-1]
    set -l refused
    for j in $@P@_conflict_row
        contains -- $@P@_conflict_arg[$j] $given; and set -a refused $@P@_conflict_other[$j]
    end
    for i in $@P@_arg_row
        test "$@P@_arg_node[$i]" = "$node"; or continue
        test -n "$@P@_arg_long[$i]$@P@_arg_short[$i]"; or continue
        if contains -- $i $given; and test $@P@_arg_multiple[$i] = 0
            continue
        end
        contains -- $i $refused; and continue
        test -n "$@P@_arg_long[$i]"; and printf '--%s\t%s\n' $@P@_arg_long[$i] $@P@_arg_help[$i]
        test -n "$@P@_arg_short[$i]"; and printf '-%s\t%s\n' $@P@_arg_short[$i] $@P@_arg_help[$i]
    end
end

# Prints the values of row ROW after PREFIX: its allowed values, or the paths that VALUE begins.
function @P@_values --argument-names row prefix value
    switch $@P@_arg_kind[$row]
        case c
            for i in $@P@_choice_row
                test $@P@_choice_arg[$i] = $row; and printf '%s%s\n' $prefix $@P@_choice[$i]
            end
        case p
            for path in (__fish_complete_path $value)
                printf '%s%s\n' $prefix $path
            end
    end
end

# Reads the words before the cursor as the parser does and prints the candidates for the word
# at the cursor. Words are compared unquoted, never evaluated.
function @P@_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    # node: the command reached; given: the rows of its arguments given; slot: the row from
    # which its next positional is sought; pending: the row of an option whose value is the
    # next word; ended: after `--`; trailing: a trailing list has begun (it takes every word);
    # helping: after the `help` subcommand, whose words name commands; topic: the command
    # they name; lost: they name none.
    set -l node 0
    set -l given
    set -l slot 1
    set -l pending 0
    set -l ended 0
    set -l trailing 0
    set -l helping 0
    set -l topic 0
    set -l lost 0
    for word in $words[2..-1]
        set -l open 0
        test $trailing = 0; and test $ended = 0; and set open 1
        if test $helping = 1
            if test $lost = 0
                set -l next (@P@_child $topic $word)
                if test $next -lt 0
                    set lost 1
                else
                    set topic $next
                end
            end
        else if test $pending -gt 0
            set pending 0
        else if test $open = 1; and test "$word" = --
            set ended 1
        else if test $open = 1; and string match -q -- '--?*' $word
            set -l name (string split -m 1 = -- (string sub -s 3 -- $word))[1]
            set -l row (@P@_long $node $name)
            if test $row -gt 0
                set -a given $row
                if test $@P@_arg_kind[$row] != f; and not string match -q -- '*=*' $word
                    set pending $row
                end
            end
        else if test $open = 1; and string match -q -- '-?*' $word
            set -l chars (string split '' -- (string sub -s 2 -- $word))
            set -l at 0
            for char in $chars
                set at (math $at + 1)
                set -l row (@P@_short $node $char)
                test $row -gt 0; or break
                set -a given $row
                if test $@P@_arg_kind[$row] != f
                    # The value is the rest of the word, else the next word.
                    test $at -lt (count $chars); or set pending $row
                    break
                end
            end
        else
            set -l next -1
            test $open = 1; and set next (@P@_child $node $word)
            if test $next -ge 0
                set node $next
                set given
                set slot 1
            else if test $open = 1; and test "$word" = help; and contains -- $node $@P@_name_parent
                set helping 1
                set topic $node
            else
                set -l row (@P@_positional $node $slot)
                if test $row -gt 0
                    test $@P@_arg_trailing[$row] = 1; and set trailing 1
                    if test $@P@_arg_multiple[$row] = 1
                        set slot $row
                    else
                        set slot (math $row + 1)
                    end
                    set -a given $row
                end
            end
        end
    end

    if test $helping = 1
        test $lost = 1; or @P@_offers $topic
    else if test $pending -gt 0
        @P@_values $pending '' $cur
    else if test $trailing = 1
        @P@_values $slot '' $cur
    else if test $ended = 0; and string match -q -- '--*=*' $cur
        set -l parts (string split -m 1 = -- $cur)
        set -l row (@P@_long $node (string sub -s 3 -- $parts[1]))
        test $row -gt 0; and @P@_values $row "$parts[1]=" $parts[2]
    else if test $ended = 0; and string match -q -- '-*' $cur
        @P@_options $node $given
    else
        test $ended = 1; or @P@_offers $node
        set -l row (@P@_positional $node $slot)
        test $row -gt 0; and @P@_values $row '' $cur
    end
end

complete -c @PROG@ -e
complete -c @PROG@ -f -a '(@P@_complete)'
)FISH";

}  // namespace

// The script makes one pass of `_complete` over the finished words, then picks candidates from the
// state it ends in. Take `toy -vo`, where `-v` is a flag and `-o` takes a value: `v` only joins
// `given`, while `o` is the second of two characters, so its row becomes `pending` and the next
// word is completed with that option's values. In `-ofile` the value is in the word itself and
// nothing is pending. Selecting a subcommand clears `given` and puts `slot` back to 1, since
// repeats, conflicts and positionals are judged per command. An unknown long option changes
// nothing.
std::string fish_completion(const Tree& tree) {
  // Fish functions and global variables are shared by the whole session, so every table and helper
  // carries a prefix of its program: `my-tool` gives `__my_tool`, hence `__my_tool_complete` and
  // `__my_tool_arg_node`. `identifier` is needed because a fish variable name cannot hold `-` or
  // `.`. The name that `complete -c` registers must stay exact, so `@PROG@` is filled from the
  // program's name and not from this prefix. Tables and functions must get the same prefix,
  // because the functions find the columns by name alone.
  const std::string prefix = "__" + detail::identifier(tree.program);
  // `Shell::fish` makes the row references count from 1 with 0 for none, and the functions rely on
  // it: `slot` starts at 1 and a row is used only after `-gt 0`. Nodes count from 0, the root, so
  // `_child` answers -1 for none. A single positional at row 4 moves `slot` to 5; a repeating one
  // leaves it at 4, so the next word lands there again. The closing `complete -e` drops what an
  // earlier load registered, and `-f` turns off fish's own file names, so paths come only from
  // rows of kind `p`.
  return detail::script(
      tree, detail::Shell::fish, prefix,
      "Install it as fish's vendor_completions.d/" + tree.program + ".fish, or source it.",
      kFunctions);
}

}  // namespace vesk::gen::inline VESK_ABI
