#include <vesk/args/parse.hpp>

#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include <vesk/args/builtins.hpp>
#include <vesk/args/detail/lexer.hpp>
#include <vesk/args/detail/number.hpp>
#include <vesk/args/display.hpp>

namespace vesk::args::inline VESK_ABI {

std::string_view program_name(std::string_view argv0, std::string_view fallback) noexcept {
  std::size_t start = argv0.size();
  while (start > 0 && argv0[start - 1] != '/') --start;
  const std::string_view name = argv0.substr(start);
  return name.empty() ? fallback : name;
}

namespace detail {

/// One walk over the argument vector. Each command reads the words after its name until a
/// word names one of its subcommands, which then reads all the words after it. The values of
/// every command go into one buffer, a command's own values side by side.
class Matcher {
 public:
  Matcher(std::span<const std::string_view> words, std::string_view argv0, const Environment* env)
      : words_(words), argv0_(argv0), env_(env) {}

  Result<Matches> run(const Command& root);

 private:
  // Each step returns false when the parse ends there, with `error_` saying why.
  using Entry = Matches::Entry;

  // The command whose words are being read.
  struct Level {
    const Command* cmd;
    std::size_t positional = 0;  // index into cmd->args() of the next positional slot
    bool options_done = false;   // after `--`
    bool trailing = false;       // a trailing list has begun: every word is a value
    std::uint64_t given = 0;     // bit a: argument a was given (arguments past 64 are scanned)
  };

  // How the current command is invoked: the program, then each subcommand's name.
  std::string path() const {
    std::string out(bin());
    for (std::size_t i = 1; i < store_.levels.size(); ++i) {
      out += ' ';
      out += store_.levels[i].command->name();
    }
    return out;
  }

  // Ends the parse with `error`, met at the current command.
  bool fail(Error error) {
    error_.emplace(std::move(error).at(*store_.levels.back().command, path()));
    return false;
  }
  // Ends the parse with a request (help, version) or an error placed already.
  bool end(Error error) {
    error_.emplace(std::move(error));
    return false;
  }

  bool given(const Level& level, std::size_t arg) const noexcept {
    if (arg < 64) return (level.given >> arg & 1U) != 0;
    for (std::size_t e = store_.levels.back().begin; e < store_.entries.size(); ++e)
      if (store_.entries[e].arg == arg) return true;
    return false;
  }

  // Ends the parse with the current command's help, or its version when `version`.
  bool shown(const Level& level, bool version) {
    return end(version ? Error::version_shown(*level.cmd, std::string(bin()))
                       : Error::help_shown(*level.cmd, path()));
  }

  bool long_option(Level& level, std::size_t& i, const Token& token);
  bool short_options(Level& level, std::size_t& i, std::string_view letters);
  bool store(Level& level, const Arg& arg, std::string_view value,
             ValueSource source = ValueSource::command_line);
  bool refuse(const Arg& arg, std::string_view value, detail::Verdict verdict,
              std::string_view variable);
  bool from_environment(Level& level);
  bool check_relations(const Level& level);
  // Stores the element after the option word as its value, whatever it looks like.
  bool store_next(Level& level, const Arg& arg, std::size_t& i) {
    if (i + 1 >= words_.size()) return fail(Error::missing_value(display(arg)));
    const std::string_view value = words_[i + 1];
    i += 2;
    return store(level, arg, value);
  }
  bool finish(Level& level);
  bool help_subcommand(std::size_t i);
  bool unknown(const Level& level, std::string_view word);

  // The positional slot the next plain word fills: a list keeps its slot once reached.
  static const Arg* next_positional(const Level& level) noexcept {
    const auto args = level.cmd->args();
    for (std::size_t a = level.positional; a < args.size(); ++a)
      if (args[a].is_positional()) return &args[a];
    return nullptr;
  }

  static const Arg* find_long(const Command& cmd, std::string_view name) noexcept {
    for (const Arg& a : cmd.args())
      if (!a.long_name().empty() && a.long_name() == name) return &a;
    return nullptr;
  }

  static const Arg* find_short(const Command& cmd, char c) noexcept {
    for (const Arg& a : cmd.args())
      if (a.short_name() != '\0' && a.short_name() == c) return &a;
    return nullptr;
  }

  static std::uint32_t index_in(const Command& cmd, const Arg& arg) noexcept {
    return static_cast<std::uint32_t>(&arg - cmd.args().data());
  }

