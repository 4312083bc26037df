// Writes the fuzz targets' seed inputs and dictionaries, derived from the declarations so that
// they follow the grammar and the runner's options as they change:
//
//   make_inputs OUT_DIR
//
// gives OUT_DIR/<target>/ (one seed per file) and OUT_DIR/<target>.dict for the targets
// parse, options, probe and utf8. Seeds of parse and options are argument vectors after the
// program name, each word followed by a NUL byte: for every command (at every level, by name
// and by alias) a minimal accepted vector, a full one in both option spellings, and the
// refusals its declaration allows (a missing value or argument, a repeated option, a value on a
// flag, numbers at and past the edges, a value outside the allowed ones, a conflict, help).
// Dictionary entries are single words. Seeds of probe are JSON lines.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/command.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/cli/cli.hpp>

namespace {

namespace fs = std::filesystem;
using vesk::args::Arg;
using vesk::args::Command;
using Words = std::vector<std::string>;

// Numbers at and just past the edges of what the unsigned kinds hold, and two that are none.
const Words kEdgeNumbers = {
    "0", "4294967295", "4294967296", "18446744073709551615", "18446744073709551616", "-1", "abc"};

Words operator+(Words words, const Words& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

/// A value the argument accepts.
std::string sample(const Arg& arg) {
  if (!arg.choices().empty()) return std::string(arg.choices().front());
  if (arg.is_number()) return std::to_string(std::max<std::uint64_t>(arg.min(), 1));
  return std::string(arg.id());
}

/// The ways an option is spelled: `--long`, `-s`.
Words spellings(const Arg& arg) {
  Words out;
  if (!arg.long_name().empty()) out.push_back("--" + std::string(arg.long_name()));
  if (arg.short_name() != '\0') out.push_back(std::string{'-', arg.short_name()});
  return out;
}

/// `--long=value`, `-svalue`, `-s=value`.
Words attached(const Arg& arg, const std::string& value) {
  Words out;
  if (!arg.long_name().empty()) out.push_back("--" + std::string(arg.long_name()) + "=" + value);
  if (arg.short_name() != '\0') {
    out.push_back(std::string{'-', arg.short_name()} + value);
    out.push_back(std::string{'-', arg.short_name(), '='} + value);
  }
  return out;
}

/// Distinct argument vectors.
class Vectors {
 public:
  void add(const Words& words) {
    if (seen_.insert(words).second) list_.push_back(words);
  }
  const std::vector<Words>& list() const { return list_; }

 private:
  std::set<Words> seen_;
  std::vector<Words> list_;
};

/// `path` and the positionals up to the last required one: what an accepted vector holds.
Words minimal_vector(const Command& command, const Words& path) {
  std::vector<const Arg*> positionals;
  for (const Arg& arg : command.args())
    if (arg.is_positional()) positionals.push_back(&arg);
  std::size_t needed = 0;
  for (std::size_t p = 0; p < positionals.size(); ++p)
    if (positionals[p]->is_required()) needed = p + 1;
  Words minimal = path;
  for (std::size_t p = 0; p < needed; ++p) minimal.push_back(sample(*positionals[p]));
  return minimal;
}

/// The vectors that exercise `command`, reached by the words `path`.
void add_command(Vectors& out, const Command& command, const Words& path) {
  std::vector<const Arg*> positionals;
  std::vector<const Arg*> options;
  for (const Arg& arg : command.args())
    (arg.is_positional() ? positionals : options).push_back(&arg);

  const Words minimal = minimal_vector(command, path);
  out.add(minimal);
  out.add(path);  // the required arguments missing, if there are any
  out.add(Words{"help"} + path);

  Words all_positionals = path;
  for (const Arg* p : positionals) {
    all_positionals.push_back(sample(*p));
    if (p->is_multiple()) all_positionals.push_back(sample(*p) + "2");
  }
  Words separate = all_positionals;
  Words joined = all_positionals;
  for (const Arg* o : options) {
    if (!o->conflict().empty()) continue;  // its conflict gets vectors of its own below
    const Words names = spellings(*o);
    if (o->is_flag()) {
      separate.push_back(names.front());
      joined.push_back(names.back());
    } else {
      separate = separate + Words{names.front(), sample(*o)};
      joined.push_back(attached(*o, sample(*o)).back());
    }
  }
  out.add(separate);
  out.add(joined);

  for (const Arg* o : options) {
    for (const std::string& name : spellings(*o)) {
      if (o->is_flag()) {
        out.add(minimal + Words{name});
        out.add(minimal + Words{name + "=x"});  // a value on a flag
        out.add(minimal + Words{name, name});   // given twice
        continue;
      }
      out.add(minimal + Words{name});  // the value missing at the end
      out.add(minimal + Words{name, sample(*o)});
      out.add(minimal + Words{name, sample(*o), name, sample(*o)});  // twice
      out.add(minimal + Words{name, "--"});
      if (o->is_number())
        for (const std::string& n : kEdgeNumbers) out.add(minimal + Words{name, n});
      for (std::string_view choice : o->choices())
        out.add(minimal + Words{name, std::string(choice)});
      if (!o->choices().empty()) out.add(minimal + Words{name, "nope"});
    }
    for (const std::string& word : attached(*o, sample(*o))) out.add(minimal + Words{word});
    if (!o->conflict().empty())
      if (const Arg* other = command.find_arg(o->conflict())) {
        out.add(minimal + Words{spellings(*o).front(), spellings(*other).front()});
        out.add(minimal + Words{spellings(*other).front(), spellings(*o).front()});
      }
  }

  // Each positional with values it must refuse, or may take only after `--`.
  for (std::size_t p = 0; p < positionals.size(); ++p) {
    Words before = path;
    for (std::size_t q = 0; q < p; ++q) before.push_back(sample(*positionals[q]));
    const Arg& arg = *positionals[p];
    if (arg.is_number())
      for (const std::string& n : kEdgeNumbers) out.add(before + Words{n});
    for (std::string_view choice : arg.choices()) out.add(before + Words{std::string(choice)});
    if (!arg.choices().empty()) out.add(before + Words{"nope"});
    if (!arg.is_number() && arg.choices().empty()) out.add(before + Words{"\xff"});
    out.add(before + Words{"--", "-x"});
    if (arg.is_trailing()) out.add(before + Words{sample(arg), "--help", "-x", "--"});
  }

  out.add(minimal + Words{"extra", "extra"});
  for (const char* word : {"--help", "-h", "--version", "-V", "--nope", "--nope=1", "-x"})
    out.add(path + Words{word});
  if (!command.subcommands().empty()) {
    for (const char* word : {"help", "--", "nope"}) out.add(path + Words{word});
    for (const Command& sub : command.subcommands())
      out.add(path + Words{"help", std::string(sub.name())});
    out.add(path + Words{"help", "help"});
    out.add(path + Words{"help", "nope"});
  }
}

/// A command and the words that reach it.
struct Reached {
  Words path;
  const Command* command;
};

/// Every command under `command`, at every level, by name and by alias.
void walk(std::vector<Reached>& out, const Command& command, const Words& path) {
  out.push_back({path, &command});
  for (const Command& sub : command.subcommands()) {
    walk(out, sub, path + Words{std::string(sub.name())});
    if (!sub.alias().empty()) walk(out, sub, path + Words{std::string(sub.alias())});
  }
}

std::vector<Reached> every_command(const Command& root) {
  std::vector<Reached> out;
  walk(out, root, {});
  return out;
}

/// The words a dictionary of `command`'s tree holds: names, aliases, options, allowed values.
void collect_words(std::set<std::string>& out, const Command& command) {
  out.emplace(command.name());
  if (!command.alias().empty()) out.emplace(command.alias());
  for (const Arg& arg : command.args()) {
    for (const std::string& name : spellings(arg)) {
      out.insert(name);
      if (name.starts_with("--")) out.insert(name + "=");
    }
    for (std::string_view choice : arg.choices()) out.emplace(choice);
  }
  for (const Command& sub : command.subcommands()) collect_words(out, sub);
}

std::set<std::string> dictionary_words(const Command& command) {
  std::set<std::string> words = {"help", "--help", "-h", "--version", "-V", "--", "-", "="};
  words.insert(kEdgeNumbers.begin(), kEdgeNumbers.end());
  collect_words(words, command);
  return words;
}

/// libFuzzer's dictionary syntax: one quoted entry per line, `\xhh` for other bytes.
void write_dictionary(const fs::path& file, const std::set<std::string>& entries) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& entry : entries) {
    out << '"';
    for (const char c : entry) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out << '\\' << c;
      } else if (byte >= 0x20 && byte < 0x7F) {
        out << c;
      } else {
        static constexpr char kHex[] = "0123456789abcdef";
        out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
      }
    }
    out << "\"\n";
  }
}

