#!/bin/sh
# wine-run.sh PREFIX program.exe [args...]
# Runs a Windows program under Wine in the given prefix, creating the prefix on
# first use. A crash is reported as a failure (exit 70), never as a pass, and
# Wine's helper processes never hold the caller's stderr open.
prefix=$1
shift
# No test ever starts a web browser: the program's "open in the browser"
# commands then fail quietly, as they would on a machine without one.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;winemenubuilder.exe=d;winebrowser.exe=d;iexplore.exe=d'

if [ ! -f "$prefix/.prefix-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.prefix-ready" ]; then
            wineboot -i </dev/null >/dev/null 2>&1
            w=/usr/lib/wine/wine64
            $w reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d 'no-debugger.exe %ld %ld' /f >/dev/null 2>&1
            $w reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
            $w reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
            # The user folders are links to the real home; make them plain folders
            # so nothing a test does can leave the build folder.
            for d in "$prefix"/drive_c/users/*/; do
                for sub in Desktop Documents Downloads Music Pictures Videos; do
                    if [ -L "$d$sub" ]; then rm -f "$d$sub"; mkdir -p "$d$sub"; fi
                done
            done
            mkdir -p "$prefix/drive_c/windows/Fonts"
            cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null
            wineserver -k >/dev/null 2>&1
            touch "$prefix/.prefix-ready"
        fi
    ) 9>"$prefix.lock"
fi

errfile=$(mktemp "$(dirname "$prefix")/wine-stderr.XXXXXX")
start=$(date +%s%N)
/usr/lib/wine/wine64 "$@" 2>"$errfile"
rc=$?
# Now and then wine64 ends at once with a failure and no word on standard
# error, sooner than any of the test programs can run (seen once in a full
# run: 0.01 s): such a run is made again, once, and the retry is said on
# standard error. A run that wrote to standard error or took longer keeps
# its result.
if [ "$rc" -ne 0 ] && [ ! -s "$errfile" ] && [ $(( $(date +%s%N) - start )) -lt 50000000 ]; then
    echo "wine-run.sh: wine64 ended at once with status $rc and no message; running it again" >&2
    /usr/lib/wine/wine64 "$@" 2>"$errfile"
    rc=$?
fi
cat "$errfile" >&2
if [ "$rc" -eq 0 ] && grep -q '^wine: Unhandled ' "$errfile"; then rc=70; fi
rm -f "$errfile"
exit $rc
