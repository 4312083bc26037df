#include "args/parse.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "args/detail/display.hpp"
#include "args/detail/number.hpp"
#include "text/utf8.hpp"

namespace vesk::args {

std::string_view program_name(std::string_view argv0, std::string_view fallback) noexcept {
  const std::size_t slash = argv0.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
  return name.empty() ? fallback : name;
}

namespace detail {

namespace {}  // namespace

/// One walk over the argument vector. Each command reads the words after its name until a
/// word names one of its subcommands, which then reads all the words after it. The values of
/// every command go into one buffer, a command's own values side by side.
class Matcher {
 public:
  Matcher(std::span<const std::string_view> words, std::string_view bin)
      : words_(words), bin_(bin) {}

  Result<Matches> run(const Command& root);

 private:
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
    std::string out(bin_);
    for (std::size_t i = 1; i < store_.levels.size(); ++i) {
      out += ' ';
      out += store_.levels[i].command->name();
    }
    return out;
  }

  Error fail(Error error) const {
    return std::move(error).at(*store_.levels.back().command, path());
  }

  bool given(const Level& level, std::size_t arg) const noexcept {
    if (arg < 64) return (level.given >> arg & 1U) != 0;
    for (std::size_t e = store_.levels.back().begin; e < store_.entries.size(); ++e)
      if (store_.entries[e].arg == arg) return true;
    return false;
  }

  std::optional<Error> long_option(Level& level, std::size_t& i);
  std::optional<Error> short_options(Level& level, std::size_t& i);
  std::optional<Error> store(Level& level, const Arg& arg, std::string_view value);
  // Stores the element after the option word as its value, whatever it looks like.
  std::optional<Error> store_next(Level& level, const Arg& arg, std::size_t& i) {
    if (i + 1 >= words_.size()) return fail(Error::missing_value(display(arg)));
    const std::string_view value = words_[i + 1];
    i += 2;
    return store(level, arg, value);
  }
  std::optional<Error> finish(Level& level);
  Error help_subcommand(std::size_t i) const;
  Error unknown(const Level& level, std::string_view word) const;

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

  // The position of `value` among the argument's allowed values; their count if it is none.
  static std::size_t choice_index(const Arg& arg, std::string_view value) noexcept {
    const auto choices = arg.choices();
    std::size_t i = 0;
    while (i < choices.size() && choices[i] != value) ++i;
    return i;
  }

  static std::uint32_t index_in(const Command& cmd, const Arg& arg) noexcept {
    return static_cast<std::uint32_t>(&arg - cmd.args().data());
  }

  std::span<const std::string_view> words_;
  std::string_view bin_;
  Matches::Store store_;
};

Result<Matches> Matcher::run(const Command& root) {
  store_.levels.push_back({.command = &root});
  Level level{&root};
  std::size_t i = 0;
  // Tested before any other rule, so that a bare command shows its help.
  if (root.is_arg_required_else_help() && words_.empty())
    return Error::help_on_missing_arguments(root, path());

  while (i < words_.size()) {
    const std::string_view word = words_[i];
    const Command& cmd = *level.cmd;
    if (!level.trailing && !level.options_done) {
      if (word == "--") {
        // At a command that takes only subcommands, nothing could follow it.
        if (!cmd.subcommands().empty() && next_positional(level) == nullptr)
          return unknown(level, word);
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
          // The parent has read all its words: settle it, then read on as the subcommand.
          store_.levels.back().chosen = sub;
          if (auto error = finish(level)) return std::move(*error);
          store_.levels.push_back({.command = sub, .begin = store_.entries.size()});
          level = Level{sub};
          ++i;
          if (sub->is_arg_required_else_help() && i == words_.size())
            return Error::help_on_missing_arguments(*sub, path());
          continue;
        }
        if (word == help_command.name()) return help_subcommand(i + 1);
      }
    }
    if (const Arg* slot = next_positional(level)) {
      if (auto error = store(level, *slot, word)) return std::move(*error);
      level.trailing = slot->is_trailing();
      level.positional = index_in(cmd, *slot) + (slot->is_multiple() ? 0 : 1);
      ++i;
      continue;
    }
    // A first word that begins with a hyphen is no subcommand name but an unknown option.
    if (!cmd.subcommands().empty() && !level.options_done && !word.starts_with('-'))
      return fail(Error::invalid_subcommand(std::string(word)));
    return unknown(level, word);
  }
  if (auto error = finish(level)) return std::move(*error);
  return Matches(std::move(store_));
}