/// Writes each seed to its own file in `dir`, named by its number.
void write_seeds(const fs::path& dir, const std::vector<std::string>& seeds) {
  fs::create_directories(dir);
  std::size_t n = 0;
  for (const std::string& seed : seeds) {
    char name[16];
    std::snprintf(name, sizeof name, "%04zu", n++);
    std::ofstream(dir / name, std::ios::binary) << seed;
  }
}

/// The input format of the vector targets: each word followed by a NUL byte.
std::string nul_terminated(const Words& words) {
  std::string out;
  for (const std::string& word : words) {
    out += word;
    out += '\0';
  }
  return out;
}

std::vector<std::string> nul_terminated(const Vectors& vectors) {
  std::vector<std::string> out;
  for (const Words& words : vectors.list()) out.push_back(nul_terminated(words));
  return out;
}

/// A JSON string; bytes that are not ASCII go through as they are.
std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string json_line(const Words& words) {
  std::string out = "[\"vesk\"";
  for (const std::string& word : words) out += "," + json_string(word);
  return out + "]\n";
}

void write_parse(const fs::path& out_dir) {
  const Command root = vesk::cli::Cli::build_command();
  Vectors vectors;
  for (const Reached& r : every_command(root)) add_command(vectors, *r.command, r.path);
  write_seeds(out_dir / "parse", nul_terminated(vectors));
  write_dictionary(out_dir / "parse.dict", dictionary_words(root));
}

