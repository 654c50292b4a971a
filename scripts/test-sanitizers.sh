#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite, window tests included.
# Usage: scripts/test-sanitizers.sh [CTEST-OPTION...]   (as scripts/test.sh)
exec "$(dirname "$0")/test.sh" sanitize "$@"
