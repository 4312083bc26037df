#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR with cpack and checks what it holds.
#   deb.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/*.deb)
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
dpkg-deb --field "$deb" Package Version | tee "$work/fields"
grep -qx 'Package: vesk-cli' "$work/fields"
grep -qx 'Version: 1.11.10' "$work/fields"
missing=0
for path in usr/bin/vesk usr/bin/vesk-probe usr/libexec/vesk-cli/cli_parse \
  usr/include/vesk/args/parse.hpp usr/include/vesk/cli/cli.hpp usr/include/vesk/cli/version.hpp \
  'usr/lib/.*libvesk_cli\.a' 'usr/lib/.*cmake/vesk_cli/vesk_cliConfig\.cmake' \
  'usr/lib/.*cmake/vesk_cli/vesk_cliConfigVersion\.cmake' usr/share/man/man1/vesk.1 \
  usr/share/man/man1/vesk-live-start.1 usr/share/bash-completion/completions/vesk \
  usr/share/zsh/site-functions/_vesk usr/share/fish/vendor_completions.d/vesk.fish; do
  if ! grep -qx "$path" "$work/contents"; then
    echo "deb.sh: the package lacks $path" >&2
    missing=1
  fi
done
# Nothing of the grammar's internals, and no page for a hidden command.
if grep -q 'grammar/' "$work/contents"; then
  echo "deb.sh: the package holds the grammar tables' headers" >&2
  missing=1
fi
if grep -q 'man1/vesk-hook-check\.1' "$work/contents"; then
  echo "deb.sh: the package has a page for a hidden command" >&2
  missing=1
fi
exit $missing
