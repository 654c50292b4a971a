#!/usr/bin/awk -f
# From CTest's output (run with --output-on-failure), each test that did not
# pass or skip, with what it printed, and CTest's list of them at the end.
# Usage: scripts/ctest-failures.awk CTEST-OUTPUT
# A test's status line: "  2/11 Test  #7: name ....   Passed    0.31 sec".
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
  failed = ($0 !~ / Passed +[0-9.]+ sec/ && $0 !~ /Skipped/)
  if (failed) print
  next
}
/^ +Start +[0-9]+: / { next }
/^[0-9]+% tests passed/ { failed = 0; listing = 1 }
failed || listing { print }