  std::span<const std::string_view> words_;
  // The program as usage lines name it; worked out only when a message needs it.
  std::string_view bin() const noexcept {
    return program_name(argv0_, store_.levels[0].command->name());
  }

  std::string_view argv0_;
  const Environment* env_;  // null: none
  Matches::Store store_;
  std::optional<Error> error_;
};

Result<Matches> Matcher::run(const Command& root) {
  store_.levels.push_back({.command = &root});
  Level level{&root};
  std::size_t i = 0;
  // Tested before any other rule, so that a bare command shows its help.
  if (root.is_arg_required_else_help() && words_.empty())
    return Error::help_on_missing_arguments(root, path());

  const auto step = [&]() -> bool {
    const std::string_view word = words_[i];
    const Command& cmd = *level.cmd;
    if (!level.trailing && !level.options_done) {
      const Token token = lex(word);
      switch (token.kind) {
        case Token::Kind::separator:
          // At a command that takes only subcommands, nothing could follow it.
          if (!cmd.subcommands().empty() && next_positional(level) == nullptr)
            return unknown(level, word);
          level.options_done = true;
          ++i;
          return true;
        case Token::Kind::long_option:
          return long_option(level, i, token);
        case Token::Kind::short_options:
          return short_options(level, i, token.name);
        case Token::Kind::value:
          break;
      }
      if (!cmd.subcommands().empty()) {
        if (const Command* sub = cmd.find_subcommand(word)) {
          // The parent has read all its words: settle it, then read on as the subcommand.
          store_.levels.back().chosen = sub;
          if (!finish(level)) return false;
          store_.levels.push_back({.command = sub, .begin = store_.entries.size()});
          level = Level{sub};
          ++i;
          if (sub->is_arg_required_else_help() && i == words_.size())
            return end(Error::help_on_missing_arguments(*sub, path()));
          return true;
        }
        if (word == help_command.name()) return help_subcommand(i + 1);
      }
    }
    if (const Arg* slot = next_positional(level)) {
      if (!store(level, *slot, word)) return false;
      level.trailing = slot->is_trailing();
      level.positional = index_in(cmd, *slot) + (slot->is_multiple() ? 0 : 1);
      ++i;
      return true;
    }
    // A first word that begins with a hyphen is no subcommand name but an unknown option.
    if (!cmd.subcommands().empty() && !level.options_done && !word.starts_with('-'))
      return fail(Error::invalid_subcommand(std::string(word)));
    return unknown(level, word);
  };
  while (i < words_.size())
    if (!step()) return std::move(*error_);
  if (!finish(level)) return std::move(*error_);
  return std::move(store_);
}

bool Matcher::unknown(const Level& level, std::string_view word) {
  // A word that looks like an option may be meant as a value; say how to pass it. After `--`
  // the word was no option, so no option is suggested for it.
  const bool value_tip =
      lex(word).looks_like_option() && !level.options_done && next_positional(level) != nullptr;
  return fail(Error::unknown_argument(std::string(word), value_tip, !level.options_done));
}

bool Matcher::long_option(Level& level, std::size_t& i, const Token& token) {
  const std::string_view name = token.name;
  const std::optional<std::string_view>& inline_value = token.value;

  // Help and version are flags like any other: a value given to them is refused.
  if (is_builtin_long(*level.cmd, name)) {
    if (inline_value)
      return fail(Error::too_many_values("--" + std::string(name), std::string(*inline_value)));
    return shown(level, name == version_option.long_name());
  }

  const Arg* arg = find_long(*level.cmd, name);
  if (arg == nullptr) return unknown(level, words_[i].substr(0, 2 + name.size()));  // `--name`
  if (arg->is_flag()) {
    if (inline_value)
      return fail(Error::too_many_values(display(*arg), std::string(*inline_value)));
    ++i;
    return store(level, *arg, {});
  }
  if (inline_value) {
    ++i;
    return store(level, *arg, *inline_value);
  }
  return store_next(level, *arg, i);
}

bool Matcher::short_options(Level& level, std::size_t& i, std::string_view letters) {
  for (ShortLetters cursor(letters); !cursor.done(); cursor.next()) {
    const char c = cursor.letter();
    if (is_builtin_short(*level.cmd, c)) {
      if (const std::optional<std::string_view> extra = cursor.equals_value())
        return fail(Error::too_many_values(std::string{'-', c}, std::string(*extra)));
      return shown(level, c == version_option.short_name());
    }
    const Arg* arg = find_short(*level.cmd, c);
    if (arg == nullptr) return unknown(level, "-" + std::string(cursor.character()));
    if (arg->is_flag()) {
      if (const std::optional<std::string_view> extra = cursor.equals_value())
        return fail(Error::too_many_values(display(*arg), std::string(*extra)));
      if (!store(level, *arg, {})) return false;
      continue;
    }
    // A value option takes the rest of the word (`-mvalue`, `-m=value`) or the next element.
    if (const std::optional<std::string_view> value = cursor.attached_value()) {
      ++i;
      return store(level, *arg, *value);
    }
    return store_next(level, *arg, i);
  }
  ++i;
  return true;
}

bool Matcher::store(Level& level, const Arg& arg, std::string_view value, ValueSource source) {
  const std::uint32_t index = index_in(*level.cmd, arg);
  if (!arg.is_multiple() && given(level, index))
    return fail(Error::repeated_argument(display(arg)));
  Entry entry{.value = {.text = value}, .arg = index, .source = source};
  // A flag takes no value; any other argument's type reads it.
  if (arg.is_flag()) {
    entry.value.number = 1;
  } else if (const detail::Verdict verdict = arg.reader().read(arg.rules(), value, entry.value);
             !verdict) {
    return refuse(arg, value, verdict, source == ValueSource::environment ? arg.env() : "");
  }
  store_.entries.push_back(entry);
  if (index < 64) level.given |= std::uint64_t{1} << index;
  return true;
}

bool Matcher::refuse(const Arg& arg, std::string_view value, detail::Verdict verdict,
                     std::string_view variable) {
  if (verdict.outcome() == detail::Verdict::Outcome::not_utf8)
    return fail(Error::invalid_utf8(display(arg), std::string(value), variable));
  std::string expected =
      verdict.reason().empty() ? arg.reader().expected(arg.rules()) : std::string(verdict.reason());
  return fail(Error::value_validation(display(arg), std::string(value), std::move(expected),
                                      variable, arg.choices()));
}

// The arguments not given take their environment variable's value, as if given.
bool Matcher::from_environment(Level& level) {
  const auto args = level.cmd->args();
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    const Arg& arg = args[a];
    if (arg.env().empty() || given(level, a)) continue;
    const std::optional<std::string_view> value = env_->find(arg.env());
    if (value && !value->empty() && !store(level, arg, *value, ValueSource::environment))
      return false;
  }
  return true;
}

// Conflicts, in both directions, named in the order they were given; then what the given
// arguments need and was not given.
bool Matcher::check_relations(const Level& level) {
  const Command& cmd = *level.cmd;
  const auto args = cmd.args();
  std::vector<std::string> missing;
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    if (!given(level, a)) continue;
    for (std::string_view id : args[a].conflicts()) {
      const Arg* other = cmd.find_arg(id);
      if (other == nullptr) continue;
      const std::uint32_t b = index_in(cmd, *other);
      if (!given(level, b)) continue;
      std::uint32_t first = a, second = b;
      for (std::size_t e = store_.levels.back().begin; e < store_.entries.size(); ++e) {
        if (store_.entries[e].arg == a || store_.entries[e].arg == b) {
          first = store_.entries[e].arg;
          second = first == a ? b : a;
          break;
        }
      }
      return fail(Error::argument_conflict(display(args[first]), display(args[second])));
    }
    for (std::string_view id : args[a].needs()) {
      const Arg* other = cmd.find_arg(id);
      if (other == nullptr || given(level, index_in(cmd, *other))) continue;
      std::string shown = display(*other);
      if (std::find(missing.begin(), missing.end(), shown) == missing.end())
        missing.push_back(std::move(shown));
    }
  }
  if (!missing.empty()) return fail(Error::missing_required_argument(std::move(missing)));
  return true;
}