void write_options(const fs::path& out_dir) {
  const Command& command = vesk::checks::options_command();
  Vectors vectors;
  add_command(vectors, command, {});
  vectors.add({"-qh"});
  vectors.add({"-q", "--format", "json", "--quiet"});
  write_seeds(out_dir / "options", nul_terminated(vectors));
  std::set<std::string> words = dictionary_words(command);
  words.erase(std::string(command.name()));
  write_dictionary(out_dir / "options.dict", words);
}

void write_probe(const fs::path& out_dir) {
  const Command root = vesk::cli::Cli::build_command();
  // One accepted vector per command, then lines that are no argument vector.
  std::vector<std::string> seeds;
  for (const Reached& r : every_command(root))
    seeds.push_back(json_line(minimal_vector(*r.command, r.path)));
  for (const std::string_view line : {"",
                                      "\n",
                                      "\r\n",
                                      "[]\n",
                                      "[\"vesk\"]\r\n",
                                      "{\"argv\":[\"vesk\"]}\n",
                                      "\"vesk\"\n",
                                      "[\"vesk\",1]\n",
                                      "[\"vesk\",null,true,1.5,{}]\n",
                                      "[\"vesk\",[\"send\"]]\n",
                                      "[[[[[[[[\"vesk\"]]]]]]]]\n",
                                      "[\"vesk\"] [\"send\"]\n",
                                      "[\"vesk\",\"send\",\"\xff\"]\n",
                                      "[\"vesk\",\"send\",\"\\ud800\"]\n",
                                      "[\"vesk\",\"send\",\"\\ud83d\\ude00\",\"x\"]\n",
                                      "[\"vesk\",\"\\u0000\"]\n",
                                      "[\"vesk\",1e999]\n",
                                      "[\"vesk\" , \"whoami\" ]  \n",
                                      "not json\n",
                                      "[\"vesk\",\"live\"]\n[\"vesk\",\"whoami\"]\n\n[\n"})
    seeds.emplace_back(line);
  seeds.push_back(std::string("[\"vesk\",\"whoami\"]\0junk\n", 23));
  write_seeds(out_dir / "probe", seeds);

  std::set<std::string> entries = {"[",   "]",       ",",       "\"",      "{",       "}",
                                   ":",   "null",    "true",    "1e999",   "\\\"",    "\\\\",
                                   "\\n", "\\u0000", "\\ud800", "\\udc00", "\\u00e9", "\r"};
  for (const std::string& word : dictionary_words(root)) entries.insert(json_string(word));
  write_dictionary(out_dir / "probe.dict", entries);
}

void write_utf8(const fs::path& out_dir) {
  // Plain text, each escape form, each length of sequence, and each way a sequence goes wrong.
  const std::vector<std::string> pieces = {
      "plain text",
      "\"quoted\" \\ back",
      std::string("\n\r\t\0", 4),
      "\x01\x1b\x7f",
      "\xc3\xa9",          // é
      "\xe2\x82\xac",      // €
      "\xf0\x9f\x98\x80",  // an emoji
      "\xf4\x8f\xbf\xbf",  // U+10FFFF, unassigned
      "\xef\xbb\xbf",      // BOM, a format character
      "\xe2\x80\xae",      // right-to-left override
      "\xc2\xa0",          // no-break space
      "e\xcc\x81",         // a combining mark
      "\xe2\x80\xa8",      // line separator
      "\xed\xa0\x80",      // a surrogate
      "\xc0\x80",          // overlong NUL
      "\xe0\x80\xaf",      // overlong slash
      "\xf4\x90\x80\x80",  // past U+10FFFF
      "\xf5\x80\x80\x80",
      "\xe2\x82",
      "\xff",
      "\x80\xbf",
      "ab\xff"
      "cd\xe2\x82\xac\xe2\x80",
      "\\u{41}\\x41",
  };
  write_seeds(out_dir / "utf8", pieces);
  std::set<std::string> entries(pieces.begin(), pieces.end());
  entries.erase("plain text");
  write_dictionary(out_dir / "utf8.dict", entries);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_inputs OUT_DIR\n";
    return 2;
  }
  const fs::path out_dir = argv[1];
  // Seeds of an earlier grammar must not linger.
  for (const char* target : {"parse", "options", "probe", "utf8"}) fs::remove_all(out_dir / target);
  fs::create_directories(out_dir);
  write_parse(out_dir);
  write_options(out_dir);
  write_probe(out_dir);
  write_utf8(out_dir);
  return 0;
}
