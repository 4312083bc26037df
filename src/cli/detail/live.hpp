/*
 * Declares, at compile time, the subcommands that sit under `live`. Each schema pairs a command's
 * settings with a tuple of rows, and the row order fixes both the numbering of positionals and the
 * order in which convert fills the record. table_of collects the declared commands in the order of
 * `LiveCommands::Variant`, so moving a schema within the file does not change which alternative a
 * name selects. The rows name no value kinds, since infer derives them from the member types.
 */
#pragma once
// The `live` subcommand table: one schema per `LiveCommands` variant, in declaration order.

#include "cli/detail/schema.hpp"
#include "cli/records.hpp"

namespace vesk::cli::detail {

using L = LiveCommands;

/// `revive` and `fork` take the flag of `start`, whose help they point to.
inline constexpr args::Arg pulse_psyche_as_start =
    option("pulse_psyche", "pulse-psyche").help("260523-648: see LiveCommands::Start");

template <>
struct Schema<L::Start> {
  static constexpr CommandInfo info{"start", "Start", "Start a live agent"};
  // The first string of an option is its id, the key by which read takes the value out of the
  // matches; the second is what is typed. `--pulse-psyche` therefore arrives under `pulse_psyche`.
  static constexpr auto fields = std::tuple{
      field(&L::Start::id, positional("id")),
      field(&L::Start::period, option("period", "period")),
      field(
          &L::Start::pulse_psyche,
          option("pulse_psyche", "pulse-psyche")
              .help("260523-648: when set, routine cadence wakes (PULSE_TRIGGER) invoke the Psyche "
                    "LLM resume turn. When unset (default), cadence wakes fire only the "
                    "echo-commune gate")),
  };
};

template <>
struct Schema<L::Stop> {
  static constexpr CommandInfo info{"stop", "Stop", "Stop a live agent or all live agents"};
  // No conflict is declared between the two rows, unlike `--offline` in `List`, so this schema
  // lets `id` and `--all` reach the record together.
  static constexpr auto fields = std::tuple{
      field(&L::Stop::id, positional("id")),
      field(&L::Stop::all, option("all", "all")),
  };
};

template <>
struct Schema<L::List> {
  static constexpr CommandInfo info{
      "list", "List",
      "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for the "
      "full info.json dump and pending counts. Use --all to include offline, --offline for "
      "offline-only, --here to filter by current repo"};
  // The conflict is declared on the `offline` row alone. `here` and `verbose` carry none, so each
  // can be combined with either of the other two.
  static constexpr auto fields = std::tuple{
      field(&L::List::all,
            option("all", "all").help("Include offline live agents alongside online ones")),
      field(&L::List::offline,
            option("offline", "offline")
                .help("Show only offline live agents (mutually exclusive with --all)")
                .conflicts_with("all")),
      field(&L::List::here,
            option("here", "here")
                .help("Filter live agents by current-cwd repo-name overlap (project_history)")),
      field(
          &L::List::verbose,
          option("verbose", "verbose")
              .help("Show full per-agent info.json dump and pending count. Default emits one terse "
                    "`{TAG}:{id}` line per agent")),
  };
};

template <>
struct Schema<L::Commune> {
  static constexpr CommandInfo info{"commune", "Commune",
                                    "Send a communal update (reads message body from stdin)"};
  // The message body has no row, so conversion fills only `self_id` and the body never passes
  // through the matches.
  static constexpr auto fields = std::tuple{field(&L::Commune::self_id, positional("self_id"))};
};

template <>
struct Schema<L::PulseWait> {
  static constexpr CommandInfo info{"pulse-wait", "PulseWait", "Wait for a pulse"};
  // The accepted form of `seconds` hangs on the member's type: changing that type in the record
  // changes what the parser takes, with no edit here.
  static constexpr auto fields = std::tuple{field(&L::PulseWait::seconds, positional("seconds"))};
};

template <>
struct Schema<L::ListPsyches> {
  static constexpr CommandInfo info{"list-psyches", "ListPsyches", "List psyche processes"};
  // With an empty tuple field_count is 0, so declare adds no group, and convert has nothing to
  // read and returns a default record.
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<L::PsycheDownload> {
  static constexpr CommandInfo info{"psyche-download", "PsycheDownload", "Download psyche state"};
  // Ids need to be distinct only within one command. `self_id` can recur in other schemas because
  // select hands each conversion the chosen subcommand's own matches.
  static constexpr auto fields =
      std::tuple{field(&L::PsycheDownload::self_id, positional("self_id"))};
};

template <>
struct Schema<L::ClearPsyche> {
  static constexpr CommandInfo info{"clear-psyche", "ClearPsyche", "Clear psyche state"};
  static constexpr auto fields = std::tuple{field(&L::ClearPsyche::self_id, positional("self_id"))};
};

template <>
struct Schema<L::SuppressDrift> {
  static constexpr CommandInfo info{
      "suppress-drift", "SuppressDrift",
      "Write a per-(self_id, project) drift suppression marker so future psyche-download "
      "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)"};
  // In `suppress-drift a1 web` the first word fills `self_id` and the second `project`. Swapping
  // the rows would still compile but would silently swap the two on the command line.
  static constexpr auto fields = std::tuple{
      field(&L::SuppressDrift::self_id, positional("self_id")),
      field(&L::SuppressDrift::project, positional("project")),
  };
};

template <>
struct Schema<L::Revive> {
  static constexpr CommandInfo info{"revive", "Revive", "Revive a live agent"};
  // field takes the shared argument by value, so infer sets the kind on a copy and the constant
  // stays as it is for `fork` to use as well.
  static constexpr auto fields = std::tuple{
      field(&L::Revive::id, positional("id")),
      field(&L::Revive::period, option("period", "period")),
      field(&L::Revive::pulse_psyche, pulse_psyche_as_start),
  };
};

template <>
struct Schema<L::BootSpine> {
  // `boot-spine` is the name that is typed and that select compares; `BootSpine` becomes the name
  // of the argument group.
  static constexpr CommandInfo info{"boot-spine", "BootSpine", "Start the Spine supervisor"};
  static constexpr auto fields = std::tuple{field(&L::BootSpine::id, positional("id"))};
};

template <>
struct Schema<L::Signoff> {
  static constexpr CommandInfo info{"signoff", "Signoff", "Graceful signoff with INIT_SIGNOFF"};
  // An option takes no positional number, so `id` stays first and `has_psyche` second wherever the
  // `message` row stands.
  static constexpr auto fields = std::tuple{
      field(&L::Signoff::id, positional("id")),
      field(&L::Signoff::has_psyche, positional("has_psyche")),
      field(&L::Signoff::message, option("message", "message")
                                      .short_name('m')
                                      .help("Optional final commune message bundled with signoff")),
  };
};

template <>
struct Schema<L::AmendSignoff> {
  static constexpr CommandInfo info{"amend-signoff", "AmendSignoff",
                                    "Amend Psyche context after signoff with additional notes"};
  // `self_id` has to precede the trailing `message`, so that the first word after `amend-signoff`
  // is read as the id and not as part of the text.
  static constexpr auto fields = std::tuple{
      field(&L::AmendSignoff::self_id, positional("self_id")),
      field(&L::AmendSignoff::message, positional("message").trailing()),
  };
};

template <>
struct Schema<L::Fork> {
  static constexpr CommandInfo info{
      "fork", "Fork",
      "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
      "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are "
      "validated against id_validate regex"};
  // `fork a b` sets `src` to a and `new_id` to b. The conditions on both ids appear here only as
  // help text; neither the rows nor the conversion test them.
  static constexpr auto fields = std::tuple{
      field(&L::Fork::src,
            positional("src").help(
                "Source agent ID — must have an existing context file in psyches/tracked/")),
      field(&L::Fork::new_id,
            positional("new_id").help("New agent ID — must not already have an eskery perch")),
      field(&L::Fork::period, option("period", "period")),
      field(&L::Fork::pulse_psyche, pulse_psyche_as_start),
  };
};

template <>
struct Schema<L::PickSpec> {
  static constexpr CommandInfo info{
      "pick-spec", "PickSpec",
      "Build an AskUserQuestion-ready JSON spec for /quor:live no-arg picker. Without --resolve, "
      "emits an `auto`/`pick`/`prompt-new` spec based on project-local repo history. With "
      "--resolve <name>, emits a `resolve` spec describing cross-repo collision state for that "
      "name"};
  // Calling the command without `--resolve` depends on the member being an optional: for a plain
  // string infer would mark the option as required, since it has no default.
  static constexpr auto fields = std::tuple{
      field(&L::PickSpec::resolve,
            option("resolve", "resolve")
                .help("Resolve a user-typed agent name against project + eskery state. When set, "
                      "output kind is \"resolve\" instead of auto/pick/prompt-new")),
  };
};

}  // namespace vesk::cli::detail
