#!/usr/bin/env bash
# Checks of the installed game, run by ctest: `setup` installs the build into a fresh prefix
# under the temporary folder, each other step checks one side of that install, `cleanup`
# removes it. The prefix lives outside the source tree and GB_CONTENT_DIR is unset, so the
# game can only run on what the install put beside it.
#   installed-game.sh setup STATE-FILE BUILD-DIR | cleanup STATE-FILE | <check> STATE-FILE [ARGS…]
set -euo pipefail
step=$1
state=$2
shift 2

fail() { echo "installed-game: $step: $*" >&2; exit 1; }

if [[ $step == setup ]]; then
  build=$1
  root=$(mktemp -d "${TMPDIR:-/tmp}/gb-installed-XXXXXX")
  echo "$root" > "$state"
  cmake --install "$build" --prefix "$root/usr" > "$root/install.log" || { cat "$root/install.log"; fail "cmake --install failed"; }
  exit 0
fi

root=$(cat "$state")
[[ -n $root && -d $root/usr ]] || fail "no installed prefix (did the setup step run?)"
if [[ $step == cleanup ]]; then
  rm -rf "$root" "$state"
  exit 0
fi

prefix=$root/usr
id=$(basename "$prefix"/share/applications/*.desktop .desktop)
# Each step runs the game with home, data and cache folders of its own, from a folder of its own.
run_game() {
  local own=$root/$step
  mkdir -p "$own/home" "$own/work"
  (cd "$own/work" && env -u GB_CONTENT_DIR HOME="$own/home" XDG_DATA_HOME="$own/data" \
     XDG_CACHE_HOME="$own/cache" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$@")
}

case "$step" in
  runs)
    source_dir=$1
    version=$2
    case "$(realpath "$prefix")/" in "$(realpath "$source_dir")"/*) fail "the prefix is inside the source tree";; esac
    out=$(run_game "$prefix/bin/groundbreak" --version) || fail "--version failed"
    [[ $out == "groundbreak $version" ]] || fail "--version printed '$out', not 'groundbreak $version'"
    out=$(run_game "$prefix/bin/groundbreak" --help) || fail "--help failed"
    grep -q -- "--headless" <<< "$out" || fail "--help does not list --headless: $out"
    out=$(run_game "$prefix/bin/groundbreak" --headless 2>&1) || fail "the headless match failed: $out"
    grep -q "winner:" <<< "$out" || fail "the headless match printed no winner: $out"
    # The same executable without the files installed beside it finds no content at all:
    # nothing of the build or source tree is within its reach.
    mkdir -p "$root/alone/bin"
    cp "$prefix/bin/groundbreak" "$root/alone/bin/"
    if out=$(run_game "$root/alone/bin/groundbreak" --headless 2>&1); then
      fail "the executable ran without its installed content: $out"
    fi
    grep -q "cannot find the content directory" <<< "$out" || fail "a copy without content failed otherwise: $out"
    ;;
  desktop-entry)
    desktop-file-validate "$prefix/share/applications/$id.desktop"
    grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the entry's Icon is not $id"
    grep -qx "Exec=groundbreak" "$prefix/share/applications/$id.desktop" || fail "the entry does not run groundbreak"
    ;;
  metainfo)
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
      fail "the metadata does not launch $id.desktop"
    ;;
  icons)
    for size in 16 22 24 32 48 64 128 256 512; do
      png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
      [[ -f $png ]] || fail "missing $png"
      # Width and height are the big-endian words at bytes 16 and 20 of the PNG header.
      dims=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
      [[ $((16#${dims:0:8}))x$((16#${dims:8:8})) == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
    done
    grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
    ;;
  manual)
    page=$prefix/share/man/man6/groundbreak.6.gz
    [[ -f $page ]] || fail "missing $page"
    text=$(MANWIDTH=100 man --warnings -l "$page" 2> "$root/man-warnings.txt") || fail "man -l failed"
    [[ ! -s $root/man-warnings.txt ]] || fail "man warns: $(cat "$root/man-warnings.txt")"
    for section in NAME SYNOPSIS OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
      grep -q "^$section" <<< "$text" || fail "the page has no $section section"
    done
    # Every option --help lists is on the page: both come from the one table.
    options=$(run_game "$prefix/bin/groundbreak" --help | grep -oE '^  --[a-z-]+' | tr -d ' ')
    [[ -n $options ]] || fail "--help lists no options"
    for option in $options; do
      grep -qE "^ +$option( |$)" <<< "$text" || fail "the page does not list $option"
    done
    grep -q 'XDG_CACHE_HOME/groundbreak' <<< "$text" || fail "the page does not name the cache folder"
    ;;
  window)
    # The installed game's window carries the entry's id as its class and an icon, and the game
    # keeps its saves in the XDG data folder and its notes in the XDG cache folder.
    command -v Xvfb > /dev/null && command -v xprop > /dev/null || fail "Xvfb or xprop is missing"
    own=$root/$step
    mkdir -p "$own"
    # A runtime folder of the test's own: without one the libraries SDL probes complain into the
    # game's log, and nothing of the caller's session reaches the run.
    mkdir -p -m 700 "$own/runtime"
    : > "$own/display.txt"
    # Xvfb picks a free display itself and writes its number once it takes connections, so
    # parallel runs (other checkouts, the desktop tests) neither guess nor share a number.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x1024x24 3> "$own/display.txt" > "$own/xvfb.log" 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2> /dev/null; wait $xvfb 2> /dev/null || true' EXIT
    # Generous for a machine under heavy load, yet bounded: each wait ends on its condition.
    deadline=$((SECONDS + 300))
    until grep -qx '[0-9]\+' "$own/display.txt"; do
      kill -0 $xvfb 2> /dev/null || fail "Xvfb did not start: $(cat "$own/xvfb.log")"
      ((SECONDS < deadline)) || fail "Xvfb reported no display within 300 s"
      sleep 0.2
    done
    display=:$(cat "$own/display.txt")
    script=$root/window.sh
    notes=$own/cache/groundbreak/analytics.jsonl
    cat > "$script" <<SCRIPT
"$prefix/bin/groundbreak" --level 0 > "$root/window.log" 2>&1 & pid=\$!
# The icon is set just after the window appears, so both are waited for; a game that has
# ended will show neither.
until grep -q '^WM_CLASS(STRING) = ' "$root/wm-class.txt" && grep -q 'Icon (' "$root/wm-icon.txt"; do
  kill -0 \$pid 2> /dev/null && [ \$SECONDS -lt $((deadline - SECONDS)) ] || break
  sleep 0.2
  xprop -name groundbreak WM_CLASS > "$root/wm-class.txt" 2> /dev/null
  xprop -name groundbreak _NET_WM_ICON 2> /dev/null | head -n 1 > "$root/wm-icon.txt"
done
# --level 0 presses through the menus into the battle, whose start the publisher stand-in notes.
until [ -s "$notes" ]; do
  kill -0 \$pid 2> /dev/null && [ \$SECONDS -lt $((deadline - SECONDS)) ] || break
  sleep 0.2
done
kill -0 \$pid 2> /dev/null || echo "(the game ended by itself)" >> "$root/window.log"
kill \$pid 2> /dev/null; wait \$pid || true
SCRIPT
    : > "$root/wm-class.txt"
    : > "$root/wm-icon.txt"
    # Only X: were the display out of reach, SDL would fall back to a windowless driver and the
    # game would play on unseen instead of failing.
    run_game env -u SDL_VIDEO_X11_WMCLASS -u XAUTHORITY DISPLAY="$display" SDL_VIDEODRIVER=x11 \
      XDG_RUNTIME_DIR="$own/runtime" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy bash "$script"
    grep -qx "WM_CLASS(STRING) = \"$id\", \"$id\"" "$root/wm-class.txt" ||
      fail "window class: $(cat "$root/wm-class.txt") (log: $(cat "$root/window.log"))"
    grep -q "Icon (128 x 128)" "$root/wm-icon.txt" || fail "window icon: $(cat "$root/wm-icon.txt")"
    ls "$own/data/groundbreak/"* > /dev/null 2>&1 || fail "the game saved nothing in \$XDG_DATA_HOME/groundbreak"
    [[ -f $notes ]] || fail "no level notes in \$XDG_CACHE_HOME/groundbreak"
    [[ ! -e $own/data/groundbreak/analytics.jsonl ]] || fail "level notes among the saves"
    ;;
  *)
    fail "unknown step"
    ;;
esac
