#!/bin/bash
# Takes the README's pictures (docs/screenshots/*.png) of the real program on a private test
# display: scripts/screenshots.py inside scripts/testenv.sh. Needs `make build host` first.
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
exec "$repo/scripts/testenv.sh" python3 "$repo/scripts/screenshots.py" "$@"
