/*
 * Declares at compile time how the `live` subcommands are written on the command line and which
 * record field each argument fills. Schemas pair member pointers with argument ids, so a field
 * that is removed from a record breaks the build here. The table built from them is what the
 * top-level `live` command nests, and add_commands hands the same table to a parser command. A new
 * subcommand needs a record, a schema above the table, and a table entry at its variant position.
 */
#pragma once
// The `live` subcommands: one schema per `LiveCommands` record, their table, and
// `LiveCommands::add_commands` over it.

#include <vesk/abi.hpp>
#include <vesk/args/record.hpp>
#include <vesk/cli/records.hpp>

namespace vesk::cli::inline VESK_ABI::grammar::live {

/// `revive` and `fork` take the flag of `start`, whose help they point to.
template <class Record>
constexpr auto pulse_psyche_as_start(bool Record::*member) {
  // The `bool Record::*` parameter lets Record be deduced from the member pointer and refuses a
  // field of another type at compile time. The id is written here and again in `start`, so rename
  // both together.
  return args::option(member, "pulse_psyche").help("260523-648: see LiveCommands::Start");
}

// The full explanation of pulse_psyche has to stay on this schema, because the help of `revive`
// and `fork` only sends the reader here.
inline constexpr auto start =
    args::record<LiveCommands::Start>("start")
        .about("Start a live agent")
        .fields(args::positional(&LiveCommands::Start::id, "id"),
                args::option(&LiveCommands::Start::period, "period"),
                args::option(&LiveCommands::Start::pulse_psyche, "pulse_psyche")
                    .help("260523-648: when set, routine cadence wakes (PULSE_TRIGGER) invoke the "
                          "Psyche LLM resume turn. When unset (default), cadence wakes fire only "
                          "the echo-commune gate"));

// No conflict is declared between id and all, so `vesk live stop a --all` can deliver both, and
// the code that acts on the record has to choose.
inline constexpr auto stop = args::record<LiveCommands::Stop>("stop")
                                 .about("Stop a live agent or all live agents")
                                 .fields(args::positional(&LiveCommands::Stop::id, "id"),
                                         args::option(&LiveCommands::Stop::all, "all"));

// The string given to conflicts_with is the id of another option in this record, so renaming `all`
// means changing it too. It backs the help's promise that `--all --offline` is refused, while here
// and verbose combine with either.
inline constexpr auto list =
    args::record<LiveCommands::List>("list")
        .about(
            "List live agents. Default emits one terse line per agent (TAG:id). Pass "
            "--verbose for the full info.json dump and pending counts. Use --all to include "
            "offline, --offline for offline-only, --here to filter by current repo")
        .fields(args::option(&LiveCommands::List::all, "all")
                    .help("Include offline live agents alongside online ones"),
                args::option(&LiveCommands::List::offline, "offline")
                    .help("Show only offline live agents (mutually exclusive with --all)")
                    .conflicts_with("all"),
                args::option(&LiveCommands::List::here, "here")
                    .help("Filter live agents by current-cwd repo-name overlap (project_history)"),
                args::option(&LiveCommands::List::verbose, "verbose")
                    .help("Show full per-agent info.json dump and pending count. Default emits "
                          "one terse `{TAG}:{id}` line per agent"));

inline constexpr auto commune =
    args::record<LiveCommands::Commune>("commune")
        .about("Send a communal update (reads message body from stdin)")
        .fields(args::positional(&LiveCommands::Commune::self_id, "self_id"));

// The name given to record is the word typed by the user, with a hyphen. The C++ identifier uses
// an underscore.
inline constexpr auto pulse_wait =
    args::record<LiveCommands::PulseWait>("pulse-wait")
        .about("Wait for a pulse")
        .fields(args::positional(&LiveCommands::PulseWait::seconds, "seconds"));

inline constexpr auto list_psyches =
    args::record<LiveCommands::ListPsyches>("list-psyches").about("List psyche processes");

inline constexpr auto psyche_download =
    args::record<LiveCommands::PsycheDownload>("psyche-download")
        .about("Download psyche state")
        .fields(args::positional(&LiveCommands::PsycheDownload::self_id, "self_id"));

inline constexpr auto clear_psyche =
    args::record<LiveCommands::ClearPsyche>("clear-psyche")
        .about("Clear psyche state")
        .fields(args::positional(&LiveCommands::ClearPsyche::self_id, "self_id"));

// Positionals are filled in the order declared: `suppress-drift a p` gives self_id `a` and project
// `p`. Swapping the two lines would swap the meaning of existing command lines.
inline constexpr auto suppress_drift =
    args::record<LiveCommands::SuppressDrift>("suppress-drift")
        .about(
            "Write a per-(self_id, project) drift suppression marker so future "
            "psyche-download invocations skip the same-project drift directive (D-09 \"Don't "
            "ask again\" option)")
        .fields(args::positional(&LiveCommands::SuppressDrift::self_id, "self_id"),
                args::positional(&LiveCommands::SuppressDrift::project, "project"));

inline constexpr auto revive =
    args::record<LiveCommands::Revive>("revive")
        .about("Revive a live agent")
        .fields(args::positional(&LiveCommands::Revive::id, "id"),
                args::option(&LiveCommands::Revive::period, "period"),
                pulse_psyche_as_start(&LiveCommands::Revive::pulse_psyche));

inline constexpr auto boot_spine =
    args::record<LiveCommands::BootSpine>("boot-spine")
        .about("Start the Spine supervisor")
        .fields(args::positional(&LiveCommands::BootSpine::id, "id"));

// short_name('m') makes `-m` a second spelling of the message option. The hidden top-level
// `signoff` has no message field, so only this command can carry one.
inline constexpr auto signoff =
    args::record<LiveCommands::Signoff>("signoff")
        .about("Graceful signoff with INIT_SIGNOFF")
        .fields(args::positional(&LiveCommands::Signoff::id, "id"),
                args::positional(&LiveCommands::Signoff::has_psyche, "has_psyche"),
                args::option(&LiveCommands::Signoff::message, "message")
                    .short_name('m')
                    .help("Optional final commune message bundled with signoff"));

// message is marked trailing and declared last, so a new positional belongs before it.
inline constexpr auto amend_signoff =
    args::record<LiveCommands::AmendSignoff>("amend-signoff")
        .about("Amend Psyche context after signoff with additional notes")
        .fields(args::positional(&LiveCommands::AmendSignoff::self_id, "self_id"),
                args::positional(&LiveCommands::AmendSignoff::message, "message").trailing());

// The source comes first: `vesk live fork a b` sets src to `a` and new_id to `b`. That `a` exists
// and `b` is free is stated only in help text, so the code that runs the command has to check
// both.
inline constexpr auto fork =
    args::record<LiveCommands::Fork>("fork")
        .about(
            "Fork an existing live agent's psyche state to a new ID and start it. Copies "
            "{src}.md and {src}-memformat.xml from psyche_dir, then runs `live start "
            "<new_id>`. Both ids are validated against id_validate regex")
        .fields(args::positional(&LiveCommands::Fork::src, "src")
                    .help("Source agent ID — must have an existing context file in "
                          "psyches/tracked/"),
                args::positional(&LiveCommands::Fork::new_id, "new_id")
                    .help("New agent ID — must not already have an eskery perch"),
                args::option(&LiveCommands::Fork::period, "period"),
                pulse_psyche_as_start(&LiveCommands::Fork::pulse_psyche));

// Whether resolve was given decides the kind of output, so a default_value on it would take away
// the form without arguments.
inline constexpr auto pick_spec =
    args::record<LiveCommands::PickSpec>("pick-spec")
        .about(
            "Build an AskUserQuestion-ready JSON spec for /quor:live no-arg picker. Without "
            "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
            "history. With --resolve <name>, emits a `resolve` spec describing cross-repo "
            "collision state for that name")
        .fields(args::option(&LiveCommands::PickSpec::resolve, "resolve")
                    .help("Resolve a user-typed agent name against project + eskery state. When "
                          "set, output kind is \"resolve\" instead of auto/pick/prompt-new"));

/// One schema per alternative of `LiveCommands::Variant`, whose order the table follows.
inline constexpr args::Table<LiveCommands, start, stop, list, commune, pulse_wait, list_psyches,
                             psyche_download, clear_psyche, suppress_drift, revive, boot_spine,
                             signoff, amend_signoff, fork, pick_spec>
    table{};

}  // namespace vesk::cli::inline VESK_ABI::grammar::live

// Making and finding a record of the set is compiled once, in records.cpp.
extern template struct vesk::args::Alternatives<vesk::cli::LiveCommands::Variant>;

namespace vesk::cli::inline VESK_ABI {

// The table is an inline constexpr variable with static storage, so the returned command may refer
// to its data without a lifetime concern. Being constexpr also makes this member implicitly
// inline, which lets several source files include the header.
constexpr args::Command LiveCommands::add_commands(args::Command live) {
  return live.subcommands(grammar::live::table.commands, grammar::live::table.index);
}

}  // namespace vesk::cli::inline VESK_ABI
