#pragma once
// A toy command tree whose words are awkward for shells, roff and Markdown (quotes,
// backslashes, `$(...)`, blanks, colons, pipes, leading dots, characters beyond ASCII), and which
// has what the vesk grammar lacks: positional paths and allowed values, a visible command below
// a hidden one, an option refused together with either of two others. toy_gen writes its files
// through the library; vesk_generate_docs, through the generator it builds (CMakeLists.txt).

#include <string_view>

#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>

namespace toy {

namespace args = vesk::args;

inline constexpr std::string_view kModes[] = {"plain",       "it's",     "a:b", "$(touch injected)",
                                              "back\\slash", "two words"};
inline constexpr std::string_view kKinds[] = {"x", "y"};

inline constexpr args::Arg kFetchArgs[] = {
    args::Arg("source")
        .kind(args::ValueKind::path)
        .required()
        .help(".starts with a dot, has \"quotes\", 'single' ones and a back\\slash"),
    args::Arg("kind").choices(kKinds).help(
        "50% -- it's *stars* _under_ <angle> [brackets] | pipe `code | span` and a lone `"),
};

inline constexpr args::Command kSecretSubcommands[] = {
    args::Command("inner").about("Visible below a hidden command"),
};

inline constexpr args::Command kSubcommands[] = {
    args::Command("fetch").about("Fetch a thing. The second sentence").args(kFetchArgs),
    args::Command("secret").about("Never shown").hidden().subcommands(kSecretSubcommands),
};

inline constexpr args::Arg kRootArgs[] = {
    args::Arg("mode").long_name("mode").choices(kModes).help("How: naïve → fine"),
    args::Arg("out").long_name("out").kind(args::ValueKind::path).help("Where"),
    args::Arg("verbose").short_name('v').kind(args::ValueKind::flag).help("Say more"),
    args::Arg("tag").long_name("tag").multiple().help("Any number of tags"),
    args::Arg("quiet")
        .long_name("quiet")
        .kind(args::ValueKind::flag)
        .conflicts_with("verbose", "tag")
        .help("Say nothing"),
};

inline constexpr args::Command kToy = args::Command("toy")
                                          .about("A toy with awkward words")
                                          .version("0.1")
                                          .args(kRootArgs)
                                          .subcommands(kSubcommands);

}  // namespace toy
