#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR with cpack, checks what it holds, and has Debian's
# lintian check it, informational and pedantic tags included: none may be left but those the
# package overrides on purpose (see the README).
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
  'usr/lib/.*cmake/vesk_cli/vesk_cliConfigVersion\.cmake' \
  'usr/lib/.*/pkgconfig/vesk-cli\.pc' 'usr/lib/.*/pkgconfig/vesk-args\.pc' \
  'usr/lib/.*/pkgconfig/vesk-checks\.pc' 'usr/lib/.*/pkgconfig/vesk-text\.pc' \
  usr/share/man/man1/vesk.1.gz usr/share/man/man1/vesk-live-start.1.gz \
  usr/share/man/man1/vesk-probe.1.gz usr/share/bash-completion/completions/vesk \
  usr/share/zsh/site-functions/_vesk usr/share/fish/vendor_completions.d/vesk.fish \
  usr/share/doc/vesk-cli/copyright usr/share/doc/vesk-cli/changelog.gz; do
  if ! grep -qx "$path" "$work/contents"; then
    echo "deb.sh: the package lacks $path" >&2
    missing=1
  fi
done
# Nothing of the libraries' internals (the grammar's declarations are public: they define
# `add_commands`), no page for a hidden command, nothing for cli_parse
# beside the executable (it is not on the path), no page uncompressed.
for pattern in 'checks/detail/' 'man1/vesk-hook-check\.1' 'usr/share/.*cli_parse' \
  'man1/.*\.1$'; do
  if grep -q "$pattern" "$work/contents"; then
    echo "deb.sh: the package holds $(grep "$pattern" "$work/contents" | head -1)" >&2
    missing=1
  fi
done
# The pkg-config files name the prefix the package installs to, not the staging folder.
pc=$(grep '/pkgconfig/vesk-cli\.pc$' "$work/contents" || true)
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$pc" >"$work/vesk-cli.pc" || true
if ! grep -qx 'prefix=/usr' "$work/vesk-cli.pc"; then
  echo "deb.sh: the package's $pc does not say prefix=/usr" >&2
  missing=1
fi

# lintian warns, on standard error, when run as root: that is not about the package.
if ! lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" \
  >"$work/lintian.log" 2>&1; then
  missing=1
fi
grep -v '^running with root privileges' "$work/lintian.log" >&2 && missing=1
echo "lintian: $(grep -vc '^running with root privileges' "$work/lintian.log") tags"
exit $missing
