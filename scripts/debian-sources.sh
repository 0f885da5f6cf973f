# Sourced by the build scripts: fetch_debian_sources fetches Debian source
# packages with apt-get source through a private sources list (this machine's
# Debian entries as deb-src), so /etc/apt is never touched and no deb-src line
# is needed there. Needs dpkg-dev (dpkg-source unpacks the packages).
#
#   fetch_debian_sources WORK_DIR SOURCE_DIR LOG PACKAGE...
#     WORK_DIR    the private apt state (lists, cache, sources file)
#     SOURCE_DIR  where the unpacked sources go (one folder per package, NAME-VERSION)
#     LOG         apt-get's output; its tail is shown when a step fails
# debian_source_of SOURCE_DIR NAME prints the newest unpacked NAME-* folder ("" when none).

fetch_debian_sources() {
  local work=$1 sources=$2 log=$3
  shift 3
  local list=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$list" ]; then
    printf 'error: no %s to copy the Debian entries from\n' "$list" >&2
    return 1
  fi
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$sources"
  # The machine's Debian entries, as deb-src: same URIs, suites and keys.
  awk 'BEGIN { RS = ""; FS = "\n" }
       { for (i = 1; i <= NF; i++) {
           if ($i ~ /^Types:/) print "Types: deb-src"; else if ($i !~ /^#/) print $i
         }
         print "" }' "$list" >"$work/sources.list.d/debian-src.sources"
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.list.d"
              -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  apt-get "${opts[@]}" update -qq >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; printf 'error: reading the source lists failed (log: %s)\n' "$log" >&2; return 1; }
  local package version
  for package in "$@"; do
    # The newest version first; an older one of the same release when a mirror
    # lacks the newest's files (a security update's, say).
    (cd "$sources" && apt-get "${opts[@]}" source "$package") >>"$log" 2>&1 && continue
    for version in $(apt-cache "${opts[@]}" showsrc "$package" 2>>"$log" | sed -n 's/^Version: //p' | sort -Vru); do
      (cd "$sources" && apt-get "${opts[@]}" source "$package=$version") >>"$log" 2>&1 && continue 2
    done
    tail -n 20 "$log" >&2
    printf 'error: fetching the sources of %s failed (log: %s)\n' "$package" "$log" >&2
    return 1
  done
}

debian_source_of() {
  [ -d "$1" ] || return 0
  find "$1" -maxdepth 1 -type d -name "$2-*" | sort | tail -n 1
}
