#include "args/parse.hpp"

#include <limits>
#include <optional>
#include <string>

#include "args/detail/display.hpp"
#include "args/help.hpp"
#include "text/utf8.hpp"

namespace vesk::args {

std::string_view program_name(std::string_view argv0, std::string_view fallback) noexcept {
  const std::size_t slash = argv0.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
  return name.empty() ? fallback : name;
}

namespace detail {

namespace {

// Reads an unsigned decimal number: digits only, no sign, no blanks, at most `max`.
std::optional<std::uint64_t> read_unsigned(std::string_view text, std::uint64_t max) noexcept {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string quote(std::string_view word) {
  std::string out = "'";
  out += text::lossy(word);
  out += '\'';
  return out;
}

}  // namespace

/// One walk over the argument vector. Each command level matches the words after its name;
/// a subcommand takes all words after its own name.
class Matcher {
 public:
  Matcher(std::span<const std::string_view> words, std::string_view bin)
      : words_(words), bin_(bin) {}

  Result<Matches> match(const Command& cmd, const std::string& path, std::size_t i);

 private:
  // State of one command level while its words are read.
  struct Level {
    const Command& cmd;
    const std::string& path;
    Matches matches;
    std::size_t positional = 0;  // index into cmd.args() of the next positional slot
    bool options_done = false;   // after `--`
    bool trailing = false;       // a trailing list has begun: every word is a value
  };

  Error fail(const Level& level, ErrorKind kind, std::string reason) const {
    return Error::make(kind, std::move(reason)).rendered(level.cmd, level.path);
  }

  std::optional<Error> long_option(Level& level, std::size_t& i);
  std::optional<Error> short_options(Level& level, std::size_t& i);
  std::optional<Error> store(Level& level, const Arg& arg, std::string_view value);
  // Stores the element after the option word as its value, whatever it looks like.
  std::optional<Error> store_next(Level& level, const Arg& arg, std::size_t& i) {
    if (i + 1 >= words_.size())
      return fail(level, ErrorKind::missing_value,
                  "a value is required for '" + display(arg) + "' but none was supplied");
    const std::string_view value = words_[i + 1];
    i += 2;
    return store(level, arg, value);
  }
  Error unexpected_value(const Level& level, const Arg& flag, std::string_view value) const {
    return fail(level, ErrorKind::too_many_values,
                "unexpected value " + quote(value) + " for '" + display(flag) +
                    "' found; no more were expected");
  }
  std::optional<Error> finish(Level& level);
  Error help_subcommand(const Command& cmd, const std::string& path, std::size_t i) const;
  Error unknown(const Level& level, std::string_view word) const;

  Error help(const Level& level) const {
    return Error::make(ErrorKind::help_shown, render_help(level.cmd, level.path));
  }

  Error version(const Level& level) const {
    std::string text(bin_);
    text += ' ';
    text += level.cmd.version();
    text += '\n';
    return Error::make(ErrorKind::version_shown, std::move(text));
  }

  // The positional slot the next plain word fills: a list keeps its slot once reached.
  const Arg* next_positional(const Level& level) const {
    const auto args = level.cmd.args();
    for (std::size_t a = level.positional; a < args.size(); ++a)
      if (args[a].is_positional()) return &args[a];
    return nullptr;
  }

  const Arg* find_long(const Command& cmd, std::string_view name) const {
    for (const Arg& a : cmd.args())
      if (!a.long_name().empty() && a.long_name() == name) return &a;
    return nullptr;
  }

  const Arg* find_short(const Command& cmd, char c) const {
    for (const Arg& a : cmd.args())
      if (a.short_name() != '\0' && a.short_name() == c) return &a;
    return nullptr;
  }

  std::uint32_t index_in(const Command& cmd, const Arg& arg) const {
    return static_cast<std::uint32_t>(&arg - cmd.args().data());
  }