Error Matcher::unknown(const Level& level, std::string_view word) const {
  // A word that looks like an option may be meant as a value; say how to pass it. After `--`
  // the word was no option, so no option is suggested for it.
  const bool value_tip =
      word.size() > 1 && word[0] == '-' && !level.options_done && next_positional(level) != nullptr;
  return fail(Error::unknown_argument(std::string(word), value_tip, !level.options_done));
}

std::optional<Error> Matcher::long_option(Level& level, std::size_t& i) {
  const std::string_view body = words_[i].substr(2);
  const std::size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  const std::optional<std::string_view> inline_value =
      eq == std::string_view::npos ? std::nullopt : std::optional(body.substr(eq + 1));

  // Help and version are flags like any other: a value given to them is refused.
  const bool version = name == "version" && !level.cmd->version().empty();
  if (name == "help" || version) {
    if (inline_value)
      return fail(Error::unexpected_value("--" + std::string(name), std::string(*inline_value)));
    return version ? Error::version(*level.cmd, std::string(bin_))
                   : Error::help(*level.cmd, path());
  }

  const Arg* arg = find_long(*level.cmd, name);
  if (arg == nullptr)
    return unknown(level,
                   words_[i].substr(0, eq == std::string_view::npos ? words_[i].size() : eq + 2));
  if (arg->is_flag()) {
    if (inline_value)
      return fail(Error::unexpected_value(display(*arg), std::string(*inline_value)));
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
    const bool version = c == 'V' && !level.cmd->version().empty();
    if (c == 'h' || version) {
      if (j + 1 < word.size() && word[j + 1] == '=')
        return fail(Error::unexpected_value(std::string{'-', c}, std::string(word.substr(j + 2))));
      return version ? Error::version(*level.cmd, std::string(bin_))
                     : Error::help(*level.cmd, path());
    }
    const Arg* arg = find_short(*level.cmd, c);
    if (arg == nullptr) {
      // Name the whole character, which may take several bytes.
      const std::size_t len = text::decode_one(word.substr(j)).length;
      std::string option = "-";
      option += word.substr(j, len);
      return unknown(level, option);
    }
    if (arg->is_flag()) {
      if (j + 1 < word.size() && word[j + 1] == '=')
        return fail(Error::unexpected_value(display(*arg), std::string(word.substr(j + 2))));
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
  const std::uint32_t index = index_in(*level.cmd, arg);
  if (!arg.is_multiple() && given(level, index)) return fail(Error::repeated(display(arg)));
  Entry entry{.value = {.text = value}, .arg = index};
  switch (arg.kind()) {
    case ValueKind::flag:
      entry.value.number = 1;
      break;
    case ValueKind::text:
      if (!arg.choices().empty()) {
        entry.value.number = choice_index(arg, value);
        if (entry.value.number == arg.choices().size())
          return fail(Error::invalid_value(display(arg), std::string(value), expected(arg)));
      } else if (!text::is_valid_utf8(value)) {
        return fail(Error::invalid_utf8(display(arg), std::string(value)));
      }
      break;
    case ValueKind::path:
      break;
    case ValueKind::u64:
    case ValueKind::u32: {
      const auto number = detail::read_unsigned(value, arg.max());
      if (!number || *number < arg.min())
        return fail(Error::invalid_value(display(arg), std::string(value), expected(arg)));
      entry.value.number = *number;
      break;
    }
  }
  store_.entries.push_back(entry);
  if (index < 64) level.given |= std::uint64_t{1} << index;
  return std::nullopt;
}

std::optional<Error> Matcher::finish(Level& level) {
  const Command& cmd = *level.cmd;
  const auto args = cmd.args();

  // Conflicts, in both directions: named in the order they were given.
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    if (args[a].conflict().empty() || !given(level, a)) continue;
    const Arg* other = cmd.find_arg(args[a].conflict());
    if (other == nullptr || !given(level, index_in(cmd, *other))) continue;
    const std::uint32_t b = index_in(cmd, *other);
    std::uint32_t first = a, second = b;
    for (std::size_t e = store_.levels.back().begin; e < store_.entries.size(); ++e) {
      if (store_.entries[e].arg == a || store_.entries[e].arg == b) {
        first = store_.entries[e].arg;
        second = first == a ? b : a;
        break;
      }
    }
    return fail(Error::conflict(display(args[first]), display(args[second])));
  }

  for (const Group& group : cmd.groups()) {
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
      return fail(Error::conflict(display(*present[0]), display(*present[1])));
    if (group.is_required() && count == 0) {
      std::vector<std::string> members;
      for (std::string_view id : group.members())
        if (const Arg* member = cmd.find_arg(id)) members.push_back(display(*member));
      return fail(Error::missing_required(std::move(members)));
    }
  }

  std::vector<std::string> missing;
  for (std::uint32_t a = 0; a < args.size(); ++a)
    if (args[a].is_required() && !given(level, a)) missing.push_back(display(args[a]));
  if (!missing.empty()) return fail(Error::missing_required(std::move(missing)));

  if (cmd.is_subcommand_required() && store_.levels.back().chosen == nullptr) {
    std::vector<std::string> names;
    for (const Command& sub : cmd.subcommands())
      if (!sub.is_hidden()) names.emplace_back(sub.name());
    return fail(Error::missing_subcommand(std::move(names)));
  }

  // Defaults stand in as if given; flags not given read false. A declaration's defaults are
  // checked when it is compiled, so they are taken as they are.
  for (std::uint32_t a = 0; a < args.size(); ++a) {
    const Arg& arg = args[a];
    if ((!arg.is_flag() && !arg.has_default()) || given(level, a)) continue;
    Entry entry{.value = {.text = arg.default_value(), .source = ValueSource::default_value},
                .arg = a};
    if (arg.is_number()) entry.value.number = arg.default_number();
    if (!arg.choices().empty()) entry.value.number = choice_index(arg, arg.default_value());
    store_.entries.push_back(entry);
  }
  return std::nullopt;
}

// `help` followed by a path of subcommand names. It ends at a command with no subcommands;
// `help` itself names the help command, which takes no subcommands either.
Error Matcher::help_subcommand(std::size_t i) const {
  const std::string help_path = path() + " " + std::string(help_command.name());
  const Command* target = store_.levels.back().command;
  std::string target_path = path();
  bool of_help = false;
  bool names_only = false;  // after `--`
  for (; i < words_.size(); ++i) {
    const std::string_view word = words_[i];
    if (!names_only && word.size() > 1 && word[0] == '-') {
      // The help command's own options.
      if (word == "-h" || word == "--help") return Error::help(help_command, help_path);
      if (word == "--") {
        names_only = true;
        continue;
      }
      return Error::unknown_argument(std::string(word)).at(help_command, help_path);
    }
    if (of_help) return Error::invalid_subcommand(std::string(word)).at(help_command, target_path);
    if (target->subcommands().empty())
      return Error::invalid_subcommand(std::string(word)).at(*target, target_path);
    const Command* sub = target->find_subcommand(word);
    if (sub == nullptr && word == help_command.name()) {
      of_help = true;
      target_path += " ";
      target_path += word;
      continue;
    }
    if (sub == nullptr)
      return Error::invalid_subcommand(std::string(word)).at(*target, target_path);
    target = sub;
    target_path += " ";
    target_path += sub->name();
  }
  return of_help ? Error::help(help_command, target_path) : Error::help(*target, target_path);
}

}  // namespace detail

Result<Matches> parse(const Command& root, std::span<const std::string_view> argv) {
  const std::string_view bin = argv.empty() ? root.name() : program_name(argv[0], root.name());
  detail::Matcher matcher(argv.empty() ? argv : argv.subspan(1), bin);
  return matcher.run(root);
}

}  // namespace vesk::args
