#!/usr/bin/env bash
# Prints the codename of the Debian release this machine runs (bookworm,
# trixie, ...), the release the package scripts work for unless told another.
set -euo pipefail
# shellcheck disable=SC1091
(. /etc/os-release && echo "${VERSION_CODENAME:-}")