bool Matcher::finish(Level& level) {
  const Command& cmd = *level.cmd;
  const auto args = cmd.args();

  if (env_ != nullptr && cmd.has_environment() && !from_environment(level)) return false;
  if (cmd.has_conflicts() && !check_relations(level)) return false;

  for (const Group& group : cmd.has_group_rules() ? cmd.groups() : std::span<const Group>{}) {
    if (group.is_multiple() && !group.is_required()) continue;  // a group that only names
    const Arg* present[2] = {nullptr, nullptr};
    std::size_t count = 0;
    for (std::string_view id : group.members())
      if (const Arg* member = cmd.find_arg(id);
          member != nullptr && given(level, index_in(cmd, *member))) {
        if (count < 2) present[count] = member;
        ++count;
      }
    if (!group.is_multiple() && count > 1)
      return fail(Error::argument_conflict(display(*present[0]), display(*present[1])));
    if (group.is_required() && count == 0) {
      std::vector<std::string> members;
      for (std::string_view id : group.members())
        if (const Arg* member = cmd.find_arg(id)) members.push_back(display(*member));
      return fail(Error::missing_required_argument(std::move(members)));
    }
  }

  // The required arguments not given; past the 64th, each is looked at.
  const std::uint64_t given_mask = level.given;
  if ((cmd.required_args() & ~given_mask) != 0 || cmd.has_many_args()) {
    std::vector<std::string> missing;
    for (std::uint32_t a = 0; a < args.size(); ++a)
      if (args[a].is_required() && !given(level, a)) missing.push_back(display(args[a]));
    if (!missing.empty()) return fail(Error::missing_required_argument(std::move(missing)));
  }

  if (cmd.is_subcommand_required() && store_.levels.back().chosen == nullptr) {
    std::vector<std::string> names;
    for (const Command& sub : cmd.subcommands())
      if (!sub.is_hidden()) names.emplace_back(sub.name());
    return fail(Error::missing_subcommand(std::move(names)));
  }

  // Defaults stand in as if given, read when they were declared; flags not given read false.
  // A declaration built while compiling cannot hold a default that does not read; one built
  // while running can, and is refused here.
  const auto fall_back = [&](std::uint32_t a) {
    const Arg& arg = args[a];
    if (!arg.default_reads()) {
      RawValue scratch{arg.default_value()};
      const detail::Verdict verdict = arg.reader().read(arg.rules(), arg.default_value(), scratch);
      return refuse(arg, arg.default_value(), verdict, "");
    }
    store_.entries.push_back(
        {.value = {.text = arg.default_value(), .number = arg.default_number()},
         .arg = a,
         .source = ValueSource::default_value});
    return true;
  };
  for (std::uint64_t left = cmd.fallback_args() & ~given_mask; left != 0; left &= left - 1)
    if (!fall_back(static_cast<std::uint32_t>(std::countr_zero(left)))) return false;
  for (std::uint32_t a = 64; cmd.has_many_args() && a < args.size(); ++a)
    if ((args[a].is_flag() || args[a].has_default()) && !given(level, a) && !fall_back(a))
      return false;
  return true;
}

