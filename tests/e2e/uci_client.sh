#!/usr/bin/env bash
# End-to-end: the engine driven by node-uci 1.3.4, a UCI client library from the npm registry
# that nobody on the project wrote (tests/e2e/uci_client.js). The library and its dependencies,
# pinned by tests/e2e/uci_client/package-lock.json, are installed with npm into WORK/client on
# the first run (again when the lock changes); nothing of it enters the repository. Without
# Node.js, npm or the registry the test is skipped (exit code 77).
#
#     tests/e2e/uci_client.sh ENGINE WORK
set -u
engine=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "Node.js or npm is not installed: skipped"
    exit 77
fi
client="$work/client"
mkdir -p "$client"
if ! cmp -s "$here/uci_client/package-lock.json" "$client/package-lock.json" ||
    [ ! -f "$client/node_modules/node-uci/package.json" ]; then
    cp "$here/uci_client/package.json" "$here/uci_client/package-lock.json" "$client/"
    if ! npm ci --prefix "$client" --no-audit --no-fund --ignore-scripts --loglevel=error; then
        rm -f "$client/package-lock.json"  # try again next time
        echo "node-uci could not be installed: skipped"
        exit 77
    fi
fi
# A fresh program folder: the engine's book is the one beside the executable.
rm -rf "$work/home"
mkdir -p "$work/home"
RAVENMOOR_HOME="$work/home" NODE_PATH="$client/node_modules" exec node "$here/uci_client.js" "$engine"
