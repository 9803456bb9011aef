#!/usr/bin/env bash
# Makes a fresh Debian 12 machine ready to build and test both Drovemark builds.
# Idempotent: when everything is installed it prints nothing and changes nothing.
set -euo pipefail

packages=(
    # native build and tests
    g++ cmake make libgtest-dev googletest python3 media-types nettle-dev zlib1g-dev
    # sanitizers and the fuzzer
    clang libclang-rt-14-dev
    # Windows build and its tests under Wine
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 fonts-wine
    xvfb xauth xdotool imagemagick
    # locales used by the formatting tests
    locales
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# SQLite (for both builds) comes from the npm registry (tools/fetch-sqlite.sh);
# any npm will do (the machine's Node.js may bring its own).
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Locales that the formatting tests use (Wine also takes its user locale from LC_ALL).
for loc in en_US de_DE; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
        localedef -i "$loc" -f UTF-8 "$loc.UTF-8" >/dev/null 2>&1 || echo "setup: could not make locale $loc.UTF-8" >&2
    fi
done

# The HAR library the tests check written HAR files with, at the versions and
# hashes its lock file pins (npm ci checks each package's hash).
har_check="$(cd "$(dirname "$0")" && pwd)/har-check"
if ! [ -f "$har_check/node_modules/.lock-sha256" ] \
   || [ "$(cat "$har_check/node_modules/.lock-sha256")" != "$(sha256sum "$har_check/package-lock.json" | cut -d' ' -f1)" ]; then
    echo "setup: installing the HAR check's packages"
    (cd "$har_check" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
    sha256sum "$har_check/package-lock.json" | cut -d' ' -f1 > "$har_check/node_modules/.lock-sha256"
fi
