# Sourced by test scripts that start programs of their own: a private folder
# in $scratch, `keep PID...` for background processes, and `fail MESSAGE`,
# which ends the test with it. When the script exits, the kept processes
# are ended and the folder removed.
scratch=$(mktemp -d)
chmod 700 "$scratch"
kept=()
keep() { kept+=("$@"); }
end_kept() {
  for pid in "${kept[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap end_kept EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
