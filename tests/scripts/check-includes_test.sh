#!/usr/bin/env bash
# Plants one include per case in a small tree and checks what scripts/check-includes says.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# file | line it includes | expected output ("" when allowed)
cases='
kit/Overlay.cpp|#include "app/QLAppDelegate.h"|kit/Overlay.cpp:2: includes app/QLAppDelegate.h; kit/ may include only core/, kit/, the platform
core/net/Request.h|#include "features/home/Home.h"|core/net/Request.h:2: includes features/home/Home.h; core/ may include only core/, the platform
core/net/Request.cpp|#include "kit/SimOverlay.h"|core/net/Request.cpp:2: includes kit/SimOverlay.h; core/ may include only core/, the platform (and the kit includes listed in scripts/check-includes.allowed)
media/Player.cpp|#include "tools/sim/Sim.h"|media/Player.cpp:2: includes tools/sim/Sim.h; media/ may include only core/, kit/, media/, the platform
features/home/Home.cpp|  #  include <app/Router.h>|features/home/Home.cpp:2: includes app/Router.h; features/ may include only core/, kit/, media/, features/, the platform
platform/ui/ui/View.cpp|#include "kit/SimOverlay.h"|platform/ui/ui/View.cpp:2: includes kit/SimOverlay.h; platform/ may include only the platform
app/Router.cpp|#include "tools/demo-server/Server.h"|app/Router.cpp:2: includes tools/demo-server/Server.h; app/ may include only core/, kit/, media/, features/, app/, the platform
kit/Overlay.cpp|#include "core/util/Text.h"|
core/net/Request_test.cpp|#include "kit/SimOverlay.h"|
features/home/Home.cpp|#include "features/mine/Mine.h"|
media/Player.cpp|#include "ui/View.h"|
app/Router.cpp|#include "features/home/Home.h"|
tools/sim/Sim.cpp|#include "app/QLAppDelegate.h"|
tests/e2e/Road_test.cpp|#include "tools/sim/Sim.h"|
'
failures=0
# Runs the check on the planted tree: it must say `expected` and fail exactly when that is
# not empty.
expect_said() {
  local what="$1" expected="$2" actual rc want_rc=1
  actual="$("$check" "$tmp/tree")"
  rc=$?
  [ -z "$expected" ] && want_rc=0
  if [ "$actual" != "$expected" ] || [ $rc -ne $want_rc ]; then
    echo "FAIL $what: exit $rc, said '$actual', expected exit $want_rc, '$expected'"
    failures=$((failures + 1))
  fi
}
while IFS='|' read -r file include expected; do
  [ -n "$file" ] || continue
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$include" >"$tmp/tree/$file"
  expect_said "$file with '$include'" "$expected"
done <<<"$cases"

# Plants each "file>the file it includes" of `plants` in a fresh tree, and `allowed` (its
# lines separated by '~') as the tree's scripts/check-includes.allowed when it is not empty.
plant() {
  local plants="$1" allowed="${2:-}" plant file
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree"
  for plant in $plants; do
    file="${plant%%>*}"
    mkdir -p "$tmp/tree/$(dirname "$file")"
    printf '#include "%s"\n' "${plant#*>}" >>"$tmp/tree/$file"
  done
  if [ -n "$allowed" ]; then
    mkdir -p "$tmp/tree/scripts"
    tr '~' '\n' <<<"$allowed" >"$tmp/tree/scripts/check-includes.allowed"
  fi
}

# Cycles: the files planted, each as "file>the file it includes", then the expected output.
cycle_cases='
features/feed/Cell.h>features/feed/Layout.h features/feed/Layout.cpp>features/feed/Cell.h|features/feed/Cell -> features/feed/Layout -> features/feed/Cell: an include cycle (a header and its source count as one file)
features/a/A.cpp>features/b/B.h features/b/B.cpp>features/c/C.h features/c/C.h>features/a/A.h|features/a/A -> features/b/B -> features/c/C -> features/a/A: an include cycle (a header and its source count as one file)
features/feed/Cell.cpp>features/feed/Cell.h features/feed/Cell.h>features/feed/Layout.h features/feed/Layout.cpp>features/feed/Text.h|
'
while IFS='|' read -r plants expected; do
  [ -n "$plants" ] || continue
  plant "$plants"
  expect_said "cycle of $plants" "$expected"
