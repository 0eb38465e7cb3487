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
core/net/Request.cpp|#include "kit/SimOverlay.h"|core/net/Request.cpp:2: includes kit/SimOverlay.h; core/ may include only core/, the platform (and the kit includes listed in scripts/check-includes)
core/net/QLCommonRequest.cpp|#include "kit/SimButton.h"|core/net/QLCommonRequest.cpp:2: includes kit/SimButton.h; core/ may include only core/, the platform (and the kit includes listed in scripts/check-includes)
media/Player.cpp|#include "tools/sim/Sim.h"|media/Player.cpp:2: includes tools/sim/Sim.h; media/ may include only core/, kit/, media/, the platform
features/home/Home.cpp|  #  include <app/Router.h>|features/home/Home.cpp:2: includes app/Router.h; features/ may include only core/, kit/, media/, features/, the platform
platform/ui/ui/View.cpp|#include "kit/SimOverlay.h"|platform/ui/ui/View.cpp:2: includes kit/SimOverlay.h; platform/ may include only the platform
app/Router.cpp|#include "tools/demo-server/Server.h"|app/Router.cpp:2: includes tools/demo-server/Server.h; app/ may include only core/, kit/, media/, features/, app/, the platform
kit/Overlay.cpp|#include "core/util/Text.h"|
core/net/QLCommonRequest.cpp|#include "kit/SimOverlay.h"|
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

# Cycles: the files planted, each as "file>the file it includes", then the expected output.
cycle_cases='
features/feed/Cell.h>features/feed/Layout.h features/feed/Layout.cpp>features/feed/Cell.h|features/feed/Cell -> features/feed/Layout -> features/feed/Cell: an include cycle (a header and its source count as one file)
features/a/A.cpp>features/b/B.h features/b/B.cpp>features/c/C.h features/c/C.h>features/a/A.h|features/a/A -> features/b/B -> features/c/C -> features/a/A: an include cycle (a header and its source count as one file)
kit/QLAlertContainerView.h>kit/QLAlertViewController.h kit/QLAlertViewController.cpp>kit/QLAlertContainerView.h|
core/model/QLEnviroment.cpp>core/services/QLUploadService.h core/services/QLUploadService.cpp>core/model/QLEnviroment.h|core/model/QLEnviroment -> core/services/QLUploadService -> core/model/QLEnviroment: an include cycle (a header and its source count as one file)
features/feed/Cell.cpp>features/feed/Cell.h features/feed/Cell.h>features/feed/Layout.h features/feed/Layout.cpp>features/feed/Text.h|
'
while IFS='|' read -r plants expected; do
  [ -n "$plants" ] || continue
  rm -rf "$tmp/tree"
  for plant in $plants; do
    file="${plant%%>*}"
    mkdir -p "$tmp/tree/$(dirname "$file")"
    printf '#include "%s"\n' "${plant#*>}" >>"$tmp/tree/$file"
  done
  expect_said "cycle of $plants" "$expected"
done <<<"$cycle_cases"
[ $failures -eq 0 ] && echo "all cases pass"
exit $((failures > 0))
