#pragma once
// The mistakes a declaration can make, each named by a function. None is constexpr: a
// declaration built while compiling that calls one is no constant expression, and the compiler
// refuses it naming the function it called, with the declaration's own words (the argument's
// id among them) in the calls that led there.

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::declaration_error {

// Found as an argument is declared.
inline void default_value_does_not_read() {}
inline void too_many_relations() {}
inline void second_check_on_an_argument() {}

// Found by `validate`.
inline void duplicate_long_option() {}
inline void duplicate_short_option() {}
inline void duplicate_argument_id() {}
inline void duplicate_command_name_or_alias() {}
inline void conflict_names_no_argument() {}
inline void requirement_names_no_argument() {}
inline void argument_conflicts_with_what_it_needs() {}
inline void group_member_names_no_argument() {}
inline void required_positional_after_optional_one() {}
inline void list_positional_is_not_the_last_positional() {}
inline void trailing_argument_is_not_positional() {}
inline void flag_with_default_or_choices() {}
inline void flag_with_environment_variable() {}
inline void choices_on_an_argument_that_is_not_text() {}
inline void range_on_values_it_cannot_bound() {}
inline void range_that_is_empty() {}
inline void check_on_values_of_another_type() {}
inline void record_rows_do_not_match_its_members() {}
inline void record_member_bound_twice() {}
inline void record_with_two_subcommand_members() {}
inline void subcommand_index_misses_a_name() {}

}  // namespace vesk::args::inline VESK_ABI::declaration_error
