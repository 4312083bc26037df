#pragma once
// Records bound to declarations. A record type is declared once, as a row per member that
// binds the member to its argument; the command declaration, the conversion from matches and
// the rendering all follow from those rows.
//
//   struct Send { std::string target; std::optional<std::string> from; bool deferred = false; };
//
//   inline constexpr auto send =
//       args::record<Send>("send")
//           .about("Send a message")
//           .fields(args::positional(&Send::target, "target"),
//                   args::positional(&Send::from, "from"),
//                   args::option(&Send::deferred, "deferred").help("Spool only"));
//
// The member's type alone decides what kind of argument it is (`FieldType`): a value type
// (`std::string`, a path, a number, a duration, a program's own type with a `ValueType`) is
// required unless defaulted, `std::optional<T>` may be absent, `bool` is a flag,
// `std::vector<T>` a list, an enum with `choices_of` a choice among names. A member
// that holds a set of records (`args::subcommands`) makes the record's command take those
// records as subcommands. A set is a struct holding `std::variant<Records...> value`, and its
// table (`args::Table`) names one declared record per alternative. A set may declare
// `static constexpr Command add_commands(Command)` and
// `static bool from_matches(Matches&, Set& into, std::unique_ptr<Error>& error)` (over its
// table), and a `render_to(std::string&, const Set&)` found with it; declaring, converting and
// rendering then go through them (`detail/set_hooks.hpp` names each hook).
//
// Schemas, and the tables that list them, must be variables with static storage (`inline
// constexpr` at namespace scope): the declarations hold views into them.
//
// Each part has a header of its own, all included here: field types (`field_type.hpp`), rows
// (`row.hpp`), schemas (`schema.hpp`), what follows from a schema (`declare.hpp`, `convert.hpp`,
// `render_record.hpp`), tables (`table.hpp`) and the parsing entry (`parse_record.hpp`).

#include <vesk/args/convert.hpp>
#include <vesk/args/declare.hpp>
#include <vesk/args/field_type.hpp>
#include <vesk/args/parse_record.hpp>
#include <vesk/args/render_record.hpp>
#include <vesk/args/row.hpp>
#include <vesk/args/schema.hpp>
#include <vesk/args/table.hpp>
