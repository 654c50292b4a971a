# Sourced by the test scripts: require_tools PROGRAM... stops the test with
# one clear line when a program it runs is not installed.
require_tools() {
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -ne 0 ]; then
    echo "FAIL: not installed: ${missing[*]} (scripts/install-deps.sh test installs them)" >&2
    exit 1
  fi
}
