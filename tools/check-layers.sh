#!/usr/bin/env bash
# Fails when an include crosses the layers: engine/ never includes game/ or app/, game/ never
# includes app/, app/headless never includes app/desktop, and only engine/physics and
# engine/nav see Bullet and Detour headers.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
fail=0
report() { echo "layering: $1"; fail=1; }

while IFS= read -r hit; do report "engine includes a higher layer: $hit"; done \
  < <(grep -rnE '#include "(game|app)/' engine || true)
while IFS= read -r hit; do report "game includes the app layer: $hit"; done \
  < <(grep -rnE '#include "app/' game || true)
while IFS= read -r hit; do report "the headless runs include the window's layer: $hit"; done \
  < <(grep -rnE '#include "app/desktop/' app/headless || true)
while IFS= read -r hit; do report "Bullet or Detour header outside engine/physics and engine/nav: $hit"; done \
  < <(grep -rnE '#include [<"](bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Detour|Recast)' \
        engine game app --include='*.h' --include='*.cpp' | grep -vE '^engine/(physics|nav)/' || true)
while IFS= read -r hit; do report "Bullet or Detour header in a public header: $hit"; done \
  < <(grep -rnE '#include [<"](bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Detour|Recast)' \
        engine/physics engine/nav --include='*.h' 2>/dev/null || true)
exit $fail