  std::span<const std::string_view> words_;
  std::string_view bin_;
};

Result<Matches> Matcher::match(const Command& cmd, const std::string& path, std::size_t i) {
  // Tested before any other rule, so that a bare command shows its help.
  if (cmd.is_arg_required_else_help() && i == words_.size())
    return Error::make(ErrorKind::help_on_missing_arguments, render_help(cmd, path));

  Level level{cmd, path, Matches(cmd)};
  level.matches.values_.reserve(cmd.args().size());

  while (i < words_.size()) {
    const std::string_view word = words_[i];
    if (!level.trailing && !level.options_done) {
      if (word == "--") {
        level.options_done = true;
        ++i;
        continue;
      }
      if (word.size() > 2 && word.starts_with("--")) {
        if (auto error = long_option(level, i)) return std::move(*error);
        continue;
      }
      if (word.size() > 1 && word[0] == '-') {
        if (auto error = short_options(level, i)) return std::move(*error);
        continue;
      }
      if (!cmd.subcommands().empty()) {
        if (const Command* sub = cmd.find_subcommand(word)) {
          const std::string sub_path = path + " " + std::string(sub->name());
          auto sub_matches = match(*sub, sub_path, i + 1);
          if (!sub_matches) return std::move(sub_matches).error();
          level.matches.subcommand_name_ = sub->name();
          level.matches.subcommand_ = std::make_unique<Matches>(std::move(sub_matches).value());
          break;
        }
        if (word == "help") return help_subcommand(cmd, path, i + 1);
      }
    }
    if (const Arg* slot = next_positional(level)) {
      if (auto error = store(level, *slot, word)) return std::move(*error);
      level.trailing = slot->is_trailing();
      level.positional = index_in(cmd, *slot) + (slot->is_multiple() ? 0 : 1);
      ++i;
      continue;
    }
    if (!cmd.subcommands().empty() && !level.options_done)
      return fail(level, ErrorKind::invalid_subcommand, "unrecognized subcommand " + quote(word));
    return unknown(level, word);
  }
  if (auto error = finish(level)) return std::move(*error);
  return std::move(level.matches);
}

Error Matcher::unknown(const Level& level, std::string_view word) const {
  std::string reason = "unexpected argument " + quote(word) + " found";
  // A word that looks like an option may be meant as a value; say how to pass it.
  if (word.size() > 1 && word[0] == '-' && !level.options_done && next_positional(level) != nullptr)
    reason +=
        "\n\n  tip: to pass " + quote(word) + " as a value, use '-- " + text::lossy(word) + "'";
  return fail(level, ErrorKind::unknown_argument, std::move(reason));
}

std::optional<Error> Matcher::long_option(Level& level, std::size_t& i) {
  const std::string_view body = words_[i].substr(2);
  const std::size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  const std::optional<std::string_view> inline_value =
      eq == std::string_view::npos ? std::nullopt : std::optional(body.substr(eq + 1));

  if (name == "help") return help(level);
  if (name == "version" && !level.cmd.version().empty()) return version(level);

  const Arg* arg = find_long(level.cmd, name);
  if (arg == nullptr)
    return unknown(level,
                   words_[i].substr(0, eq == std::string_view::npos ? words_[i].size() : eq + 2));
  if (arg->is_flag()) {
    if (inline_value) return unexpected_value(level, *arg, *inline_value);
    ++i;
    return store(level, *arg, {});
  }
  if (inline_value) {
    ++i;
    return store(level, *arg, *inline_value);
  }
  return store_next(level, *arg, i);
}

std::optional<Error> Matcher::short_options(Level& level, std::size_t& i) {
  const std::string_view word = words_[i];
  for (std::size_t j = 1; j < word.size(); ++j) {
    const char c = word[j];
    if (c == 'h') return help(level);
    if (c == 'V' && !level.cmd.version().empty()) return version(level);
    const Arg* arg = find_short(level.cmd, c);
    if (arg == nullptr) {
      // Name the whole character, which may take several bytes.
      const std::size_t len = text::decode_one(word.substr(j)).length;
      std::string option = "-";
      option += word.substr(j, len);
      return unknown(level, option);
    }
    if (arg->is_flag()) {
      if (j + 1 < word.size() && word[j + 1] == '=')
        return unexpected_value(level, *arg, word.substr(j + 2));
      if (auto error = store(level, *arg, {})) return error;
      continue;
    }
    // A value option takes the rest of the word (`-mvalue`, `-m=value`) or the next element.
    if (j + 1 < word.size()) {
      std::string_view value = word.substr(j + 1);
      if (value.front() == '=') value.remove_prefix(1);
      ++i;
      return store(level, *arg, value);
    }
    return store_next(level, *arg, i);
  }
  ++i;
  return std::nullopt;
}

std::optional<Error> Matcher::store(Level& level, const Arg& arg, std::string_view value) {
  const std::uint32_t index = index_in(level.cmd, arg);
  auto& values = level.matches.values_;
  if (arg.action() != Action::append && !arg.is_multiple()) {
    for (const auto& v : values)
      if (v.arg == index)
        return fail(level, ErrorKind::repeated_argument,
                    "the argument '" + display(arg) + "' cannot be used multiple times");
  }
  Matches::Value v;
  v.arg = index;
  v.text = value;
  switch (arg.kind()) {
    case ValueKind::flag:
      v.number = 1;
      break;
    case ValueKind::text:
      if (!text::is_valid_utf8(value))
        return fail(level, ErrorKind::invalid_utf8,
                    "invalid UTF-8 was detected in the value " + quote(value) + " for '" +
                        display(arg) + "'");
      break;
    case ValueKind::path:
      break;
    case ValueKind::u64:
    case ValueKind::u32: {
      const std::uint64_t max = arg.kind() == ValueKind::u32
                                    ? std::numeric_limits<std::uint32_t>::max()
                                    : std::numeric_limits<std::uint64_t>::max();
      const auto number = read_unsigned(value, max);
      if (!number)
        return fail(level, ErrorKind::value_validation,
                    "invalid value " + quote(value) + " for '" + display(arg) +
                        "': expected a whole number from 0 to " + std::to_string(max));
      v.number = *number;
      break;
    }
  }
  values.push_back(v);
  return std::nullopt;
}

std::optional<Error> Matcher::finish(Level& level) {
  const Command& cmd = level.cmd;
  const auto args = cmd.args();
  auto& values = level.matches.values_;
  auto given = [&](std::uint32_t index) {
    for (const auto& v : values)
      if (v.arg == index) return true;
    return false;
  };

  // Conflicts, in both directions: named in the order they were given.
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    if (args[a].conflict().empty() || !given(a)) continue;
    const Arg* other = cmd.find_arg(args[a].conflict());
    if (other == nullptr || !given(index_in(cmd, *other))) continue;
    const std::uint32_t b = index_in(cmd, *other);
    std::uint32_t first = a, second = b;
    for (const auto& v : values) {
      if (v.arg == a || v.arg == b) {
        first = v.arg;
        second = v.arg == a ? b : a;
        break;
      }
    }
    return fail(level, ErrorKind::argument_conflict,
                "the argument '" + display(args[first]) + "' cannot be used with '" +
                    display(args[second]) + "'");
  }

