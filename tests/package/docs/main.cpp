// notes: parses its command line and prints the record it would act on.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "notes.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv, argv + argc);
  const auto cli = vesk::args::parse_record<notes::root>(words);
  if (!cli) {
    cli.error().print(stdout, stderr);
    return cli.error().exit_code();
  }
  std::string out;
  vesk::args::render_record<notes::root>(out, *cli);
  std::printf("%s\n", out.c_str());
  return 0;
}
