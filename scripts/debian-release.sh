#!/usr/bin/env bash
# Prints the Debian release this machine runs, the release the package
# scripts work for unless told another: the codename of a stable release
# (bookworm, trixie, ...), or "testing" on the release being made (testing
# or unstable), whose os-release has a codename but no version number yet.
# The package scripts know testing by that name: its codename changes
# under it the day it becomes stable.
set -euo pipefail
# shellcheck disable=SC1090
(. "${BMI_OS_RELEASE:-/etc/os-release}"
  if [ -n "${VERSION_CODENAME:-}" ] && [ -z "${VERSION_ID:-}" ]; then
    echo testing
  else
    echo "${VERSION_CODENAME:-}"
  fi)
