/*
 * Builds the wording that shows arguments and commands to a user, from their declarations alone
 * and with no state kept between calls. One function picks the word for a value and another the
 * brackets around a positional; the rest assemble these into an option's spelling or a usage line.
 * Usage items and conflict lists hold pointers to arguments, not copies, so the command must
 * outlive them.
 */
#include <vesk/args/view.hpp>

#include <algorithm>

#include <vesk/args/display.hpp>

namespace vesk::args::inline VESK_ABI {

namespace {

// A positional's brackets: `<` `>` when required, `[` `]` when not, `...` after a list.
struct Brackets {
  std::string_view open;
  std::string_view close;
};

Brackets brackets(const Arg& arg) {
  if (arg.is_required()) return {"<", arg.is_multiple() ? ">..." : ">"};
  return {"[", arg.is_multiple() ? "]..." : "]"};
}

}  // namespace

// The first source that has something wins: an explicit value name, then the choices joined as
// `fast|slow`, then the id in capitals, so `out-dir` gives `OUT-DIR`. Only ASCII letters change;
// other bytes of the id stay as they are.
std::string value_name(const Arg& arg) {
  if (!arg.value_name().empty()) return std::string(arg.value_name());
  if (!arg.choices().empty()) {
    std::string joined;
    for (std::string_view choice : arg.choices()) {
      if (!joined.empty()) joined += '|';
      joined += choice;
    }
    return joined;
  }
  std::string name(arg.id());
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

std::string display(const Arg& arg) {
  if (arg.is_positional()) {
    const Brackets around = brackets(arg);
    std::string out = value_name(arg);
    out.insert(0, around.open);
    out += around.close;
    return out;
  }
  // The long name is preferred, and the short one stands in when there is none. The braces matter:
  // `std::string('-', c)` would mean 45 copies of `c`.
  std::string out = arg.long_name().empty() ? std::string{'-', arg.short_name()}
                                            : "--" + std::string(arg.long_name());
  if (!arg.is_flag()) out += " <" + value_name(arg) + ">";
  return out;
}

Spelling spelling(const Arg& arg) {
  Spelling out;
  if (arg.short_name() != '\0') out.short_name = std::string{'-', arg.short_name()};
  if (!arg.long_name().empty()) out.long_name = "--" + std::string(arg.long_name());
  if (!arg.is_flag()) out.placeholder = "<" + value_name(arg) + ">";
  return out;
}

std::string Spelling::text() const {
  std::string out = short_name;
  if (!long_name.empty()) {
    if (!out.empty()) out += ", ";
    out += long_name;
  }
  if (!placeholder.empty()) {
    if (!out.empty()) out += ' ';
    out += placeholder;
  }
  return out;
}

std::string expected(const Arg& arg) {
  return arg.reader().expected(arg.rules());
}

std::string Usage::text() const {
  std::string out;
  for (const UsageItem& item : items) {
    if (!out.empty()) out += ' ';
    out += item.text();
  }
  return out;
}

Usage usage(const Command& command) {
  using Kind = UsageItem::Kind;
  Usage out;
  // Declared arguments only, so the built-in help option alone does not bring up `[OPTIONS]`.
  const auto args = command.args();
  if (std::any_of(args.begin(), args.end(), [](const Arg& a) { return !a.is_positional(); }))
    out.items.push_back({Kind::options, "[", "OPTIONS", "]", nullptr});
  for (const Arg& a : args) {
    if (!a.is_positional()) continue;
    const Brackets around = brackets(a);
    out.items.push_back(
        {Kind::positional, std::string(around.open), value_name(a), std::string(around.close), &a});
  }
  if (!command.subcommands().empty()) {
    const bool required = command.is_subcommand_required();
    out.items.push_back(
        {Kind::subcommand, required ? "<" : "[", "COMMAND", required ? ">" : "]", nullptr});
  }
  return out;
}

std::vector<const Arg*> conflicts(const Command& command, const Arg& arg) {
  std::vector<const Arg*> out;
  for (const Arg& other : arguments(command)) {
    if (other.id() == arg.id()) continue;
    // A conflict may be declared on one side only, so both directions are asked; an argument
    // declared on both sides is still listed once.
    const auto names = [](const Arg& a, std::string_view id) {
      return std::ranges::find(a.conflicts(), id) != a.conflicts().end();
    };
    const bool refused = names(arg, other.id()) || names(other, arg.id());
    if (refused) out.push_back(&other);
  }
  return out;
}

}  // namespace vesk::args::inline VESK_ABI
