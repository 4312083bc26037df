// The parse checks. Each feeds one literal vector to the grammar and verifies what comes back;
// the executable hands them to the check runner.

#include "cli_parse.hpp"

#include <algorithm>
#include <array>

#include <vesk/cli/period.hpp>
#include "frame.hpp"

namespace vesk::suite {

namespace {

using C = cli::Commands;
using L = cli::LiveCommands;

// The predicate is generic because `Commands::List` and `LiveCommands::List` are separate types
// that share these four field names. It is passed as the `fields` argument of both `holds` and
// `expect`, where one set flag is enough for the record not to count as the expected one.
constexpr auto all_flags_off = [](const auto& list) {
  return !list.all && !list.offline && !list.here && !list.verbose;
};

// clang-format off
constexpr Check checks[] = {
{"parse_setup", [](Parse parse) {
    // `expect` takes its source location as a default argument, which is evaluated here at the
    // call. A refused parse, a missing command or a wrong variant is therefore all reported at
    // this line, not inside the frame.
    const auto setup = expect<C::Setup>(parse({"vesk", "setup", "testid"}), "expected Setup, got ");
    assert_eq(setup.id, "testid");
    // The record's own `mode` starts as an empty string, so "listen" has to come from the grammar
    // filling in the argument that was left out.
    assert_eq(setup.mode, "listen");
}},
{"parse_setup_with_mode", [](Parse parse) {
    const auto setup = expect<C::Setup>(parse({"vesk", "setup", "testid", "wait"}), "expected Setup, got ");
    assert_eq(setup.id, "testid");
    assert_eq(setup.mode, "wait");
}},
{"parse_poll_minimal", [](Parse parse) {
    const auto poll = expect<C::Poll>(parse({"vesk", "poll", "myid"}), "expected Poll, got ");
    assert_eq(poll.id, "myid");
    assert_eq(poll.mode, "listen");
    assert_that(!poll.setup, "!setup");
    assert_that(!poll.live, "!live");
    assert_that(!poll.psyche, "!psyche");
    // The `Poll` member starts at 0, so 500 is the grammar's default for the absent option. A
    // conversion that skipped the field would show up here as 0.
    assert_eq(poll.timeout, 500);
}},
{"parse_poll_all_flags", [](Parse parse) {
    // The mode is typed out here, with the same value the minimal check gets by omission, so that
    // all three flags follow both positionals.
    const auto poll = expect<C::Poll>(
        parse({"vesk", "poll", "myid", "listen", "--setup", "--live", "--psyche"}), "expected Poll, got ");
    assert_eq(poll.id, "myid");
    assert_eq(poll.mode, "listen");
    assert_that(poll.setup, "setup");
    assert_that(poll.live, "live");
    assert_that(poll.psyche, "psyche");
    assert_eq(poll.timeout, 500);
}},
{"parse_poll_session_id", [](Parse parse) {
    const auto poll = expect<C::Poll>(
        parse({"vesk", "poll", "myid", "--session-id", "abc-123-uuid"}), "expected Poll, got ");
    assert_eq(poll.id, "myid");
    // `some` builds a full optional string, so presence and text are compared in one step: an
    // absent id fails just as a different one does.
    assert_eq(poll.session_id, some("abc-123-uuid"));
}},
{"parse_doctor", [](Parse parse) {
    const auto doctor = expect<C::Doctor>(parse({"vesk", "doctor"}), "expected Doctor, got ");
    assert_that(!doctor.fix, "!fix");
}},
{"parse_doctor_fix", [](Parse parse) {
    const auto doctor = expect<C::Doctor>(parse({"vesk", "doctor", "--fix"}), "expected Doctor, got ");
    assert_that(doctor.fix, "fix");
}},
{"parse_send", [](Parse parse) {
    const auto send = expect<C::Send>(parse({"vesk", "send", "target", "from"}), "expected Send, got ");
    assert_eq(send.target, "target");
    // `from` is the optional second positional, so the plain word after the target fills it
    // without any option name.
    assert_eq(send.from, some("from"));
    assert_eq(send.reply_to, none);
    assert_that(!send.deferred, "!deferred");
}},
{"parse_send_without_from", [](Parse parse) {
    const auto send = expect<C::Send>(parse({"vesk", "send", "target"}), "expected Send, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, none);
    assert_eq(send.reply_to, none);
    assert_that(!send.deferred, "!deferred");
}},
{"parse_send_with_reply_to", [](Parse parse) {
    const auto send = expect<C::Send>(
        parse({"vesk", "send", "target", "--reply-to", "myid"}), "expected Send with --reply-to, got ");
    assert_eq(send.target, "target");
    // `--reply-to` takes the word after it as its value. "myid" must land in `reply_to` alone, and
    // the optional second positional must stay empty although one more word follows the target.
    assert_eq(send.from, none);
    assert_eq(send.reply_to, some("myid"));
    assert_that(!send.deferred, "!deferred");
}},
{"parse_send_deferred", [](Parse parse) {
    const auto send = expect<C::Send>(
        parse({"vesk", "send", "target", "from", "--deferred"}), "expected Send with --deferred, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, some("from"));
    assert_eq(send.reply_to, none);
    assert_that(send.deferred, "deferred");
}},
{"parse_deliver_alias", [](Parse parse) {
    // The alias yields the same `Send` record as `send`, and no field tells which word was typed.
    // The expectations are therefore those of `parse_send`.
    const auto send = expect<C::Send>(
        parse({"vesk", "deliver", "target", "from"}), "expected Send (via deliver alias), got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, some("from"));
    assert_eq(send.reply_to, none);
    assert_that(!send.deferred, "!deferred");
}},
{"parse_ring", [](Parse parse) {
    const auto ring = expect<C::Ring>(parse({"vesk", "ring", "target", "from"}), "expected Ring, got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, some("from"));
}},
{"parse_ring_without_from", [](Parse parse) {
    const auto ring = expect<C::Ring>(parse({"vesk", "ring", "target"}), "expected Ring, got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, none);
}},
{"parse_ask_alias", [](Parse parse) {
    const auto ring = expect<C::Ring>(parse({"vesk", "ask", "target", "from"}), "expected Ring (via ask alias), got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, some("from"));
}},
{"parse_reply_deprecated", [](Parse parse) {
    const auto reply = expect<C::Reply>(
        parse({"vesk", "reply", "sender", "myid"}), "expected Reply (deprecated), got ");
    assert_eq(reply.sender, "sender");
    assert_eq(reply.my_id, some("myid"));
}},
{"parse_list", [](Parse parse) {
    // `cli` is const, so `unwrap` works on a copy of its command. `holds` gives only a bool, so a
    // failure prints the condition text passed below, where `expect` would print the rendering of
    // the command that was found.
    const auto cli = unwrap(parse({"vesk", "list"}));
    assert_that(holds<C::List>(unwrap(cli.command), all_flags_off),
                "matches!(cli.command.unwrap(), Commands::List\n"
                "    { all: false, offline: false, here: false, verbose: false })");
}},
{"parse_stop_id", [](Parse parse) {
    const auto stop = expect<C::Stop>(parse({"vesk", "stop", "myid"}), "expected Stop, got ");
    assert_eq(stop.id, some("myid"));
    assert_that(!stop.all, "!all");
}},
{"parse_stop_all", [](Parse parse) {
    const auto stop = expect<C::Stop>(parse({"vesk", "stop", "--all"}), "expected Stop, got ");
    // `--all` alone must parse, with the id left absent rather than filled with some placeholder.
    // Code that reads the record has to look at both fields.
    assert_eq(stop.id, none);
    assert_that(stop.all, "all");
}},
{"parse_cleanup_session", [](Parse parse) {
    const auto cleanup = expect<C::CleanupSession>(
        parse({"vesk", "cleanup-session"}), "expected CleanupSession, got ");
    assert_eq(cleanup.session_id, none);
}},
{"parse_cleanup_session_with_id", [](Parse parse) {
    const auto cleanup = expect<C::CleanupSession>(
        parse({"vesk", "cleanup-session", "sess123"}), "expected CleanupSession, got ");
    assert_eq(cleanup.session_id, some("sess123"));
}},
{"parse_gsd_setup", [](Parse parse) {
    const auto cli = unwrap(parse({"vesk", "gsd-setup"}));
    // `GsdSetup` has no fields, so which alternative the variant holds is all there is to compare.
    assert_that(holds<C::GsdSetup>(unwrap(cli.command)), "matches!(cli.command.unwrap(), Commands::GsdSetup)");
}},
{"parse_reboot", [](Parse parse) {
    const auto reboot = expect<C::Reboot>(parse({"vesk", "reboot", "myid"}), "expected Reboot, got ");
    assert_eq(reboot.id, some("myid"));
}},
{"parse_reboot_without_id", [](Parse parse) {
    const auto reboot = expect<C::Reboot>(parse({"vesk", "reboot"}), "expected Reboot, got ");
    assert_eq(reboot.id, none);
}},
{"parse_stash", [](Parse parse) {
    const auto stash = expect<C::Stash>(parse({"vesk", "stash", "myid"}), "expected Stash, got ");
    assert_eq(stash.id, "myid");
    assert_eq(stash.has_psyche, none);
}},
{"parse_stash_with_psyche", [](Parse parse) {
    const auto stash = expect<C::Stash>(parse({"vesk", "stash", "myid", "has_psyche"}), "expected Stash, got ");
    assert_eq(stash.id, "myid");
    assert_eq(stash.has_psyche, some("has_psyche"));
}},
{"parse_session_resume", [](Parse parse) {
    const auto cli = unwrap(parse({"vesk", "session-resume"}));
    assert_that(holds<C::SessionResume>(unwrap(cli.command)),
                "matches!(cli.command.unwrap(), Commands::SessionResume)");
}},
{"parse_live_start", [](Parse parse) {
    // `Start` belongs to the `live` set, so `expect` first requires the command to be `Live` and
    // then looks inside it. Where both sets have a record of one name, as with `C::Stop` and
    // `L::Stop`, the types differ and one is never accepted for the other.
    const auto start = expect<L::Start>(parse({"vesk", "live", "start", "waffle"}), "expected Live Start, got ");
    assert_eq(start.id, "waffle");
    // The parse must leave an omitted period absent, because the fallback is applied afterwards by
    // `effective_period`. A default of 480 declared in the grammar would make this fail, and a
    // caller could no longer tell a given 480 from none.
    assert_eq(start.period, none);
    assert_that(!start.pulse_psyche, "!pulse_psyche");
}},
{"parse_live_start_period", [](Parse parse) {
    const auto start = expect<L::Start>(
        parse({"vesk", "live", "start", "waffle", "--period", "600"}), "expected Live Start, got ");
    assert_eq(start.id, "waffle");
    assert_eq(start.period, some(600));
    assert_that(!start.pulse_psyche, "!pulse_psyche");
}},
{"live_start_default_period_is_480", [](Parse) {
    // An agent started without --period runs with the fallback period.
    assert_eq(cli::effective_period(none), 480);
}},
{"live_start_period_60_threads_through", [](Parse parse) {
    const auto start = expect<L::Start>(
        parse({"vesk", "live", "start", "doyle", "--period", "60"}), "expected Live Start, got ");
    assert_eq(start.id, "doyle");
    // 60 differs from the fallback of 480, so a period lost on the way could not pass for the
    // given one.
    assert_eq(start.period, some(60));
    assert_that(!start.pulse_psyche, "!pulse_psyche");
}},
{"live_start_pulse_psyche_default_false", [](Parse parse) {
    const auto start = expect<L::Start>(parse({"vesk", "live", "start", "doyle"}), "expected Live Start, got ");
    // `assert_or` prints this message exactly as written, without the `assertion failed:` lead
    // that `assert_that` gives.
    assert_or(!start.pulse_psyche, "bare start must default pulse_psyche=false");
}},
{"live_start_pulse_psyche_flag_parses", [](Parse parse) {
    const auto start = expect<L::Start>(
        parse({"vesk", "live", "start", "doyle", "--pulse-psyche"}), "expected Live Start, got ");
    assert_or(start.pulse_psyche, "--pulse-psyche must parse to true");
}},
{"live_revive_pulse_psyche_flag_parses", [](Parse parse) {
    const auto revive = expect<L::Revive>(
        parse({"vesk", "live", "revive", "doyle", "--pulse-psyche"}), "expected Live Revive, got ");
    assert_or(revive.pulse_psyche, "--pulse-psyche must parse to true on revive");
}},
{"live_fork_pulse_psyche_flag_parses", [](Parse parse) {
    const auto fork = expect<L::Fork>(
        parse({"vesk", "live", "fork", "src", "new", "--pulse-psyche"}), "expected Live Fork, got ");
    assert_or(fork.pulse_psyche, "--pulse-psyche must parse to true on fork");
}},
{"parse_live_stop", [](Parse parse) {
    const auto stop = expect<L::Stop>(parse({"vesk", "live", "stop", "myid"}), "expected Live Stop, got ");
    assert_eq(stop.id, some("myid"));
    assert_that(!stop.all, "!all");
}},
{"parse_live_stop_all", [](Parse parse) {
    const auto stop = expect<L::Stop>(parse({"vesk", "live", "stop", "--all"}), "expected Live Stop, got ");
    assert_eq(stop.id, none);
    assert_that(stop.all, "all");
}},
{"parse_live_list", [](Parse parse) {
    // The returned record is dropped because the predicate has already tested its four flags
    // inside `expect`. A set flag fails with the prefix and the rendered command, which shows
    // which flag it was.
    expect<L::List>(parse({"vesk", "live", "list"}), "expected Live List, got ", all_flags_off);
}},
{"parse_live_commune", [](Parse parse) {
    const auto commune = expect<L::Commune>(
        parse({"vesk", "live", "commune", "selfid"}), "expected Live Commune, got ");
    assert_eq(commune.self_id, some("selfid"));
}},
{"parse_live_commune_no_id", [](Parse parse) {
    const auto commune = expect<L::Commune>(parse({"vesk", "live", "commune"}), "expected Live Commune, got ");
    assert_eq(commune.self_id, none);
}},
{"parse_live_amend_signoff", [](Parse parse) {
    const auto amend = expect<L::AmendSignoff>(
        parse({"vesk", "live", "amend-signoff", "doyle", "extra", "work", "done"}),
        "expected Live AmendSignoff, got ");
    assert_eq(amend.self_id, "doyle");
    // The braced list works because `assert_eq` deduces its type from the left side only, so the
    // list becomes a vector of strings. The three words after the id must stay three elements in
    // typed order, not one joined text.
    assert_eq(amend.message, {"extra", "work", "done"});
}},
{"parse_live_pulse_wait", [](Parse parse) {
    const auto wait = expect<L::PulseWait>(
        parse({"vesk", "live", "pulse-wait", "120"}), "expected Live PulseWait, got ");
    // The field is a number, so the word "120" has to be converted during the parse; the literal
    // here takes the field's 64-bit type.
    assert_eq(wait.seconds, 120);
}},
{"parse_live_list_psyches", [](Parse parse) {
    // The record is empty, so selecting the right variant inside `Live` is the whole check.
    expect<L::ListPsyches>(parse({"vesk", "live", "list-psyches"}), "expected Live ListPsyches, got ");
}},
{"parse_live_psyche_download", [](Parse parse) {
    const auto download = expect<L::PsycheDownload>(
        parse({"vesk", "live", "psyche-download", "selfid"}), "expected Live PsycheDownload, got ");
    assert_eq(download.self_id, some("selfid"));
}},
{"parse_live_clear_psyche", [](Parse parse) {
    const auto clear = expect<L::ClearPsyche>(
        parse({"vesk", "live", "clear-psyche", "selfid"}), "expected Live ClearPsyche, got ");
    assert_eq(clear.self_id, some("selfid"));
}},
{"parse_live_revive", [](Parse parse) {
    const auto revive = expect<L::Revive>(parse({"vesk", "live", "revive", "myid"}), "expected Live Revive, got ");
    assert_eq(revive.id, "myid");
    assert_eq(revive.period, none);
    assert_that(!revive.pulse_psyche, "!pulse_psyche");
}},
{"parse_live_revive_period", [](Parse parse) {
    const auto revive = expect<L::Revive>(
        parse({"vesk", "live", "revive", "myid", "--period", "300"}), "expected Live Revive, got ");
    assert_eq(revive.id, "myid");
    assert_eq(revive.period, some(300));
    assert_that(!revive.pulse_psyche, "!pulse_psyche");
}},
{"reject_unknown_subcommand", [](Parse parse) {
    // The error itself is not printed: refusal is all this check asks for.
    assert_or(!parse({"vesk", "foobar"}), "unknown subcommand 'foobar' should fail to parse");
}},
};
// clang-format on

template <std::size_t I>
checks::RunResult run_check() {
  // Each index gets its own function, since the registry entry holds a function without arguments
  // while a body needs a parse to call. A failed assertion aborts the check inside the body, so
  // the next line is reached only when every assertion held.
  checks[I].body(parse_vector);
  return checks::RunResult::passed();
}

// The index pack yields one entry per check in source order: `entries[0]` pairs `parse_setup` with
// `run_check<0>`, and `entries[47]` pairs `reject_unknown_subcommand` with `run_check<47>`. Name
// and function come from the same index, so they cannot drift apart.
template <std::size_t... I>
constexpr std::array<checks::CheckEntry, sizeof...(I)> make_entries(std::index_sequence<I...>) {
  return {
      checks::entry_of(checks[I].name, {.kind = checks::CheckKind::integration}, &run_check<I>)...};
}

// This must stay a named object at namespace scope, because the registry below keeps the addresses
// of its elements rather than copies.
constexpr auto entries = make_entries(std::make_index_sequence<std::size(checks)>{});

// Only pointers are sorted, at compile time, and `entries` itself keeps the source order. With the
// present names, `live_fork_pulse_psyche_flag_parses` comes first although it stands among the
// later checks, and `reject_unknown_subcommand` comes last.
constexpr auto registry = [] {
  std::array<const checks::CheckEntry*, entries.size()> sorted{};
  for (std::size_t i = 0; i < entries.size(); ++i) sorted[i] = &entries[i];
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->name < b->name; });
  return sorted;
}();

// Adding or removing a check stops the build until this number is changed too, so a check cannot
// vanish unnoticed.
static_assert(registry.size() == 48);
// Comparing neighbours is enough only because the registry is sorted, which puts equal names side
// by side. On the unsorted entries a repeated name further away would slip through.
static_assert(std::adjacent_find(registry.begin(), registry.end(),
                                 [](const auto* a, const auto* b) { return a->name == b->name; }) ==
                  registry.end(),
              "check names must be unique");

}  // namespace

// The span covers the caller's braced list, which lives until the end of the full expression
// holding the call. The result may outlive that list because the command records own their
// strings. The definition stands outside the unnamed namespace to match the header's declaration,
// which is also what lets `run_check` name it earlier.
args::Result<cli::Cli> parse_vector(Argv argv) {
  return cli::Cli::parse_args(std::span<const std::string_view>(argv.begin(), argv.size()));
}

// The span refers to the constexpr array itself, so it stays valid for the whole run.
std::span<const Check> checks_in_source_order() {
  return checks;
}

// The pointers lead to `entries`, which also has static storage, so the runner can keep them
// without copying.
std::span<const checks::CheckEntry* const> check_registry() {
  return registry;
}

}  // namespace vesk::suite
