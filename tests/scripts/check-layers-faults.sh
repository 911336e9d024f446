#!/usr/bin/env bash
# The layer check on a small tree of its own: clean as written, then failing on each fault it is
# meant to catch (a hook override left public, a game folder including one above it).
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/game/domain" "$tree/game/presentation"
cp "$here/scripts/check-layers.sh" "$here/scripts/public-hooks.awk" "$tree/scripts/"
cd "$tree" && git init -q . || exit 1

cat > game/domain/Mover.h <<'CPP'
#pragma once
#include "game/framework/Speed.h"
struct Settings {
    int speed = 1;  // a struct without hooks is fine
};
class Mover : public engine::Component {
public:
    const char* label = "{ not a brace";
    void Move() { if (label) { label = nullptr; } }
    void LateUpdate();  // not an override

protected:
    void Update() override { auto f = [] { return 1; }; }
};
CPP
cat > game/presentation/View.h <<'CPP'
#pragma once
#include "game/domain/Mover.h"
CPP

status=0
expect() {  # expect RC PATTERN DESCRIPTION
    git add -A >/dev/null
    out=$(scripts/check-layers.sh 2>&1); rc=$?
    if [ "$rc" != "$1" ] || ! grep -qE -- "$2" <<<"$out"; then
        echo "FAIL: $3 (exit $rc):"; echo "$out"; status=1
    else
        echo "ok: $3"
    fi
}

expect 0 'layers: clean' 'a clean tree passes'

sed -i 's/^protected:$/public:/' game/domain/Mover.h
expect 1 'game/domain/Mover.h:13: .*void Update\(\) override' 'a public override fails'
sed -i 's/^public:$/protected:/; 0,/^protected:$/s//public:/' game/domain/Mover.h

cat > game/domain/Nested.cpp <<'CPP'
namespace {
struct Probe : engine::Component {
    void OnTriggerEnter(
        const engine::Collision& c) final;
};
}  // namespace
CPP
expect 1 'game/domain/Nested.cpp:3:' 'an override in a struct, over two lines, with final, fails'
rm game/domain/Nested.cpp

sed -i 's@#include "game/framework/Speed.h"@#include "game/presentation/View.h"@' game/domain/Mover.h
expect 1 'game/domain/Mover.h:2:#include "game/presentation/View.h"' 'an upward include fails'

exit $status
