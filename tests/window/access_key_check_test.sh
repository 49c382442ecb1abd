#!/usr/bin/env bash
# The catalog check passes every catalog of the build and refuses one planted with each kind of
# clash: Buy and Sell on one letter, and either taking the key the other keeps in every language.
#   access_key_check_test.sh CHECK_PROGRAM SOURCE_FOLDER BUILT_LOCALE_FOLDER
set -uo pipefail
check=$1 source=$2 built=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

catalogs=()
while read -r language; do
  catalogs+=("$built/$language/LC_MESSAGES/korvo.mo")
done < <(grep -v '^#' "$source/po/LINGUAS")
if said=$("$check" "${catalogs[@]}" 2>&1); then
  echo "ok: the ${#catalogs[@]} catalogs of the build pass"
else
  echo "FAIL: the build's catalogs are refused: $said"
  failures=$((failures + 1))
fi

# plant NAME WANTED_LINE SED_SCRIPT [LANGUAGE]: the catalog (German by default) with the script's
# change must be refused, saying so.
plant() {
  local name=$1 wanted=$2 status=0 said
  sed "$3" "$source/po/${4:-de}.po" >"$work/$name.po"
  msgfmt --output-file="$work/$name.mo" "$work/$name.po"
  said=$("$check" "$work/$name.mo" 2>&1) || status=$?
  if [ "$status" -eq 1 ] && [[ "$said" == *"$wanted" ]]; then
    echo "ok ($name): $said"
  else
    echo "FAIL ($name): status $status, said '$said', not '...$wanted'"
    failures=$((failures + 1))
  fi
}
plant one-letter 'Alt+E would press both cmdBuy and cmdSell' \
  's/^msgstr "&Kaufen"/msgstr "Kauf\&en"/; s/^msgstr "&Verkaufen"/msgstr "V\&erkaufen"/'
plant buy-takes-s 'Alt+S would press both cmdBuy and cmdSell' 's/^msgstr "&Kaufen"/msgstr "\&Sofort kaufen"/'
plant sell-takes-b 'Alt+B would press both cmdBuy and cmdSell' 's/^msgstr "&Verkaufen"/msgstr "A\&bgeben"/'
# Letters beyond ASCII are whole characters, compared without case: к and К are one key.
plant cyrillic-case 'Alt+К would press both cmdBuy and cmdSell' 's/^msgstr "&Продать"/msgstr "С\&кинуть"/' ru

[ "$failures" -eq 0 ]