  for (const Group& group : cmd.groups()) {
    std::vector<const Arg*> present;
    for (std::string_view id : group.members())
      if (const Arg* member = cmd.find_arg(id); member != nullptr && given(index_in(cmd, *member)))
        present.push_back(member);
    if (!group.is_multiple() && present.size() > 1)
      return fail(level, ErrorKind::argument_conflict,
                  "the argument '" + display(*present[0]) + "' cannot be used with '" +
                      display(*present[1]) + "'");
    if (group.is_required() && present.empty()) {
      std::string reason = "the following required arguments were not provided:";
      for (std::string_view id : group.members())
        if (const Arg* member = cmd.find_arg(id)) reason += "\n  " + display(*member);
      return fail(level, ErrorKind::missing_required_argument, std::move(reason));
    }
  }

  std::string missing;
  for (std::uint32_t a = 0; a < args.size(); ++a)
    if (args[a].is_required() && !given(a)) missing += "\n  " + display(args[a]);
  if (!missing.empty())
    return fail(level, ErrorKind::missing_required_argument,
                "the following required arguments were not provided:" + missing);

  if (cmd.is_subcommand_required() && !level.matches.subcommand_) {
    std::string reason = "'" + level.path + "' requires a subcommand but one was not provided";
    std::string names;
    for (const Command& sub : cmd.subcommands()) {
      if (sub.is_hidden()) continue;
      names += names.empty() ? "" : ", ";
      names += sub.name();
    }
    if (!names.empty()) reason += "\n  [subcommands: " + names + ", help]";
    return fail(level, ErrorKind::missing_subcommand, std::move(reason));
  }

  // Defaults stand in as if given; flags not given read false.
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    if (given(a)) continue;
    const Arg& arg = args[a];
    if (arg.is_flag()) {
      values.push_back({a, ValueSource::default_value, false, {}, 0});
    } else if (arg.has_default()) {
      const std::size_t before = values.size();
      if (auto error = store(level, arg, arg.default_value())) return error;
      if (values.size() > before) values.back().source = ValueSource::default_value;
    }
  }
  return std::nullopt;
}

Error Matcher::help_subcommand(const Command& cmd, const std::string& path, std::size_t i) const {
  const Command* target = &cmd;
  std::string target_path = path;
  for (; i < words_.size(); ++i) {
    if (words_[i] == help_command.name() && target->find_subcommand(words_[i]) == nullptr)
      return Error::make(ErrorKind::help_shown,
                         render_help(help_command, target_path + " " + std::string(words_[i])));
    const Command* sub = target->find_subcommand(words_[i]);
    if (sub == nullptr)
      return Error::make(ErrorKind::invalid_subcommand,
                         "unrecognized subcommand " + quote(words_[i]))
          .rendered(*target, target_path);
    target = sub;
    target_path += " ";
    target_path += sub->name();
  }
  return Error::make(ErrorKind::help_shown, render_help(*target, target_path));
}

}  // namespace detail

Result<Matches> parse(const Command& root, std::span<const std::string_view> argv) {
  const std::string_view bin = argv.empty() ? root.name() : program_name(argv[0], root.name());
  const auto words = argv.empty() ? argv : argv.subspan(1);
  detail::Matcher matcher(words, bin);
  return matcher.match(root, std::string(bin), 0);
}

}  // namespace vesk::args