done <<<"$cycle_cases"

# Allowances: the tree's allowances (lines separated by '~'), the files planted as above,
# then the expected output (lines separated by '~'). An allowance is needed while its
# include is there or its cycle holds, and refused once nothing needs it; a line that starts
# with neither word (a comment) allows nothing.
stale='is allowed, but nothing needs it any more; take it out'
cycle_line='an include cycle (a header and its source count as one file)'
allowance_cases="
include core/net/QLCommonRequest.cpp kit/SimOverlay.h|core/net/QLCommonRequest.cpp>kit/SimOverlay.h|
include core/net/QLCommonRequest.cpp kit/SimOverlay.h|core/net/QLCommonRequest.cpp>kit/SimOverlay.h core/net/QLCommonRequest.cpp>kit/SimButton.h|core/net/QLCommonRequest.cpp:2: includes kit/SimButton.h; core/ may include only core/, the platform (and the kit includes listed in scripts/check-includes.allowed)
include core/net/QLCommonRequest.cpp kit/SimOverlay.h|core/net/QLCommonRequest.cpp>core/net/Request.h|scripts/check-includes.allowed: \"include core/net/QLCommonRequest.cpp kit/SimOverlay.h\" $stale
include core/net/QLCommonRequest.cpp kit/SimOverlay.h|core/net/Request.cpp>kit/SimOverlay.h|core/net/Request.cpp:1: includes kit/SimOverlay.h; core/ may include only core/, the platform (and the kit includes listed in scripts/check-includes.allowed)~scripts/check-includes.allowed: \"include core/net/QLCommonRequest.cpp kit/SimOverlay.h\" $stale
include core/net/QLCommonRequest.cpp kit/SimOverlay.h~include core/net/QLCommonRequest.cpp kit/SimButton.h|core/net/QLCommonRequest.cpp>kit/SimButton.h|scripts/check-includes.allowed: \"include core/net/QLCommonRequest.cpp kit/SimOverlay.h\" $stale
cycle kit/QLAlertContainerView kit/QLAlertViewController|kit/QLAlertContainerView.h>kit/QLAlertViewController.h kit/QLAlertViewController.cpp>kit/QLAlertContainerView.h|
cycle kit/QLAlertContainerView kit/QLAlertViewController|kit/QLAlertContainerView.h>kit/QLAlertViewController.h|scripts/check-includes.allowed: \"cycle kit/QLAlertContainerView kit/QLAlertViewController\" $stale
cycle core/model/QLEnviroment core/net/QLCommonRequest core/services/QLCheckUpdate|core/model/QLEnviroment.cpp>core/services/QLUploadService.h core/services/QLUploadService.cpp>core/model/QLEnviroment.h|core/model/QLEnviroment -> core/services/QLUploadService -> core/model/QLEnviroment: $cycle_line~scripts/check-includes.allowed: \"cycle core/model/QLEnviroment core/net/QLCommonRequest core/services/QLCheckUpdate\" $stale
cycle kit/A kit/B~cycle kit/C kit/D|kit/A.h>kit/B.h kit/B.cpp>kit/A.h kit/C.h>kit/D.h|scripts/check-includes.allowed: \"cycle kit/C kit/D\" $stale
# comment~include core/net/QLCommonRequest.cpp kit/SimOverlay.h|core/net/QLCommonRequest.cpp>kit/SimOverlay.h|
"
while IFS='|' read -r allowed plants expected; do
  [ -n "$plants" ] || continue
  plant "$plants" "$allowed"
  expect_said "allowances '$allowed' over $plants" "$(tr '~' '\n' <<<"$expected")"
done <<<"$allowance_cases"
[ $failures -eq 0 ] && echo "all cases pass"
exit $((failures > 0))
