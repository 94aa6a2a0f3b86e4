#!/bin/sh
# The report's page in a real browser: writes the page of the real packages
# with pictures (VELLIMOR_REALDATA_CLIENT, else VELLIMOR_REALDATA-client,
# else ../shared/realdata-client),
# or of the demo cache when they are absent, and opens it in headless
# Chromium (page_in_browser.py). The page and the screenshot stay in OUT.
#   report-in-browser.sh REPORT DEMO_CACHE OUT SOURCE_ROOT
set -eu
REPORT=$1 DEMO=$2 OUT=$3 ROOT=$4
CLIENT=${VELLIMOR_REALDATA:+$VELLIMOR_REALDATA-client}
CLIENT=${VELLIMOR_REALDATA_CLIENT:-${CLIENT:-$ROOT/../shared/realdata-client}}
rm -rf "$OUT/cache"
mkdir -p "$OUT/cache"
MIN_PICTURES=0
if [ -d "$CLIENT" ]; then
	i=0
	for file in "$CLIENT"/*/*.u??; do
		i=$((i + 1))
		cp "$file" "$OUT/cache/$(printf '%08X' "$i")000000000000000000000000.uxx"
	done
	MIN_PICTURES=1
else
	"$DEMO" "$OUT/cache" >/dev/null
fi
rm -f "$OUT/page.html"
"$REPORT" -o "$OUT/page.html" "$OUT/cache" >/dev/null
exec python3 "$(dirname "$0")/page_in_browser.py" "$OUT/page.html" "$OUT/page.png" --min-pictures "$MIN_PICTURES"
