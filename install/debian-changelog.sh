#!/bin/sh
# Writes the release notes (CHANGELOG.md) in Debian's changelog format, one
# entry per released version ("## 1.2.3 (YYYY-MM-DD)"): what the package's
# changelog.gz holds. Notes under "## Unreleased" wait for their version.
#   debian-changelog.sh CHANGELOG.md "Name <mail>" > changelog
set -eu
notes="$1"; maintainer="$2"
awk -v who="$maintainer" '
  function close_entry() { if (open) { printf "\n -- %s  %s\n\n", who, when; open = 0 } }
  /^## / {
    close_entry()
    if (match($0, /^## [0-9][0-9.]* \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/)) {
      version = $2; day = substr($3, 2, 10)
      cmd = "date -u -R -d \"" day " 12:00\""; cmd | getline when; close(cmd)
      printf "bannerroad (%s) unstable; urgency=medium\n\n", version
      open = 1
    }
    next
  }
  open && /^- / { printf "  * %s\n", substr($0, 3); next }
  open && /^  [^ ]/ { printf "    %s\n", substr($0, 3); next }
  END { close_entry() }
' "$notes"
