#pragma once
// Manual pages in roff with the man(7) macros, one per visible command.

#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI {

/// What the pages say beyond the tree.
struct ManualInfo {
  std::string version;  ///< shown in the footer and the VERSION section
  std::string date;     ///< YYYY-MM-DD (see `is_date`); empty: none
  struct Status {
    std::string code;
    std::string meaning;
  };
  std::vector<Status> exit_status;  ///< the EXIT STATUS section; none when empty
};

struct Page {
  std::string file_name;  ///< "toy-remote-show.1"
  std::string text;
};

/// One page in section 1 per visible command, the root's first: name, synopsis (the usage line
/// help shows), description, subcommands, arguments and options with what help leaves to the
/// reader (defaults, allowed values, conflicts), exit status, version, and the pages of the
/// parent and the children.
std::vector<Page> manual_pages(const Tree& tree, const ManualInfo& info);

/// Whether `text` is a day of the calendar written YYYY-MM-DD: 2024-02-29, but not 2023-02-29
/// nor 2024-13-45, which manual page readers cannot show.
bool is_date(std::string_view text);

}  // namespace vesk::gen::inline VESK_ABI
