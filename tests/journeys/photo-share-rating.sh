#!/usr/bin/env bash
# A player with a won level rates the game with two stars, which leads to the feedback window, whose contact button
# writes to the makers and closes it; rated again with five stars, the game opens its store page. Then a photo of the room on the older home screen, saved and shared: the saved
# photo's copy and the share picture, the 1200 by 630 composition of the room, are written to the data folder.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 7 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
settle
play
win
settle
wait 2
popup RateUs
wait 1
shot $out/rate.png
state
tap red_star_1
wait 1
shot $out/rate-two-stars.png
tap confirm_button
wait 1
shot $out/feedback.png
state
tap contect_button
wait 1
state
popup RateUs
wait 1
tap confirm_button
wait 1
open Main_Dialog
wait 1
open Main_Room_Photo_Dialog
wait 2
shot $out/room-photo.png
state
tap save
wait 1
tap share
wait 1
tap close
wait 1
state
SCRIPT
cat "$work/out"
line() { sed -n "$1p" "$work/out"; }
line 1 | grep -q '"popup":"RateUs"'
line 2 | grep -q '"popup":"FeedBack"'
line 3 | grep -q '"popup":""'
line 4 | grep -q '"screen":"Main_Room_Photo_Dialog"'
line 5 | grep -q '"screen":"Main_Dialog"'
# The dialog's photo goes with the dialog; what was shared stays.
[ -z "$(find "$work/data" -name 'p_*_0.jpg')" ] || { echo "the photo outlived its dialog"; exit 1; }
# The saved photo keeps its copy beside the share picture.
[ -s "$(find "$work/data" -name 'p_*_1.jpg' | head -1)" ] || { echo "the saved photo left no copy"; exit 1; }
[ -s "$work/data/share.jpg" ] || { echo "the share picture was not written"; exit 1; }
# A JPEG's frame header holds its height and width.
size=$(python3 -c "
import struct, sys
data = open(sys.argv[1], 'rb').read()
i = 2
while i < len(data):
    marker, length = data[i + 1], struct.unpack('>H', data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC2):
        h, w = struct.unpack('>HH', data[i + 5:i + 9])
        print(f'{w}x{h}')
        break
    i += 2 + length
" "$work/data/share.jpg")
[[ "$size" == 1200x630 ]] || { echo "the share picture is $size"; exit 1; }
[ -z "$shots" ] || cp "$work/data/share.jpg" "$shots/"
# The contact button writes to the feedback address with the subject and text of the feedback window; the driver's
# device notes what it would open.
grep -q 'would open mailto:support@dovecroft.example?subject=Dovecroft%20feedback&body=' "$work/err" ||
    { echo "no feedback mail was written"; exit 1; }
grep -q 'would open https://play.google.com/store/apps/details?id=com.dovecroft.game$' "$work/err" ||
    { echo "five stars opened no store page"; exit 1; }
tail -1 "$work/out" | grep -q '"errors":0'