// `help` followed by a path of subcommand names. It ends at a command with no subcommands;
// `help` itself names the help command, which takes no subcommands either.
bool Matcher::help_subcommand(std::size_t i) {
  const std::string help_path = path() + " " + std::string(help_command.name());
  const Command* target = store_.levels.back().command;
  std::string target_path = path();
  bool of_help = false;
  bool names_only = false;  // after `--`
  for (; i < words_.size(); ++i) {
    const std::string_view word = words_[i];
    const Token token = names_only ? Token{} : lex(word);
    if (token.looks_like_option()) {
      // The help command's own options.
      if (word == "-h" || word == "--help") return end(Error::help_shown(help_command, help_path));
      if (token.kind == Token::Kind::separator) {
        names_only = true;
        continue;
      }
      return end(Error::unknown_argument(std::string(word)).at(help_command, help_path));
    }
    if (of_help)
      return end(Error::invalid_subcommand(std::string(word)).at(help_command, target_path));
    if (target->subcommands().empty())
      return end(Error::invalid_subcommand(std::string(word)).at(*target, target_path));
    const Command* sub = target->find_subcommand(word);
    if (sub == nullptr && word == help_command.name()) {
      of_help = true;
      target_path += " ";
      target_path += word;
      continue;
    }
    if (sub == nullptr)
      return end(Error::invalid_subcommand(std::string(word)).at(*target, target_path));
    target = sub;
    target_path += " ";
    target_path += sub->name();
  }
  return end(of_help ? Error::help_shown(help_command, target_path)
                     : Error::help_shown(*target, target_path));
}

}  // namespace detail

Result<Matches> parse(const Command& root, std::span<const std::string_view> argv) {
  detail::Matcher matcher(argv.empty() ? argv : argv.subspan(1),
                          argv.empty() ? std::string_view{} : argv[0], nullptr);
  return matcher.run(root);
}

Result<Matches> parse(const Command& root, std::span<const std::string_view> argv,
                      const Environment& env) {
  detail::Matcher matcher(argv.empty() ? argv : argv.subspan(1),
                          argv.empty() ? std::string_view{} : argv[0],
                          env.is_none() ? nullptr : &env);
  return matcher.run(root);
}

}  // namespace vesk::args::inline VESK_ABI
