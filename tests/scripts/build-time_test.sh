#!/usr/bin/env bash
# Runs scripts/build-time over a stand-in cmake whose build leaves a long ninja log, as a real
# build of the project does: the script must print its twelve slowest steps and exit 0.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/bin"
cat >"$tmp/bin/cmake" <<'CMAKE'
#!/usr/bin/env bash
# Configuring makes the folder; building writes a ninja log of 5000 steps.
if [ "$1" = "--build" ]; then
  { echo "# ninja log v5"
    for i in $(seq 1 5000); do
      printf '%d\t%d\t0\tplatform/some/long/folder/name/CMakeFiles/target.dir/Source%04d.cpp.o\t0\n' 0 "$i" "$i"
    done; } >"$2/.ninja_log"
else
  while [ "$#" -gt 0 ]; do [ "$1" = "-B" ] && mkdir -p "$2"; shift; done
fi
CMAKE
chmod +x "$tmp/bin/cmake"

out="$(PATH="$tmp/bin:$PATH" TMPDIR="$tmp" "$root/scripts/build-time" 2>&1)"
rc=$?
if [ $rc -ne 0 ]; then
  echo "FAIL: build-time exited $rc"
  echo "$out"
  exit 1
fi
largest="$(echo "$out" | sed -n '/^largest$/,$p' | tail -n +2)"
if [ "$(echo "$largest" | wc -l)" -ne 12 ] || ! echo "$largest" | head -1 | grep -q 'Source5000.cpp.o'; then
  echo "FAIL: not the twelve slowest steps"
  echo "$out"
  exit 1
fi
echo "build-time: 2 checks passed"
