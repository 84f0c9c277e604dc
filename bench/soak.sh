#!/usr/bin/env bash
# The soak as a benchmark: the bot plays LEVELS levels (default 500) headless
# from a fresh save on one core, checking the soak's invariants after each;
# prints the wall time, the peak memory and the report's soak summary.
# Usage: bench/soak.sh [BINARY] [LEVELS]   (BINARY default: build-bench's, built when missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-}"
levels="${2:-500}"
if [ -z "$bin" ]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DBR_TESTS=OFF >/dev/null
  cmake --build "$root/build-bench" -j "${JOBS:-2}" --target bannerroad >/dev/null
  bin="$root/build-bench/app/bannerroad"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
status=0
taskset -c 0 /usr/bin/env time -f '%M' -o "$work/peak" "$bin" --headless --autoplay --soak --levels "$levels" \
  --data-dir "$work/data" --report "$work/report.json" || status=$?
end=$(date +%s.%N)
python3 - "$work/report.json" "$work/peak" "$start" "$end" "$levels" <<'PY'
import json, sys
report, peak, start, end, levels = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
r = json.load(open(report))
snaps = r["snapshots"]
wall = end - start
won = sum(1 for s in snaps if s["outcome"] == "won")
print(f"soak: {len(snaps)} of {levels} levels, {won} won, reached level {snaps[-1]['level'] if snaps else 0}")
print(f"soak: wall {wall:.1f} s on one core ({wall / max(1, len(snaps)) * 1000:.0f} ms a level)")
print(f"soak: peak memory {int(open(peak).read().split()[-1]) / 1024:.1f} MB (process high-water mark)")
print("soak: " + json.dumps(r.get("soak", {})))
print(f"soak: result {r['result']}" + (f" ({r['error']})" if r.get("error") else ""))
sys.exit(0 if r["result"] == "ok" else 1)
PY
exit $status
